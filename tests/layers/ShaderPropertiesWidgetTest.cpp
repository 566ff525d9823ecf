// The generic effect-parameter editor, offscreen: the controls each uniform type
// gets, what moving them writes and signals, presets, Reset, compact editors, a
// change of shader and colours edited through the owner's picker.
#include "layers/ShaderPropertiesWidget.h"

#include "layers/CurvesWidget.h"
#include "layers/ProCurvesWidget.h"
#include "panels/ZwJitterSlider.h"
#include "panels/ZwSlottedDialog.h"

#include "EditorShaders.h"
#include "support/LogTail.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Loads shader source text into a ShaderPropertiesWidget and checks what comes out of its
// controls, its stored values and its signals. The Editor fixture turns the text into a shader,
// hands the widget a raw pointer to it and keeps both alive for the test. Tests then look controls
// up by uniform name, move them as a user would and read the value back through frame0. This text
// has one uniform of each kind under test, so the expected counts and values below follow from its
// lines.
const char* const kEveryType = "//Description: every kind of control\n"
                               "UI_Uniform_Int(Count, 1, 9, 3)\n"
                               "UI_Uniform_Float(Wide, 0.0, 10.0, 2.0) // ten\n"
                               "UI_Uniform_Float(Narrow, 0.0, 2.0, 1.0)\n"
                               "UI_Uniform_Angle(Turn, 0.0, 5.0, 1.0)\n"
                               "UI_Uniform_Integral(Sum, 0.0, 100.0, 50.0)\n"
                               "UI_Uniform_Checkbox(Flip, 1)\n"
                               "UI_Uniform_Color4(Tint, 1.0, 0.5, 0.0, 1.0)\n"
                               "UI_Uniform_Color3(Ground, 0.0, 0.0, 1.0)\n"
                               "UI_Uniform_Enum Mode; /* (Mode, First, Second_Word) */\n"
                               "UI_Uniform_Range(Span, 0.0, 10.0, 2.0, 6.0)\n"
                               "UI_Uniform_Vec4(Raw, 1.0, 2.0, 3.0, 4.0)\n"
                               "UI_Uniform_Const_Int(Fixed, 4)\n";

// Counts the signals an editor sends.
struct Signals {
    // The lambdas capture this without a context object, so a counter must stay where it is and
    // outlive whatever the editor still signals.
    explicit Signals(GenericShaderPropertiesWidget* e)
    {
        QObject::connect(e, &GenericShaderPropertiesWidget::valuesChanged, [this] { ++changed; });
        QObject::connect(e, &GenericShaderPropertiesWidget::editingWasFinished, [this] { ++finished; });
    }
    int changed = 0;
    int finished = 0;
};

// Takes the owner's part without opening a picker: it records the last request, and the test plays
// the picker's answers itself.
class PickerOwner : public ZwSlottedDialog {
public:
    void showColorPicker(QWidget* editor, QMath::Vec4 colour, bool alpha) override
    {
        asker = editor;
        shown = colour;
        withAlpha = alpha;
        ++calls;
    }
    QWidget* asker = nullptr;
    QMath::Vec4 shown;
    bool withAlpha = false;
    int calls = 0;
};

class Editor : public ::testing::Test {
protected:
    // compact is set before setShader because the controls are built there. The load is checked
    // with EXPECT_TRUE, since gtest's ASSERT macros need a function that returns void.
    ShaderPropertiesWidget* edit(const std::string& fragment, bool compact = false)
    {
        shader = editortest::loadShader("Every_Type", fragment);
        EXPECT_TRUE(shader);
        editor = std::make_unique<ShaderPropertiesWidget>();
        editor->compact = compact;
        editor->setShader(shader.get());
        return editor.get();
    }
    // Reads the x component of the first stored value, which is where scalars, checks and choices
    // keep theirs. The name must exist, as the property is dereferenced unchecked.
    float frame0(const std::string& name) { return editor->properties.getProperty(name)->values[0].x; }

    // Declared before the editor so that it is destroyed after it: the editor holds a plain
    // pointer to this shader.
    std::unique_ptr<TykShader> shader;
    std::unique_ptr<ShaderPropertiesWidget> editor;
};

TEST_F(Editor, EachUniformTypeGetsItsControl)
{
    ShaderPropertiesWidget* e = edit(kEveryType);
    // Count, Wide, Narrow, Turn and Sum make the five. Span has its own map of range sliders, and
    // Raw adds to neither count.
    EXPECT_EQ(e->sliders.size(), 5u);
    EXPECT_EQ(e->spinBoxes.size(), 5u);
    // Expected step by range: Wide and Sum, 10 and 100 across, step by 1.0, Turn with 5 by 0.5 and
    // Narrow with 2 by 0.1. The integer has no decimals.
    struct Step {
        const char* label;
        double step;
        int decimals;
        double value;
    } steps[] = {{"Count", 1.0, 0, 3}, {"Wide", 1.0, 2, 2}, {"Narrow", 0.1, 2, 1}, {"Turn", 0.5, 2, 1}, {"Sum", 1.0, 2, 50}};
    for (const Step& s : steps) {
        // at() throws for a missing label, so a control that was never made fails the test here.
        QDoubleSpinBox* spin = e->spinBoxes.at(s.label);
        EXPECT_EQ(spin->singleStep(), s.step) << s.label;
        EXPECT_EQ(spin->decimals(), s.decimals) << s.label;
        EXPECT_EQ(spin->value(), s.value) << s.label;
        EXPECT_EQ(spin->statusTip().toStdString(), s.label);
    }
    // An integer's slider ends at the declared maximum itself, while Wide's works in hundredths:
    // 10.0 becomes 1000 and the default 2.0 becomes 200.
    EXPECT_EQ(e->sliders.at("Count")->maximum(), 9);
    EXPECT_EQ(e->sliders.at("Wide")->maximum(), 1000);
    EXPECT_EQ(e->sliders.at("Wide")->value(), 200);
    // The tooltip is the comment that trails the uniform's line.
    EXPECT_EQ(e->sliders.at("Wide")->toolTip(), "ten");
    EXPECT_TRUE(e->checkBoxes.at("Flip")->isChecked());
    EXPECT_EQ(e->colorButtons.size(), 2u);
    EXPECT_EQ(e->colorButtons.at("Tint")->objectName(), "mCanvasColorButton");
    // The list in the comment starts with the uniform's own name, so three words give two choices,
    // and an underscore is shown as a space.
    ASSERT_EQ(e->comboBoxes.at("Mode")->count(), 2);
    EXPECT_EQ(e->comboBoxes.at("Mode")->itemText(1), "Second Word");
    ZwJitterSlider* span = e->rangeSliders.at("Span");
    EXPECT_NEAR(span->lowValue(), 2.0f, 0.02f);
    EXPECT_NEAR(span->highValue(), 6.0f, 0.02f);
    EXPECT_TRUE(e->resetButton);
    EXPECT_TRUE(e->showCodeButton);
    // Raw and Fixed are told apart by their captions: the vector gets one, the constant leaves no
    // label at all.
    const auto captions = e->findChildren<QLabel*>();
    const bool rawCaption = std::any_of(captions.begin(), captions.end(), [](QLabel* l) { return l->text() == "Raw"; });
    const bool fixedCaption =
        std::any_of(captions.begin(), captions.end(), [](QLabel* l) { return l->text() == "Fixed"; });
    EXPECT_TRUE(rawCaption);
    EXPECT_FALSE(fixedCaption);
}

// A constant leaves nothing to reset, so only the code button remains.
TEST_F(Editor, AConstantOnlyShaderHasNoResetButton)
{
    ShaderPropertiesWidget* e = edit("//Description: fixed\nUI_Uniform_Const_Int(Fixed, 4)\n");
    EXPECT_FALSE(e->resetButton);
    ASSERT_TRUE(e->showCodeButton);
    EXPECT_EQ(e->showCodeButton->text(), "Show Shader Code...");
    EXPECT_TRUE(e->sliders.empty() && e->spinBoxes.empty());
}

// With both ends at 2.0 the range has no width, and a position taken as a fraction of it would
// divide by zero. The slider rests at 0 and the step is 1.0.
TEST_F(Editor, EqualEndsKeepTheSliderAtZero)
{
    ShaderPropertiesWidget* e = edit("UI_Uniform_Float(Still, 2.0, 2.0, 2.0)\n");
    EXPECT_EQ(e->sliders.at("Still")->value(), 0);
    EXPECT_EQ(e->spinBoxes.at("Still")->singleStep(), 1.0);
}

TEST_F(Editor, ASliderMoveWritesTheValueAndFinishesOnRelease)
{
    ShaderPropertiesWidget* e = edit(kEveryType);
    Signals changed(e);
    Signals finished(e);
    // 500 hundredths are 5.0. The spin box follows the slider, yet valuesChanged comes once, so
    // the two controls do not echo each other.
    e->sliders.at("Wide")->setValue(500);
    EXPECT_EQ(e->spinBoxes.at("Wide")->value(), 5.0);
    EXPECT_FLOAT_EQ(frame0("Wide"), 5.0f);
    EXPECT_EQ(changed.changed, 1);
    EXPECT_EQ(finished.finished, 0);
    // setValue never emits sliderReleased, so the end of the drag is signalled by hand.
    emit e->sliders.at("Wide")->sliderReleased();
    EXPECT_EQ(finished.finished, 1);

    // The other direction: typing in the spin box moves the slider and writes the value too.
    e->spinBoxes.at("Count")->setValue(7);
    EXPECT_EQ(e->sliders.at("Count")->value(), 7);
    EXPECT_FLOAT_EQ(frame0("Count"), 7.0f);
}

TEST_F(Editor, ChecksAndChoicesWriteAndFinish)
{
    ShaderPropertiesWidget* e = edit(kEveryType);
    Signals finished(e);
    // A check or a choice has no drag to wait for, so each one finishes at once, making two in
    // all.
    e->checkBoxes.at("Flip")->setChecked(false);
    EXPECT_EQ(frame0("Flip"), 0.0f);
    e->comboBoxes.at("Mode")->setCurrentIndex(1);
    EXPECT_EQ(frame0("Mode"), 1.0f);
    EXPECT_EQ(finished.finished, 2);
}

TEST_F(Editor, PresetsApplyWhatTheyHaveAndTheBoxReturns)
{
    ShaderPropertiesWidget* e = edit("UI_Uniform_Float(A, 0.0, 10.0, 1.0)\nUI_Uniform_Float(B, 0.0, 10.0, 2.0)\n"
                                     "#define PRESET_Both 4.0, 6.0\n#define PRESET_Short 8.0\n");
    ASSERT_TRUE(e->presetsBox);
    // The prompt and the two presets.
    ASSERT_EQ(e->presetsBox->count(), 3);
    EXPECT_EQ(e->presetsBox->itemText(0), "Load Preset...");
    e->presetsBox->setCurrentIndex(1);
    // The box goes back to the prompt, so choosing the same preset again is a change of index once
    // more.
    EXPECT_EQ(e->presetsBox->currentIndex(), 0);
    EXPECT_FLOAT_EQ(frame0("A"), 4.0f);
    EXPECT_FLOAT_EQ(frame0("B"), 6.0f);
    EXPECT_EQ(e->spinBoxes.at("B")->value(), 6.0);

    // Short holds a single value, which goes to A, the first uniform declared. B keeps the 6.0 of
    // the preset before it.
    e->presetsBox->setCurrentIndex(2);
    EXPECT_FLOAT_EQ(frame0("A"), 8.0f);
    EXPECT_FLOAT_EQ(frame0("B"), 6.0f);
    EXPECT_EQ(e->spinBoxes.at("A")->value(), 8.0);
}

TEST_F(Editor, ResetReturnsEveryValueToItsDefault)
{
    ShaderPropertiesWidget* e = edit(kEveryType);
    e->sliders.at("Wide")->setValue(900);
    e->checkBoxes.at("Flip")->setChecked(false);
    // Connected after the edits, so that only the Reset is counted: one finish for all the values
    // together.
    Signals finished(e);
    e->resetButton->click();
    EXPECT_FLOAT_EQ(frame0("Wide"), 2.0f);
    EXPECT_EQ(e->sliders.at("Wide")->value(), 200);
    EXPECT_TRUE(e->checkBoxes.at("Flip")->isChecked());
    EXPECT_EQ(finished.finished, 1);
}

TEST_F(Editor, ACompactEditorHasNoButtons)
{
    ShaderPropertiesWidget* e = edit(kEveryType, true);
    EXPECT_FALSE(e->resetButton);
    EXPECT_FALSE(e->showCodeButton);
    // Catches a push button of any sort, even one no member points to.
    EXPECT_TRUE(e->findChildren<QPushButton*>().isEmpty());
    EXPECT_EQ(e->sliders.at("Wide")->minimumWidth(), 180);
}

TEST_F(Editor, ANewShaderReplacesEveryControl)
{
    ShaderPropertiesWidget* e = edit(kEveryType);
    auto other = editortest::loadShader("Other", "UI_Uniform_Enum Only; /* (Only, One, Two) */\n");
    e->setShader(other.get());
    EXPECT_TRUE(e->sliders.empty() && e->checkBoxes.empty() && e->colorButtons.empty() && e->rangeSliders.empty());
    EXPECT_EQ(e->comboBoxes.size(), 1u);
    // A lone choice brings no Reset button, so the pointer to the old shader's button must be
    // cleared as well.
    EXPECT_FALSE(e->resetButton);
    // The maps are emptied at once but the old widgets are deleted later. No event loop runs here,
    // so the deferred deletions are delivered by hand before the children are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(e->findChildren<QComboBox*>().size(), 1);
}

TEST_F(Editor, ASetOfAnotherShaderIsRefused)
{
    ShaderPropertiesWidget* e = edit(kEveryType);
    // The uniform has the same name and range as ours. Only the shader differs, and that is enough
    // for its 9.0 to be refused.
    auto other = editortest::loadShader("Other", "UI_Uniform_Float(Wide, 0.0, 10.0, 9.0)\n");
    LogTail log;
    e->updateFromProperties(ShaderProperties(other.get()));
    EXPECT_TRUE(log.has("Shader properties don't match our shader\n"));
    EXPECT_FLOAT_EQ(frame0("Wide"), 2.0f);

    // A set made from the editor's own shader is accepted, and its 7 reaches both the stored value
    // and the control.
    ShaderProperties own(shader.get());
    own.getProperty("Wide")->fill(QMath::Vec4(7, 0, 0, 0));
    e->updateFromProperties(own);
    EXPECT_FLOAT_EQ(frame0("Wide"), 7.0f);
    EXPECT_EQ(e->spinBoxes.at("Wide")->value(), 7.0);
}

TEST_F(Editor, ColoursAreEditedThroughTheOwnersPicker)
{
    ShaderPropertiesWidget* e = edit(kEveryType);
    // Clicked before an owner is given, which must do no harm.
    e->colorButtons.at("Tint")->click();
    PickerOwner owner;
    e->owner = &owner;
    e->colorButtons.at("Tint")->click();
    ASSERT_EQ(owner.calls, 1);
    // The editor names itself and not the button as the asker, because the colours come back to
    // its own colorChanged.
    EXPECT_EQ(owner.asker, e);
    EXPECT_TRUE(owner.withAlpha);
    EXPECT_FLOAT_EQ(owner.shown.y, 0.5f);
    Signals changed(e);
    e->colorChanged(QMath::Vec4(0.2f, 0.3f, 0.4f, 1.0f));
    EXPECT_FLOAT_EQ(e->properties.getProperty("Tint")->values[0].z, 0.4f);
    EXPECT_EQ(changed.changed, 1);
    // Accepting ends the edit: the white sent next has no colour to go to, so Tint's blue stays
    // 0.4.
    e->colorAccepted();
    e->colorChanged(QMath::Vec4(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(e->properties.getProperty("Tint")->values[0].z, 0.4f);
    // Ground is a Color3, so the picker is asked for without alpha.
    e->colorButtons.at("Ground")->click();
    EXPECT_FALSE(owner.withAlpha);
}

TEST(EditorFactory, CurvesShadersGetTheCurvesEditors)
{
    std::unique_ptr<GenericShaderPropertiesWidget> curves(
        GenericShaderPropertiesWidget::createWidgetForShader("Curves", nullptr));
    std::unique_ptr<GenericShaderPropertiesWidget> pro(
        GenericShaderPropertiesWidget::createWidgetForShader("Pro Curves", nullptr));
    std::unique_ptr<GenericShaderPropertiesWidget> plain(
        GenericShaderPropertiesWidget::createWidgetForShader("Blur", nullptr));
    // A cast to CurvesWidget would also succeed for a class derived from it, so the plain editor
    // must be shown not to be the Pro one.
    EXPECT_TRUE(dynamic_cast<CurvesWidget*>(curves.get()) && !dynamic_cast<ProCurvesWidget*>(curves.get()));
    EXPECT_TRUE(dynamic_cast<ProCurvesWidget*>(pro.get()));
    EXPECT_TRUE(dynamic_cast<ShaderPropertiesWidget*>(plain.get()));
}

} // namespace
