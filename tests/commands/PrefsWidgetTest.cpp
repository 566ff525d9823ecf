// The preferences dialog off screen: each control writes and saves its preference,
// construction writes none, the lists it fills from the preferences and folders, and
// its tabs show their whole titles.
#include "commands/PrefsWidget.h"
#include "foundation/Prefs.h"
#include "foundation/Settings.h"
#include "foundation/UpdateChecker.h"
#include "foundation/UserFolders.h"
#include "support/FakeHTTPTransport.h"
#include "support/GUIHookRecorder.h"
#include "support/TestFiles.h"
#include "support/TempHome.h"

#include "TolvarTempsies/Platform.h"
#include "TolvarTempsies/Update.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <functional>

namespace {

// Checks that the dialog's controls, the shared Prefs object and its file on disk stay in step.
// Changing a control through its Qt setter runs the dialog's handlers, which update the shared
// object and save it; a second Prefs read from the same path then proves that the value reached
// the disk. The dialog takes its starting values while it is being built, so tests set
// preferences, folders and the current directory first. The fixture gives the preferences known
// values before each test.
Prefs& prefs() { return Prefs::instance(); }

// The dialog's control of that name and type.
template <typename T> T* control(const QWidget& dialog, const char* name)
{
    // Matches on type as well as name, so a control of another class also gives null. The check is
    // an EXPECT because a fatal assertion cannot be used in a function that returns a value.
    T* found = dialog.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}
QCheckBox* check(const QWidget& d, const char* name) { return control<QCheckBox>(d, name); }
QSpinBox* spin(const QWidget& d, const char* name) { return control<QSpinBox>(d, name); }
QComboBox* combo(const QWidget& d, const char* name) { return control<QComboBox>(d, name); }
// The common base class lets one helper serve push buttons, radio buttons and check boxes.
QAbstractButton* button(const QWidget& d, const char* name) { return control<QAbstractButton>(d, name); }

// The preferences as the store on disk holds them.
template <typename T> T stored(T Prefs::*field)
{
    // A new object bypasses the values in memory, so a change that was made but not saved shows up
    // as the old value.
    Prefs fresh(prefs().storePath());
    fresh.read();
    return fresh.*field;
}

class PrefsWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each field on the other side of what the controls are set to.
        Prefs& p = prefs();
        p.UsePreciseCursors = p.AllowTurboMode = p.LightUpGrid = p.LinkedBrushes = false;
        p.CombinePixelStrokes = p.HighSierraMode = p.DisableCaching = p.SpaceBarRadialMenu = false;
        p.CheckForUpdates = p.CompressSaves = p.RightClickRadialMenu = true;
        p.NumSnapTargets = 16;
        p.TextureRows = 3;
        // Entries 0 and 3 are neither of those chosen later, 2 for "Erase" and 1 for "Floating
        // Color Picker".
        p.RightClickAction = 0;
        p.MiddleClickAction = 3;
        p.BufferSizeLimit = 1;
        p.ExpOn = p.ExpUnlocked = false;
        // Four per row is neither the 2 of the large button nor the 6 of the tiny one, so both
        // clicks have something to change.
        p.TextureCols = 4;
        p.MaxCanvasWidth = 512;
        p.MaxCanvasHeight = 512;
        p.AutoSaveInterval = true;
        p.AutoSaveMinutes = 1;
        // Not a whole percentage on purpose: the spin box can show only 33, so a value written
        // back from it would be 0.33 and give itself away.
        p.OnionSkinOpacity = 0.333f;
        p.ScrollToZoom = false;
        // Brings the file in line with memory. Otherwise stored() could return what an earlier
        // test saved.
        p.write();
    }
};

// What a case does to its control.
using Change = std::function<void(QWidget&)>;
Change checked(bool on)
{
    // A check box signals only a real change, so the preference has to start on the opposite side.
    return [on](QWidget& w) { static_cast<QCheckBox&>(w).setChecked(on); };
}
Change valued(int value)
{
    // A spin box clamps to its range, so the value used must lie within it for the case to hold.
    return [value](QWidget& w) { static_cast<QSpinBox&>(w).setValue(value); };
}
Change chosen(const QString& entry)
{
    return [entry](QWidget& w) {
        auto& box = static_cast<QComboBox&>(w);
        // An entry that is not listed gives index -1, which deselects, and the case then fails on
        // its preference.
        box.setCurrentIndex(box.findText(entry));
    };
}
Change clicked()
{
    // click() emits clicked as a user's press does, which setChecked would not.
    return [](QWidget& w) { static_cast<QAbstractButton&>(w).click(); };
}

TEST_F(PrefsWidgetTest, EachControlWritesAndSavesItsPreference)
{
    // One dialog serves all the cases, so each starts from what the earlier ones left: TextureCols
    // goes from 4 to 2 with the large button, then to 6 with the tiny one.
    PrefsWidget dialog;
    struct Case {
        const char* control;
        Change change;
        // Asked three times: false before the change, then true for the shared object and for a
        // copy read from disk.
        std::function<bool(const Prefs&)> holds;
    };
    const Case cases[] = {
        {"mPreciseCursorBox", checked(true), [](const Prefs& p) { return p.UsePreciseCursors; }},
        {"mTurboBox", checked(true), [](const Prefs& p) { return p.AllowTurboMode; }},
        {"mLightupGridBox", checked(true), [](const Prefs& p) { return p.LightUpGrid; }},
        {"mLinkBrushBox", checked(true), [](const Prefs& p) { return p.LinkedBrushes; }},
        {"mUpdatesBox", checked(false), [](const Prefs& p) { return !p.CheckForUpdates; }},
        {"mCompressBox", checked(false), [](const Prefs& p) { return !p.CompressSaves; }},
        {"mCombineStrokesBox", checked(true), [](const Prefs& p) { return p.CombinePixelStrokes; }},
        {"mHighSierraBox", checked(true), [](const Prefs& p) { return p.HighSierraMode; }},
        {"mDisableCachingBox", checked(true), [](const Prefs& p) { return p.DisableCaching; }},
        {"mSnapPointsBox", valued(42), [](const Prefs& p) { return p.NumSnapTargets == 42; }},
        {"mTextureRowsBox", valued(7), [](const Prefs& p) { return p.TextureRows == 7; }},
        {"mOnionSkinBox", valued(40), [](const Prefs& p) { return std::abs(p.OnionSkinOpacity - 0.4f) < 1e-6f; }},
        {"mAutosaveIntervalBox", valued(5),
         [](const Prefs& p) { return p.AutoSaveInterval && p.AutoSaveMinutes == 5; }},
        {"mRightClickBox", chosen("Erase"), [](const Prefs& p) { return p.RightClickAction == 2; }},
        {"mMiddleClickBox", chosen("Floating Color Picker"), [](const Prefs& p) { return p.MiddleClickAction == 1; }},
        {"mBufferSizeBox", chosen("Ultimate!"), [](const Prefs& p) { return p.BufferSizeLimit == 2; }},
        {"mCanvasHeightBox", chosen("1536"), [](const Prefs& p) { return p.MaxCanvasHeight == 1536; }},
        {"mScrollZoomButton", clicked(), [](const Prefs& p) { return p.ScrollToZoom; }},
        {"mLargeTexturesBox", clicked(), [](const Prefs& p) { return p.TextureCols == 2; }},
        {"mTinyTexturesBox", clicked(), [](const Prefs& p) { return p.TextureCols == 6; }},
        {"mShowWithPanBox", clicked(), [](const Prefs& p) { return p.SpaceBarRadialMenu && !p.RightClickRadialMenu; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // Looked up as a plain QWidget because the type varies by row. The change casts without a
        // check, so each row must pair its control with the right helper.
        QWidget* control = dialog.findChild<QWidget*>(c.control);
        ASSERT_NE(control, nullptr);
        ASSERT_FALSE(c.holds(prefs())) << "already so before the change";
        c.change(*control);
        EXPECT_TRUE(c.holds(prefs()));
        Prefs fresh(prefs().storePath());
        fresh.read();
        EXPECT_TRUE(c.holds(fresh)) << "saved at once";
    }
    EXPECT_FALSE(button(dialog, "mScrollPanButton")->isChecked()) << "Zoom unchecks Pan";
}

TEST_F(PrefsWidgetTest, TurningTheExperimentalFeaturesOnOrOffRebuildsTheWindowsVersionParts)
{
    PrefsWidget dialog;
    // Starts recording after the dialog is built, so the first count covers the toggle alone.
    testsupport::GUIHookRecorder hooks;
    for (bool on : {true, false}) {
        check(dialog, "mExperimentalModeBox")->setChecked(on);
        EXPECT_EQ(prefs().ExpOn, on);
        // Empties the record too: the second pass also expects exactly one call.
        const std::vector<std::string> calls = hooks.takeCalls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "updateInterfaceForCurrentVersion()"), 1) << on;
    }
}

TEST_F(PrefsWidgetTest, OpeningWritesNoPreferenceAndShowsTheStoredOnes)
{
    prefs().OnionSkinOpacity = 0.333f;
    prefs().TextureCols = 5;
    prefs().AutoSaveInterval = false;
    prefs().write();
    PrefsWidget dialog;
    // 0.333 is shown as 33, while the stored value checked below must still be 0.333.
    EXPECT_EQ(spin(dialog, "mOnionSkinBox")->value(), 33);
    EXPECT_EQ(spin(dialog, "mAutosaveIntervalBox")->value(), 1);
    for (const char* name : {"mTinyTexturesBox", "mSmallTexturesBox", "mMediumTexturesBox", "mLargeTexturesBox"})
        EXPECT_FALSE(button(dialog, name)->isChecked()) << name << ": 5 per row matches no button";
    EXPECT_FALSE(stored(&Prefs::AutoSaveInterval));
    EXPECT_FLOAT_EQ(stored(&Prefs::OnionSkinOpacity), 0.333f);
    EXPECT_TRUE(button(dialog, "mScrollPanButton")->isChecked());
    // The dialog is never shown here, so isVisible would be false for every control. isVisibleTo
    // asks whether the box would appear if the dialog did.
    EXPECT_FALSE(check(dialog, "mExperimentalModeBox")->isVisibleTo(&dialog)) << "not unlocked";
    EXPECT_EQ(check(dialog, "mHighSierraBox")->text(), "Legacy GPU Compatibility");
    EXPECT_FALSE(check(dialog, "mHighSierraBox")->toolTip().contains("macOS"));
}

TEST_F(PrefsWidgetTest, EveryTabIsWideEnoughForItsTitleAndAllFitTheDialog)
{
    PrefsWidget dialog;
    // Showing the dialog runs its layout, without which the tab rectangles would not be the final
    // ones.
    dialog.show();
    QTabWidget* tabs = control<QTabWidget>(dialog, "mPrefTabsWidget");
    ASSERT_NE(tabs, nullptr);
    const QTabBar* bar = tabs->tabBar();
    ASSERT_GE(bar->count(), 4);
    // The style's room beside a title; a tab narrower than the title with it elides the title.
    const int room = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int i = 0; i < bar->count(); ++i) {
        const QString title = bar->tabText(i);
        EXPECT_GE(bar->tabRect(i).width(), bar->fontMetrics().horizontalAdvance(title) + room) << title.toStdString();
    }
    // When the tabs need more room than there is, the bar scrolls and the last one ends beyond the
    // widget's edge.
    EXPECT_LE(bar->tabRect(bar->count() - 1).right(), tabs->width()) << "the tabs need scrolling";
}

TEST_F(PrefsWidgetTest, AnUnlistedCanvasSizeIsAddedAndStaysInTheList)
{
    // No write() is needed, as the dialog reads the shared object and not the file.
    prefs().MaxCanvasWidth = 4096;
    PrefsWidget dialog;
    QComboBox* width = combo(dialog, "mCanvasWidthBox");
    // Five standard sizes plus 4096, which is appended at index 5 and must still be there after
    // another size is chosen.
    ASSERT_EQ(width->count(), 6);
    EXPECT_EQ(width->currentText(), "4096");
    EXPECT_EQ(combo(dialog, "mCanvasHeightBox")->currentText(), "512");
    width->setCurrentIndex(width->findText("1024"));
    EXPECT_EQ(stored(&Prefs::MaxCanvasWidth), 1024);
    EXPECT_EQ(width->findText("4096"), 5);
}

TEST_F(PrefsWidgetTest, ColourSchemesComeFromTheBuiltInFolderAndTheSkinsFolder)
{
    const QString previous = QDir::currentPath();
    const QString work = testsupport::tempHome() + "/work";
    // The built-in schemes are looked up relative to the current directory, so a small tree of its
    // own makes the expected list independent of the real resources.
    ASSERT_TRUE(QDir().mkpath(work + "/Resources/stylesheets/colors"));
    for (const char* name : {"Blue.qss", "Standard.qss"})
        testfiles::writeFile((work + "/Resources/stylesheets/colors/" + name).toStdString(), "");
    const std::string skins = Util::addOnsDirectory() + "UI Skins";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(skins)));
    // The upper-case extension must be accepted and the text file left out.
    for (const char* name : {"Dark.QSS", "notes.txt"})
        testfiles::writeFile(skins + "/" + name, "");
    ASSERT_TRUE(QDir::setCurrent(work));

    prefs().UIColorScheme = "nowhere.qss";
    {
        PrefsWidget dialog;
        QComboBox* box = combo(dialog, "mColorSchemeBox");
        QStringList names;
        for (int i = 0; i < box->count(); ++i)
            names << box->itemText(i);
        // Standard leads although Blue sorts before it; the user's skins follow the built-in ones.
        EXPECT_EQ(names, (QStringList{"Standard", "Blue", "Dark"}));
        EXPECT_EQ(box->currentIndex(), 0) << "an unknown scheme leaves the first entry";
        EXPECT_EQ(prefs().UIColorScheme, "nowhere.qss");
        box->setCurrentIndex(2);
        // A skin is stored by its full path, from which the second dialog has to find the entry
        // again.
        EXPECT_EQ(stored(&Prefs::UIColorScheme), skins + "/Dark.QSS");
    }
    PrefsWidget again;
    EXPECT_EQ(combo(again, "mColorSchemeBox")->currentText(), "Dark");
    QDir::setCurrent(previous);
}

TEST_F(PrefsWidgetTest, CheckNowStartsOneCheckAskedForByTheUser)
{
    const std::string defaults = testfiles::inHome("defaults.txt");
    testfiles::writeFile(defaults, "updateServer = updates.test\n");
    ASSERT_TRUE(Settings::load(defaults));
    // With automatic checks off, a request can come only from the button.
    prefs().CheckForUpdates = false;
    testsupport::FakeHTTPTransport fake;
    {
        // Declared before the dialog, which keeps a pointer to it, so that it is destroyed after
        // it. The fake transport outside the block outlives both.
        UpdateChecker checker;
        checker.init();
        PrefsWidget dialog(nullptr, &checker);
        QAbstractButton* now = button(dialog, "mCheckForUpdateButton");
        now->click();
        // The first click disables the button, and click() on a disabled button does nothing, so
        // one request is started.
        now->click();
        EXPECT_EQ(fake.started().size(), 1u);
        EXPECT_FALSE(now->isEnabled());
    }
    // The library's host and log callback are global, so they are cleared for the tests that
    // follow.
    tolvar::Update::setServerHost("");
    tolvar::Platform::setLogCallback(nullptr);
}

} // namespace
