// The radial menu tab off screen: the action menu's groups, the ring styles, the
// clears, the presets (listing, Save As names, managing, loading) and the mapping
// from the editor's pixels to the menu.
#include "commands/Akt.h"
#include "commands/PrefsWidget.h"
#include "commands/RadialMenu.h"
#include "commands/RadialMenuEditor.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UserFolders.h"
#include "support/ModalAnswerer.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QAbstractButton>
#include <QListWidget>
#include <QMenu>

#include <memory>

namespace {

using testsupport::ModalAnswerer;

// Works the radial menu tab through its own menus and compares the live RadialMenu, the saved
// radialMenu.xml and the folder of user presets. The live menu has the colour ring at index 0 and
// the file leaves it out, so live ring n is ring n - 1 in the file. The fixture puts the files and
// the current directory in place before it builds the dialog, which loads from them. Triggering an
// entry runs its handler at once, so any dialog it opens needs a ModalAnswerer set up beforehand.
QStringList texts(const QMenu& menu)
{
    QStringList names;
    for (const QAction* a : menu.actions())
        if (!a->isSeparator())
            names << a->text();
    return names;
}

// The files in the user's presets folder.
QStringList presets()
{
    return QDir(QString::fromStdString(RadialMenuEditor::userPresetFolder())).entryList(QDir::Files);
}

// Gives the first match, or null. Once a user preset shares a built-in name, the text no longer
// tells them apart, and the test has to go by position.
QAction* entry(const QMenu& menu, const QString& text)
{
    for (QAction* a : menu.actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Three rings of four items: the colour ring and two action rings.
const char kThreeRings[] = "<RadialMenu><Ring><R1>110</R1><R2>150</R2><Split>45</Split><Split>135</Split>"
                           "<Split>225</Split><Split>315</Split><Action>ZoomIn</Action><Action>ZoomOut</Action>"
                           "<Action>Undo</Action><Action>Redo</Action></Ring>"
                           "<Ring><R1>150</R1><R2>190</R2><Split>90</Split><Split>270</Split>"
                           "<Action>Copy</Action><Action>Paste</Action></Ring></RadialMenu>";

class RadialMenuEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mPrevious = QDir::currentPath();
        // The built-in presets are read through paths relative to the source folder.
        ASSERT_TRUE(QDir::setCurrent(FAVELS_SOURCE_DIR));
        FavelApp& app = FavelApp::instance();
        app.mActiveOverlay = nullptr;
        // Drops the menu an earlier test left behind, so that the next one is loaded from the file
        // written below.
        app.mRadialMenu.reset();
        testfiles::writeFile(userMenu(), kThreeRings);
        // Must come before the dialog is built, or its preset menu would list presets saved by
        // earlier tests.
        QDir(QString::fromStdString(RadialMenuEditor::userPresetFolder())).removeRecursively();
        mDialog = std::make_unique<PrefsWidget>();
        mEditor = mDialog->findChild<RadialMenuEditor*>("mEditor");
        ASSERT_NE(mEditor, nullptr);
        // Borrowed, not owned. It is fetched after the reset above, which would have left an
        // earlier pointer dangling, and it is good until TearDown.
        mMenu = RadialMenu::instance();
        mMenu->setEditorPreviewMode(true);
    }
    void TearDown() override
    {
        // The dialog goes first, while the menu its editor works on still exists.
        mDialog.reset();
        FavelApp::instance().mActiveOverlay = nullptr;
        FavelApp::instance().mRadialMenu.reset();
        QDir::setCurrent(mPrevious);
    }

    static std::string userMenu() { return Loggin::logDirectory() + "radialMenu.xml"; }
    // The menu as radialMenu.xml holds it.
    static RadialMenuTemplate saved()
    {
        // Read anew on every call, so each check sees what is on disk at that moment.
        RadialMenuTemplate t;
        EXPECT_TRUE(t.readFile(userMenu()));
        return t;
    }
    QComboBox* styleBox() const { return mDialog->findChild<QComboBox*>("mStyleBox"); }
    void choose(const QString& text) { entry(*mEditor->actionMenu(), text)->trigger(); }
    // Runs an entry of a sub-menu of the action menu.
    void chooseIn(const QString& group, const QString& text)
    {
        entry(*entry(*mEditor->actionMenu(), group)->menu(), text)->trigger();
    }

    QString mPrevious;
    std::unique_ptr<PrefsWidget> mDialog;
    RadialMenuEditor* mEditor = nullptr;
    RadialMenu* mMenu = nullptr;
};

TEST_F(RadialMenuEditorTest, TheActionMenuGroupsTheActionsAllowedOnTheMenu)
{
    const QMenu& menu = *mEditor->actionMenu();
    // The order is not that of the keyboard tab: Select comes before View here, and after
    // Animation there.
    EXPECT_EQ(texts(menu), (QStringList{"None", "Tools", "File", "Edit", "Select", "View", "Layers", "Animation",
                                        "Zuravo Grid", "Clear Ring...", "Clear Menu..."}));
    EXPECT_EQ(texts(*entry(menu, "Tools")->menu()), (QStringList{"Brush", "Color", "Fill", "Shape", "Outline", "Erase",
                                                                 "Select", "Zoom", "Frame", "Transform"}));
}

TEST_F(RadialMenuEditorTest, AnActionChosenForTheSelectedItemIsSaved)
{
    // A selection is a ring and an item. Ring 2, item 1 is Paste in the fixture's menu, found in
    // the file as rings[1].actions[1].
    mMenu->mEditorSelection = QMath::IVec2(2, 1);
    chooseIn("Edit", "Undo");
    EXPECT_EQ(mMenu->getItem(2, 1)->mAction, Akt::Undo);
    EXPECT_EQ(saved().rings[1].actions[1], Akt::Undo);

    // With nothing selected the choice goes to the last selection, which stays unselected.
    mMenu->mLastEditorSelection = QMath::IVec2(1, 0);
    // A pair of -1 means that nothing is selected. The choice then lands on ring 1, item 0, which
    // held ZoomIn.
    mMenu->mEditorSelection = QMath::IVec2(-1, -1);
    choose("None");
    EXPECT_EQ(mMenu->getItem(1, 0)->mAction, Akt::None);
    EXPECT_EQ(mMenu->mEditorSelection, QMath::IVec2(-1, -1));
    EXPECT_EQ(saved().rings[0].actions[0], Akt::None);
}

TEST_F(RadialMenuEditorTest, TheStyleShowsRingsWithoutAddingAny)
{
    EXPECT_EQ(styleBox()->currentText(), "3-Ring");
    // The first style hides the outer ring but keeps it and its items, so a later style can show
    // it again.
    styleBox()->setCurrentIndex(0);
    EXPECT_FALSE(mMenu->mRings[2].mVisible);
    EXPECT_FALSE(saved().rings[1].visible);
    // Asks for the style at index 2 while the menu has just three rings. None is made up to fill
    // it, and the box falls back to the style that matches.
    styleBox()->setCurrentIndex(2);
    EXPECT_EQ(mMenu->mRings.size(), 3u);
    EXPECT_TRUE(mMenu->mRings[2].mVisible);
    EXPECT_EQ(styleBox()->currentText(), "3-Ring") << "three rings are what is shown";
}

TEST_F(RadialMenuEditorTest, ClearsAskFirstAndSaveWhatTheyCleared)
{
    {
        ModalAnswerer yes(QMessageBox::Yes);
        mMenu->mEditorSelection = QMath::IVec2(-1, -1);
        // Ring 0 is the colour ring, which cannot be cleared, so not even the question appears.
        mMenu->mLastEditorSelection = QMath::IVec2(0, 0);
        choose("Clear Ring...");
        EXPECT_EQ(yes.dialogsSeen(), 0) << "nothing on an action ring is selected";
        mMenu->mEditorSelection = QMath::IVec2(2, 0);
        choose("Clear Ring...");
        // Live ring 2 is the file's second ring, with two items. The check after it shows that the
        // other ring kept its actions.
        EXPECT_EQ(saved().rings[1].actions, (std::vector<int>{0, 0}));
        EXPECT_EQ(saved().rings[0].actions[0], Akt::ZoomIn);
    }
    {
        ModalAnswerer no(QMessageBox::No);
        choose("Clear Menu...");
        EXPECT_EQ(saved().rings[0].actions[0], Akt::ZoomIn) << "declined";
    }
    ModalAnswerer yes(QMessageBox::Yes);
    choose("Clear Menu...");
    EXPECT_EQ(saved().rings[0].actions, (std::vector<int>{0, 0, 0, 0}));
    // The ten items of the colour ring exist only in the live menu, so they are checked there.
    EXPECT_EQ(mMenu->mRings[0].mItems.size(), 10u) << "the colour ring stays";
}

TEST_F(RadialMenuEditorTest, PresetsListTheBuiltInOnesAndThoseSaved)
{
    const QStringList builtIn{"----Built-In Presets----", "Animation", "Default"};
    // With no user presets there is neither a Manage entry nor a header for saved ones.
    EXPECT_EQ(texts(*mEditor->presetMenu()), QStringList{"Save As Preset..."} + builtIn);

    // A single ring makes this Default distinguishable from the built-in one by its ring count.
    testfiles::writeFile(RadialMenuEditor::userPresetFolder() + "Default.xml",
                         "<RadialMenu><Ring><Split>10</Split></Ring></RadialMenu>");
    testfiles::writeFile(RadialMenuEditor::userPresetFolder() + "notes.txt", "");
    // The files were written behind the editor's back, so the menu has to be filled again.
    mEditor->populatePresetMenu();
    const QStringList withSaved = QStringList{"Save As Preset...", "Manage Saved Presets..."} + builtIn +
                                  QStringList{"-----Saved Presets-----", "Default"};
    EXPECT_EQ(texts(*mEditor->presetMenu()), withSaved);

    // The same name loads the built-in file above the saved header and the saved one below.
    RadialMenuTemplate builtInDefault;
    ASSERT_TRUE(builtInDefault.readFile("./Resources/RadialMenu/Default.xml"));
    ASSERT_NE(builtInDefault.rings.size(), 1u);
    const QList<QAction*> entries = mEditor->presetMenu()->actions();
    // Entries 0 to 3 are Save As, Manage, the built-in header and Animation, which makes 4 the
    // built-in Default.
    mEditor->doPreset(entries[4]);
    // One more than in the file, for the colour ring. The saved preset below gives 1 + 1 = 2 in
    // the same way.
    EXPECT_EQ(mMenu->mRings.size(), builtInDefault.rings.size() + 1);
    mEditor->doPreset(entries.back());
    EXPECT_EQ(mMenu->mRings.size(), 2u);
    EXPECT_EQ(saved().rings.size(), 1u) << "a loaded preset is saved as the menu";
}

TEST_F(RadialMenuEditorTest, SaveAsNamesTheFileAfterTheWholeTypedName)
{
    struct Case {
        const char* typed;
        const char* file; // null: nothing more saved
    };
    // Names with a dot keep it: "menu.v1" and "menu.v2" are two presets.
    const Case cases[] = {{"My Menu", "My Menu.xml"}, {"menu.v1", "menu.v1.xml"}, {"menu.v2", "menu.v2.xml"},
                          {"a/b", nullptr},          {"a\\b", nullptr},          {"..", nullptr}};
    // Files pile up over the cases: 1, 2, then 3 after "menu.v2". The refused names must leave it
    // at 3.
    int count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ModalAnswerer answer(QMessageBox::Ok);
        answer.setText(c.typed);
        entry(*mEditor->presetMenu(), "Save As Preset...")->trigger();
        const QStringList files = presets();
        count += c.file ? 1 : 0;
        EXPECT_EQ(files.size(), count);
        if (c.file) {
            EXPECT_TRUE(files.contains(c.file));
        }
    }
    // Only the final ".xml" is taken off for display. Cutting at the first dot would show both
    // versions as "menu".
    EXPECT_TRUE(texts(*mEditor->presetMenu()).contains("menu.v2"));
}

TEST_F(RadialMenuEditorTest, SaveAsAsksBeforeReplacingAPreset)
{
    const std::string path = RadialMenuEditor::userPresetFolder() + "Mine.xml";
    // Not a menu at all, just a marker that any overwrite destroys.
    testfiles::writeFile(path, "old");
    // No comes first because it leaves the file as it was, so the Yes pass starts from the same
    // state.
    for (auto [answer, kept] : {std::pair{QMessageBox::No, true}, std::pair{QMessageBox::Yes, false}}) {
        ModalAnswerer answerer(QMessageBox::Ok);
        answerer.setText("Mine");
        QStringList asked;
        // A structured binding cannot be captured directly in C++17, so answer is copied into the
        // lambda under its own name.
        answerer.setInspector([&, answer = answer](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            // The inspector also sees the name dialog, which must pass through untouched; only the
            // replace question is answered here.
            if (box && box->text().contains("already exists")) {
                asked << box->text();
                box->button(answer)->click();
            }
        });
        entry(*mEditor->presetMenu(), "Save As Preset...")->trigger();
        EXPECT_EQ(testfiles::readFile(path) == "old", kept);
        EXPECT_EQ(asked.size(), 1);
    }
}

TEST_F(RadialMenuEditorTest, ManagingRemovesThePresetsTakenOffTheList)
{
    for (const char* name : {"One.xml", "Two.xml"})
        testfiles::writeFile(RadialMenuEditor::userPresetFolder() + name, kThreeRings);
    mEditor->populatePresetMenu();
    ModalAnswerer ok(QMessageBox::Ok);
    ok.setInspector([](QDialog& dialog) {
        QListWidget* list = dialog.findChild<QListWidget*>("mItemList");
        ASSERT_NE(list, nullptr);
        // takeItem hands the item to the caller, so it has to be deleted here. Row 0 is One, which
        // leaves Two.
        delete list->takeItem(0);
    });
    entry(*mEditor->presetMenu(), "Manage Saved Presets...")->trigger();
    EXPECT_EQ(presets(), QStringList{"Two.xml"});
    EXPECT_EQ(texts(*mEditor->presetMenu()).back(), "Two");
}

TEST_F(RadialMenuEditorTest, TheWidgetCentreIsTheMenuCentre)
{
    // Gives the hidden outer ring the same radius as the ring inside it, so the largest radius is
    // 150.
    mMenu->mRings[2].mR2 = 150;
    mMenu->mRings[2].mVisible = false;
    ASSERT_EQ(mMenu->getMaxRadius(), 150);
    // 312 is twice the radius of 150 plus a margin of 6 on each side, which makes the scale
    // exactly 1.
    mEditor->resize(312, 312);
    EXPECT_FLOAT_EQ(mEditor->getTransform()[0], 1.0f);
    // x is 156 - 6 = 150. The menu's y runs upwards, so y is 312 - 156 - 6 = 150. For the corner
    // below, 6 - 6 and 312 - 306 - 6 both give 0.
    EXPECT_EQ(mEditor->toMenu(QPoint(156, 156)), QMath::Vec3(150, 150, 0));
    EXPECT_EQ(mEditor->toMenu(QPoint(6, 306)), QMath::Vec3(0, 0, 0)) << "the bottom left margin";
}

} // namespace
