// The layered and SVG exports' option forms: they show the settings, OK writes what
// the user changed back, Cancel leaves the settings as they were.
#include "mainwindow/ExportOptions.h"

#include "support/ModalAnswerer.h"

#include <QCheckBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// Finds a control by its object name, so renaming one in the form breaks these tests. A missing
// control is reported and returned as null; the check does not stop the caller.
template <class T>
T* child(QDialog& dialog, const char* name)
{
    T* found = dialog.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

bool checked(QDialog& dialog, const char* name)
{
    // QAbstractButton is the common base of check boxes and radio buttons, so one helper reads
    // both.
    QAbstractButton* button = child<QAbstractButton>(dialog, name);
    return button && button->isChecked();
}

// Runs the form with the answer after inspect saw (and changed) it.
bool answered(const std::function<bool(ExportSettings&, QWidget*)>& show, ExportSettings& settings,
              QMessageBox::StandardButton answer, const std::function<void(QDialog&)>& inspect)
{
    testsupport::ModalAnswerer answerer(answer);
    // The inspector is set before the form is shown, because show() returns only after the dialog
    // has been answered.
    answerer.setInspector(inspect);
    const bool ok = show(settings, nullptr);
    EXPECT_EQ(answerer.dialogsSeen(), 1);
    return ok;
}

// Neighbouring flags alternate, so a form that mixes up two adjacent boxes shows a wrong state.
// Mode 3 is the one shown by the discard button.
ExportSettings layered()
{
    ExportSettings s;
    s.includeHiddenLayers = false;
    s.perLayerGlow = true;
    s.separateOutlines = false;
    s.separateGrid = true;
    s.effectsMode = 3;
    return s;
}

TEST(ExportOptions, ThePSDFormShowsTheSettingsAndOKWritesTheChoicesBack)
{
    ExportSettings settings = layered();
    const bool ok = answered(showPSDOptionsDialog, settings, QMessageBox::Ok, [](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "PSDExportOptions");
        EXPECT_EQ(dialog.windowTitle(), "PSD Export Options");
        EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
        EXPECT_FALSE(checked(dialog, "mHiddenLayersBox"));
        EXPECT_TRUE(checked(dialog, "mPerLayerGlowBox"));
        EXPECT_FALSE(checked(dialog, "mSeparateOutlinesBox"));
        EXPECT_TRUE(checked(dialog, "mSeparateGridBox"));
        EXPECT_TRUE(checked(dialog, "mDiscardEffectsButton"));
        // Every box is flipped, so each setting must end as the opposite of what layered() gave
        // it; one that is not written back keeps its old value and fails.
        for (const char* box : {"mHiddenLayersBox", "mPerLayerGlowBox", "mSeparateOutlinesBox", "mSeparateGridBox"})
            child<QCheckBox>(dialog, box)->toggle();
        // Checking one radio button unchecks the other in its group, which moves the mode from 3
        // to 1.
        child<QRadioButton>(dialog, "mBakeLayersButton")->setChecked(true);
    });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(settings.includeHiddenLayers);
    EXPECT_FALSE(settings.perLayerGlow);
    EXPECT_TRUE(settings.separateOutlines);
    EXPECT_FALSE(settings.separateGrid);
    EXPECT_EQ(settings.effectsMode, 1);
}

// A mode the form has no button for shows its first choice, which OK then stores.
TEST(ExportOptions, ThePSDFormBakesWhenTheModeIsNeitherOfItsChoices)
{
    ExportSettings settings;
    // Mode 0 matches neither button. OK without touching anything still changes the setting to 1,
    // so opening and accepting this form is not neutral for such a mode.
    settings.effectsMode = 0;
    EXPECT_TRUE(answered(showPSDOptionsDialog, settings, QMessageBox::Ok,
                         [](QDialog& dialog) { EXPECT_TRUE(checked(dialog, "mBakeLayersButton")); }));
    EXPECT_EQ(settings.effectsMode, 1);
}

TEST(ExportOptions, TheSVGFormShowsTheSettingsAndOKWritesTheChoicesBack)
{
    ExportSettings settings;
    settings.svgGroupColors = true;
    settings.svgCombine = false;
    settings.includeHiddenLayers = false;
    settings.svgSnap = true;
    settings.svgBleed = 0.1f;
    const bool ok = answered(showSVGOptionsDialog, settings, QMessageBox::Ok, [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "SVG Export Options");
        EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
        auto* group = child<QGroupBox>(dialog, "mGroupColorsBox");
        auto* combine = child<QCheckBox>(dialog, "mCombineBox");
        auto* bleed = child<QDoubleSpinBox>(dialog, "mBleedBox");
        EXPECT_TRUE(group->isChecked());
        EXPECT_FALSE(combine->isChecked());
        EXPECT_FALSE(checked(dialog, "mHiddenLayersBox"));
        EXPECT_TRUE(checked(dialog, "mSnapBox"));
        // The setting is a float, and 0.1f is slightly more than 0.1 as a double; the box rounds
        // to its three decimals, so the value compares equal to 0.1.
        EXPECT_DOUBLE_EQ(bleed->value(), 0.1);
        EXPECT_EQ(bleed->decimals(), 3);
        EXPECT_DOUBLE_EQ(bleed->singleStep(), 0.025);
        // The bleed stops at half a point.
        bleed->setValue(0.9);
        EXPECT_DOUBLE_EQ(bleed->value(), 0.5);
        // The combine box is ticked before its group is switched off. Being disabled does not
        // clear the tick, so OK stores svgCombine as true although svgGroupColors is false.
        combine->setChecked(true);
        group->setChecked(false);
        EXPECT_FALSE(combine->isEnabled()) << "the combine box goes with its group";
        child<QCheckBox>(dialog, "mHiddenLayersBox")->setChecked(true);
        child<QCheckBox>(dialog, "mSnapBox")->setChecked(false);
    });
    EXPECT_TRUE(ok);
    EXPECT_FALSE(settings.svgGroupColors);
    EXPECT_TRUE(settings.svgCombine);
    EXPECT_TRUE(settings.includeHiddenLayers);
    EXPECT_FALSE(settings.svgSnap);
    EXPECT_FLOAT_EQ(settings.svgBleed, 0.5f);
}

TEST(ExportOptions, CancelLeavesTheSettingsAsTheyWere)
{
    // Both forms have the same signature, so one loop holds them to the same rule.
    const std::function<bool(ExportSettings&, QWidget*)> forms[] = {showPSDOptionsDialog, showSVGOptionsDialog};
    for (const auto& show : forms) {
        ExportSettings settings = layered();
        const ExportSettings before = settings;
        // The user changes every control, then cancels.
        EXPECT_FALSE(answered(show, settings, QMessageBox::Cancel, [](QDialog& dialog) {
            // The search also returns buttons without a checked state, which the test below skips.
            for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
                if (button->isCheckable())
                    button->toggle();
            // A checkable group box is not a QAbstractButton, so the loop above does not reach it.
            for (QGroupBox* group : dialog.findChildren<QGroupBox*>())
                group->setChecked(!group->isChecked());
            for (QDoubleSpinBox* box : dialog.findChildren<QDoubleSpinBox*>())
                box->setValue(0.3);
        }));
        int a = 0, b = 0;
        // createSaveData() hands over a new array and reports its length through the argument; the
        // unique_ptr frees it with delete[].
        const std::unique_ptr<unsigned char[]> now(settings.createSaveData(a)), then(before.createSaveData(b));
        // The lengths must agree first, because memcmp reads that many bytes from both arrays. The
        // comparison covers the settings that are saved, not just those a form shows.
        ASSERT_EQ(a, b);
        EXPECT_EQ(std::memcmp(now.get(), then.get(), size_t(a)), 0);
    }
}

} // namespace
