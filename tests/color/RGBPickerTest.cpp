// The "Color" page offscreen: what its controls write to the painting colour, the
// hexadecimal field, the similar colours, mask layers and the remembered form.
#include "color/RGBPicker.h"
#include "color/GradientWidget.h"
#include "foundation/Prefs.h"
#include "support/SmallDocument.h"

#include <QDoubleSpinBox>
#include <QToolButton>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

using QMath::Vec4;

// The preference is set before the page is built, because a new page takes its form from it.
// TearDown destroys the page first, then puts back the layer type that the mask test changes and
// the preference that the switch test changes.
class ColorPage : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        makeDocument(1, 1);
        Prefs::instance().UseAltColorPicker = false;
        page = std::make_unique<RGBPicker>(nullptr);
    }
    void TearDown() override
    {
        page.reset();
        app().getLayer(0)->mType = Layer::LayerPlain;
        Prefs::instance().UseAltColorPicker = false;
        SmallDocument::TearDown();
    }
    Ui_RGBWidget& ui() { return *page->mUi; }

    std::unique_ptr<RGBPicker> page;
};

// The cases share one page and run in order: the two refused texts must fall back to the "ff8"
// that the first case left in the field.
TEST_F(ColorPage, TheHexadecimalFieldKeepsWhatWasTypedOrRevertsIt)
{
    struct Case {
        const char* typed;
        const char* shown;
        // A short entry is filled up with zeros on the right: "ff8" counts as ff8000, which is
        // 255, 128, 0, and an empty field as black. Neither is rewritten in the field. A wrong
        // digit, or eight digits instead of six, brings back the last accepted text and colour.
        QColor colour;
    } cases[] = {
        {"ff8", "ff8", QColor(255, 128, 0)},
        {"ff00zz", "ff8", QColor(255, 128, 0)},
        {"ff000011", "ff8", QColor(255, 128, 0)},
        {"", "", QColor(0, 0, 0)},
    };
    for (const auto& c : cases) {
        ui().mZizBox->setText(c.typed);
        EXPECT_EQ(ui().mZizBox->text(), c.shown) << c.typed;
        EXPECT_EQ(page->mColor, c.colour) << c.typed;
        EXPECT_NEAR(app().mForegroundColor.x, c.colour.redF(), 1e-6) << c.typed;
        EXPECT_NEAR(app().mForegroundColor.y, c.colour.greenF(), 1e-6) << c.typed;
    }
}

TEST_F(ColorPage, ShowsAColourInEveryControlAndItsNeighbours)
{
    page->setColor(QColor(255, 0, 0));
    EXPECT_EQ(ui().mSSpinner->value(), 100);
    EXPECT_EQ(ui().mVSpinner->value(), 100);
    EXPECT_EQ(ui().mHSpinner->value(), 0);
    EXPECT_EQ(ui().mZizBox->text(), "ff0000");
    // Each row turns the hue by 15 degrees, with the colour itself in the middle. Below 0 the hue
    // wraps round, so -15 becomes 345 and -30 becomes 330.
    const float hues[5] = {30, 15, 0, 345, 330};
    // The variants are stored column by column, five rows each: row i of column m is at i + 5 * m.
    // The middle column therefore starts at 5.
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(Vec4::RGBToHSV(page->mVariantColors[5 + i]).x, hues[i], 0.5f) << "row " << i;
    // Each comparison stays within one row and looks at a channel that shows the change: green in
    // the orange row 0, red in the pure red row 2 (12 = 2 + 5 * 2 against 7 = 2 + 5 * 1).
    EXPECT_GT(page->mVariantColors[0].y, page->mVariantColors[5].y) << "the left column is lighter";
    EXPECT_LT(page->mVariantColors[12].x, page->mVariantColors[7].x) << "the right column darker";

    // A grey has no hue of its own. The slider drops to 0, but the gradient field must stay at the
    // hue it had, and 200 is a value that neither the red before nor the grey could produce.
    page->mAltUi->mGradientWidget->mHue = 200;
    page->setColor(QColor(128, 128, 128));
    EXPECT_EQ(ui().mHSlider->value(), 0);
    EXPECT_FLOAT_EQ(page->mAltUi->mGradientWidget->mHue, 200.0f) << "a grey keeps the field's hue";
    // Without saturation a turn of the hue changes nothing, so all rows of a column must equal its
    // first.
    for (int m = 0; m < 3; ++m)
        for (int i = 1; i < 5; ++i)
            EXPECT_EQ(page->mVariantColors[i + 5 * m], page->mVariantColors[5 * m]) << "a grey's rows agree";
}

TEST_F(ColorPage, OnAMaskTheControlsWorkOnOneGrey)
{
    app().getLayer(0)->mType = Layer::LayerMask;
    page->setColor(QColor(10, 20, 30));
    // Only the green slider is moved; red and blue have to follow it. The grey is 128 / 255 =
    // 0.50196, hence the tolerance around 0.502.
    ui().mGSlider->setValue(128);
    EXPECT_EQ(ui().mRSpinner->value(), 128);
    EXPECT_EQ(ui().mGSpinner->value(), 128);
    EXPECT_EQ(ui().mBSpinner->value(), 128);
    EXPECT_NEAR(app().mForegroundGrey, 0.502f, 0.001f);
    EXPECT_FALSE(ui().mHSlider->isEnabled());
    EXPECT_FALSE(ui().mSSpinner->isEnabled());
    EXPECT_TRUE(ui().mRSlider->styleSheet().contains("rgba(0, 0, 0, 255), stop:1 rgba(255, 255, 255, 255)"));
}

TEST_F(ColorPage, TheChosenFormSurvivesARestart)
{
    EXPECT_FALSE(ui().mPicker1->isHidden());
    ui().mSwitchPickerButton->click();
    EXPECT_TRUE(Prefs::instance().UseAltColorPicker);
    EXPECT_TRUE(ui().mPicker1->isHidden());
    // The old page is gone before the new one is built, so the choice can reach the new page only
    // through Prefs.
    page.reset();
    page = std::make_unique<RGBPicker>(nullptr);
    EXPECT_TRUE(ui().mPicker1->isHidden());
    EXPECT_FALSE(ui().mPicker2->isHidden());
    EXPECT_EQ(page->minimumHeight(), 170);
}
