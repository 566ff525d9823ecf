// The colour picker dock offscreen: what each control makes of the colour, the
// hexadecimal field's edits and refusals, greys and mono-channel mode, and the
// random variations.
#include "color/ColorAdjustmentDialog.h"
#include "color/ColorPicker.h"
#include "color/ScreenPickerState.h"
#include "color/ScreenPickWidget.h"
#include "layers/LayerPropertiesDialog.h"
#include "support/ModalAnswerer.h"
#include "support/SmallDocument.h"

#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

using QMath::Vec4;

namespace {

// A colour handed to the picker and the colour it should hold afterwards, under the two options.
struct PickerCase {
    const char* name;
    bool showAlpha, mono;
    Vec4 given;
    Vec4 taken;
};

} // namespace

// Each test gets a new picker without a parent. The random generator is seeded after the picker is
// built and before the test body, so variations made in a test repeat from run to run.
class ColorPickerDock : public ::testing::Test {
protected:
    void SetUp() override { std::srand(11); }
    ColorPicker picker{nullptr};
};

TEST_F(ColorPickerDock, TakesColoursWithItsOpacityAndMonoOptions)
{
    const PickerCase cases[] = {
        {"as given", true, false, Vec4(0.2f, 0.6f, 0.4f, 0.5f), Vec4(0.2f, 0.6f, 0.4f, 0.5f)},
        {"without opacity: alpha 1", false, false, Vec4(0.2f, 0.6f, 0.4f, 0.5f), Vec4(0.2f, 0.6f, 0.4f, 1)},
        {"mono: the brightest channel", true, true, Vec4(0.2f, 0.6f, 0.4f, 1), Vec4(0.6f, 0.6f, 0.6f, 1)},
    };
    for (const PickerCase& c : cases) {
        // The options are applied when a colour is taken, so they are set before setRGB.
        picker.setShowAlphaChannel(c.showAlpha);
        picker.mMonoChannel = c.mono;
        picker.setRGB(c.given);
        EXPECT_EQ(picker.mColor, c.taken) << c.name;
    }
}

TEST_F(ColorPickerDock, GreysKeepTheLastHue)
{
    picker.setRGB(Vec4(0, 1, 0, 1));
    ASSERT_FLOAT_EQ(picker.mHue, 120.0f);
    // Both a grey and black convert to hue 0; the picker must keep 120 instead, in its field and
    // on its slider.
    for (const Vec4 grey : {Vec4(0.5f, 0.5f, 0.5f, 1), Vec4(0, 0, 0, 1)}) {
        picker.setRGB(grey);
        EXPECT_FLOAT_EQ(picker.mHue, 120.0f);
        EXPECT_EQ(picker.mUi->mHueSlider->value(), 120);
        EXPECT_FLOAT_EQ(picker.mValue, grey.x);
    }
    // Mono turns the colour into (0.6, 0.6, 0.6), which is a grey as well, so the hue of the given
    // green is not taken over.
    picker.mMonoChannel = true;
    picker.setRGB(Vec4(0.2f, 0.6f, 0.4f, 1));
    EXPECT_FLOAT_EQ(picker.mHue, 120.0f);
}

TEST_F(ColorPickerDock, SlidersRunToTheirOwnMaximum)
{
    picker.setHSV(200, 0.5f, 1.0f);
    // The sliders end at 359, not 100 or 255: 0.5 * 359 = 179.5 is cut to 179, and 1.0 reaches
    // 359.
    EXPECT_EQ(picker.mUi->mSatSlider->value(), 179);
    EXPECT_EQ(picker.mUi->mValSlider->value(), 359);
    EXPECT_EQ(picker.mUi->mHueSlider->value(), 200);
    picker.mUi->mRSpinner->setValue(255);
    EXPECT_FLOAT_EQ(picker.mColor.x, 1.0f);
}

TEST_F(ColorPickerDock, HexadecimalEditsCompleteWithZerosAndRevertWhenIllFormed)
{
    QLineEdit* field = picker.mUi->mZizBox;
    // The rows depend on their order, since a refused edit falls back to the text of the row
    // before. Short input is filled with zeros on the right: "f" reads as f00000, so red is 0xf0.
    // An empty field counts as all zeros, black, and stays empty.
    struct Case {
        const char* typed;
        const char* shown;
        Vec4 colour;
    } cases[] = {
        {"f", "f", Vec4(0xf0 / 255.0f, 0, 0, 1)},
        {"00ff00", "00ff00", Vec4(0, 1, 0, 1)},
        {"00ff00z", "00ff00", Vec4(0, 1, 0, 1)},
        {"0g", "00ff00", Vec4(0, 1, 0, 1)},
        {"", "", Vec4(0, 0, 0, 1)},
    };
    for (const Case& c : cases) {
        // Setting the text runs the picker's handler at once, so a refused edit is already
        // reverted on the next line.
        field->setText(c.typed);
        EXPECT_EQ(field->text(), c.shown) << c.typed;
        EXPECT_NEAR(picker.mColor.x, c.colour.x, 1e-6f) << c.typed;
        EXPECT_NEAR(picker.mColor.y, c.colour.y, 1e-6f) << c.typed;
        EXPECT_NEAR(picker.mColor.z, c.colour.z, 1e-6f) << c.typed;
    }
}

TEST_F(ColorPickerDock, VariationsStayNearTheColourAndASwatchClickKeepsThem)
{
    // Hue 20, saturation 0.75, value 0.8. Variations reach 20 degrees either way, so hues stay
    // within about 0 to 40 and a plain difference will do without wrapping at 360.
    picker.setRGB(Vec4(0.8f, 0.4f, 0.2f, 0.7f));
    picker.generateVariants();
    const Vec4 hsv = Vec4::RGBToHSV(picker.mColor);
    ASSERT_EQ(picker.mVariantColors.size(), 14u);
    for (const Vec4& v : picker.mVariantColors) {
        const Vec4 h = Vec4::RGBToHSV(v);
        EXPECT_LE(std::abs(h.x - hsv.x), 20.5f);
        // Saturation may drop by 0.4 but rise by only 0.1; the small extras in these bounds allow
        // for rounding.
        EXPECT_GE(h.y, hsv.y - 0.401f);
        EXPECT_LE(h.y, hsv.y + 0.101f);
        EXPECT_LE(std::abs(h.z - hsv.z), 0.201f);
        // Variations are opaque even though the picker's own opacity is 0.7.
        EXPECT_EQ(v.w, 1.0f);
    }
    const std::vector<Vec4> before = picker.mVariantColors;
    // Disabled by hand so that the check at the end can see the swatch click enable it again.
    picker.mUi->mRefreshVariationsButton->setEnabled(false);
    picker.mVariantButtons[3]->click();
    EXPECT_EQ(picker.mVariantColors, before);
    // The variation has opacity 1, so only the colour channels are compared with it.
    EXPECT_EQ(Vec4(picker.mColor.x, picker.mColor.y, picker.mColor.z, 1), before[3]);
    EXPECT_FLOAT_EQ(picker.mColor.w, 0.7f) << "a swatch keeps the opacity";
    EXPECT_TRUE(picker.mUi->mRefreshVariationsButton->isEnabled());

    picker.setInitialColor(Vec4(0.1f, 0.2f, 0.3f, 0.4f));
    picker.setRGB(Vec4(1, 1, 1, 1));
    // Unlike a swatch, the old colour's preview brings back its opacity too.
    picker.mUi->mOldPreview->click();
    EXPECT_EQ(picker.mColor, Vec4(0.1f, 0.2f, 0.3f, 0.4f));
}

TEST_F(ColorPickerDock, OkAndCancelReport)
{
    int accepted = 0, rejected = 0;
    QObject::connect(&picker, &ColorPicker::accepted, [&] { ++accepted; });
    QObject::connect(&picker, &ColorPicker::rejected, [&] { ++rejected; });
    // Called directly, without a click. Each emits its own signal once and not the other's.
    picker.accept();
    picker.reject();
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(rejected, 1);
    EXPECT_FALSE(picker.isVisible());
}

// The window that owns the sampler deletes it; with or without one it is a frameless
// splash window of its own.
TEST(ScreenSampler, IsAFramelessWindowThatItsOwnerKeeps)
{
    QWidget owner;
    // The owned sampler goes with its owner at the end of the test; the one without a parent has
    // to be deleted by hand.
    for (QWidget* parent : {&owner, static_cast<QWidget*>(nullptr)}) {
        auto* sampler = new ScreenPickWidget(QMath::IVec2(16, 16), false, parent);
        EXPECT_EQ(sampler->parentWidget(), parent);
        EXPECT_TRUE(sampler->isWindow());
        EXPECT_EQ(sampler->windowType(), Qt::SplashScreen);
        EXPECT_TRUE(sampler->windowFlags().testFlag(Qt::FramelessWindowHint));
        if (!parent)
            delete sampler;
    }
    // Being a window of its own does not take the sampler out of its parent's children.
    EXPECT_EQ(owner.findChildren<ScreenPickWidget*>().size(), 1);
}

TEST(ScreenSampler, RefusesWhereTheScreenCannotBeRead)
{
    // The offscreen platform keeps its pixels to itself.
    testsupport::ModalAnswerer answer;
    // The answerer exists before this, because the refusal opens a modal message that would
    // otherwise wait for a user.
    ScreenPickWidget sampler(QMath::IVec2(16, 16), false, nullptr);
    sampler.show();
    // The refusal does three things: it returns no pixels, hides the sampler and shows one
    // message.
    EXPECT_EQ(sampler.updateImage().pixels, nullptr);
    EXPECT_FALSE(sampler.isVisible());
    ASSERT_EQ(answer.texts().size(), 1);
    EXPECT_TRUE(answer.texts().front().contains("not available"));
}

// The canvas hides the brush cursor while any sampler is shown: one hiding leaves
// another shown, and a sampler deleted while shown is no longer counted.
TEST(ScreenSampler, TellsItsStateWhileItIsShown)
{
    // Declared before the samplers, so it is destroyed after them: a sampler that goes while shown
    // still reports to it.
    ScreenPickerState state;
    ScreenPickWidget first(QMath::IVec2(16, 16), false, nullptr, &state);
    auto second = std::make_unique<ScreenPickWidget>(QMath::IVec2(16, 16), true, nullptr, &state);
    // Building a sampler does not count it; showing it does.
    EXPECT_FALSE(state.shown());
    first.show();
    second->show();
    first.hide();
    EXPECT_TRUE(state.shown()) << "the second is still shown";
    second->hide();
    EXPECT_FALSE(state.shown());
    // Shown again after hiding, it counts again, which sets up the deletion below.
    second->show();
    EXPECT_TRUE(state.shown());
    second.reset();
    EXPECT_FALSE(state.shown()) << "deleted while shown";
}

// The dock's own sampler tells the state it is handed.
TEST(ScreenSampler, OfTheDockTellsTheDocksState)
{
    ScreenPickerState state;
    // The picker passes the state on to the sampler it owns, so the state must outlive the picker.
    ColorPicker picker(nullptr, &state);
    picker.showScreenPicker();
    EXPECT_TRUE(state.shown());
    picker.stopScreenPicker();
    EXPECT_FALSE(state.shown());
}

// The dialogs' own pickers tell the application's state, which the canvas reads.
class DialogSampler : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        makeDocument(1, 1);
    }
};

TEST_F(DialogSampler, TellsTheApplicationsState)
{
    struct Case {
        const char* name;
        // Builds the dialog, hands over its ownership as a plain QWidget and gives its picker back
        // through the reference. The picker belongs to the dialog.
        std::function<std::unique_ptr<QWidget>(ColorPicker*&)> open;
    } cases[] = {
        {"layer properties",
         [](ColorPicker*& picker) {
             auto dialog = std::make_unique<LayerPropertiesDialog>(nullptr);
             // Read before the move, which leaves the local pointer empty.
             picker = dialog->colorPicker();
             return std::unique_ptr<QWidget>(std::move(dialog));
         }},
        {"colour adjustment",
         [](ColorPicker*& picker) {
             auto dialog = std::make_unique<ColorAdjustmentDialog>(nullptr);
             picker = dialog->mPicker;
             return std::unique_ptr<QWidget>(std::move(dialog));
         }},
    };
    // The dialogs are given no state here, so they have to find the application's own.
    const ScreenPickerState& state = app().screenPickers();
    for (const Case& k : cases) {
        ColorPicker* picker = nullptr;
        std::unique_ptr<QWidget> dialog = k.open(picker);
        ASSERT_NE(picker, nullptr) << k.name;
        picker->showScreenPicker();
        EXPECT_TRUE(state.shown()) << k.name;
        picker->stopScreenPicker();
        EXPECT_FALSE(state.shown()) << k.name;
        picker->showScreenPicker();
        // The dialog goes without stopScreenPicker, so the sampler's destruction alone must clear
        // the state. The picker pointer is dead from here on.
        dialog.reset();
        EXPECT_FALSE(state.shown()) << k.name << ", closed while sampling";
    }
}
