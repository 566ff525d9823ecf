// The binding rules and the key file in the test's home.
#include "ActionFixture.h"
#include "support/ModalAnswerer.h"
#include "support/TestFiles.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace Akt;

// The inherited SetUp drops the bindings, and the next lookup reads this file by itself. Tests can
// therefore write the file first and look up a key without a call to loadShortcuts().
class KeyBindingRules : public ActionFixture {
protected:
    static std::string file() { return userShortcutsFile(); }
};

TEST_F(KeyBindingRules, NewBindingsFollowTheRules)
{
    struct Case {
        const char* what;
        Action a;
        const char* key;
        const char* refusal;
    };
    mWindow.reserved = {{"Ctrl+N", "New"}};
    // A plus sign alone does not make a modifier: "Keypad+0" and "+" pass for hold actions, while
    // "Shift+Space" does not. The lower-case "e" still collides with the default "E" of Erase.
    const Case cases[] = {
        {"a hold action takes no modifier", TempPan, "Shift+Space", "Hold-down actions can't have modifiers in their shortcut"},
        {"the keypad is no modifier", TempPan, "Keypad+0", ""},
        {"the plus key is no modifier", QuickErase, "+", ""},
        {"a key with a modifier suits other actions", Akt::Brush, "Shift+Y", ""},
        {"a reserved menu key", Akt::Brush, "Ctrl+N", "Ctrl+N is reserved for: New and can't be used."},
        {"a key in use", Akt::Brush, "e", "e is already in use by: Erase"},
        {"clearing always works", Erase, "", ""},
    };
    // Keys are shown as they are stored, so that key files travel between systems.
    EXPECT_EQ(platformShortcut("Meta+Ctrl+X"), "Meta+Ctrl+X");
    for (const Case& c : cases) {
        // Each case starts from fresh bindings, so a key set or cleared by one cannot change
        // whether the next finds a conflict.
        resetShortcutState();
        EXPECT_EQ(setShortcutForAction(c.a, c.key, false), c.refusal) << c.what;
        // A refusal must leave the default in place; an empty refusal means that the key was
        // stored just as it was given.
        EXPECT_EQ(shortcutForAction(c.a), *c.refusal ? defaultShortcutForAction(c.a) : std::string(c.key)) << c.what;
    }
}

TEST_F(KeyBindingRules, AConflictAnsweredYesMovesTheKeyAndNoKeepsIt)
{
    struct Case {
        QMessageBox::StandardButton answer;
        const char* refusal;
        const char* brush;
        const char* erase;
    };
    const Case cases[] = {{QMessageBox::Yes, "", "E", ""}, {QMessageBox::No, "E is already in use by: Erase", "B", "E"}};
    for (const Case& c : cases) {
        resetShortcutState();
        // Made anew for each answer, so that the count of one message below covers this case only.
        testsupport::ModalAnswerer answerer(c.answer);
        // The last argument decides whether a conflict is put to the user; with false, as in the
        // test above, it is refused straight away. Yes moves E to Brush and leaves Erase with no
        // key, No returns the refusal and changes neither.
        EXPECT_EQ(setShortcutForAction(Akt::Brush, "E", true), c.refusal);
        EXPECT_EQ(shortcutForAction(Akt::Brush), c.brush);
        EXPECT_EQ(shortcutForAction(Erase), c.erase);
        ASSERT_EQ(answerer.texts().size(), 1u);
        EXPECT_TRUE(answerer.texts()[0].contains(
            "E is already in use by: Erase.  Would you like to clear the shortcut for Erase and assign it to Brush?"));
    }
}

TEST_F(KeyBindingRules, AFileOfLowerCaseNamesBindsAndSkipsWhatItMayNot)
{
    testfiles::writeFile(file(), "<customkeys><brushsizeup>Alt+B</brushsizeup><Undo>Ctrl+U</Undo>"
                                 "<NoSuchAction>K</NoSuchAction><Erase/></customkeys>");
    EXPECT_EQ(shortcutForAction(BrushSizeUp), "Alt+B");
    // The file asks for Ctrl+U, but the entry is passed over and the default stays. The entries
    // around it still load.
    EXPECT_EQ(shortcutForAction(Undo), "Ctrl+Z");
    // An empty element is a cleared binding.
    EXPECT_EQ(shortcutForAction(Erase), "");
    EXPECT_EQ(actionFromShortcut("E"), None);
    EXPECT_EQ(actionFromShortcut("alt+b"), BrushSizeUp);
}

TEST_F(KeyBindingRules, FilesThatAreNoKeyFileChangeNothing)
{
    // An empty file, a wrong root element, and a root that is never closed.
    const char* const files[] = {"", "<Keys><Brush>Y</Brush></Keys>", "<CustomKeys><Brush>Y</Brush>"};
    for (const char* text : files) {
        // "U" is neither the default "B" nor the "Y" in the files, so both a fall back to the
        // defaults and a partly applied file would be noticed.
        _setShortcutForAction(Akt::Brush, "U");
        testfiles::writeFile(file(), text);
        EXPECT_FALSE(loadShortcuts(file())) << text;
        EXPECT_EQ(shortcutForAction(Akt::Brush), "U") << text;
    }
    EXPECT_FALSE(loadShortcuts(file() + ".missing"));
}

// Only bindings that differ from the defaults are written, so with none changed the root stays
// empty.
TEST_F(KeyBindingRules, DefaultsSaveAsTheBareRoot)
{
    loadDefaultShortcuts();
    ASSERT_TRUE(saveShortcuts(file()));
    EXPECT_EQ(testfiles::readFile(file()), "<CustomKeys />\n");
}

TEST_F(KeyBindingRules, AClearedAndAMovedBindingSurviveAReload)
{
    testsupport::ModalAnswerer answerer(QMessageBox::Yes);
    EXPECT_EQ(setShortcutForAction(Akt::Brush, "", false), "");
    // Line takes E from Erase here, so Erase is saved with an empty element although it was never
    // set directly. Without that element a reload would give it its default E again, next to Line.
    EXPECT_EQ(setShortcutForAction(Line, "E", true), "");
    ASSERT_TRUE(saveShortcuts(file()));
    EXPECT_EQ(testfiles::readFile(file()), "<CustomKeys>\n    <Brush></Brush>\n    <Line>E</Line>\n    <Erase></Erase>\n</CustomKeys>\n");

    // Forgets the bindings in memory, so the lookups below can only be answered from the saved
    // file.
    resetShortcutState();
    EXPECT_EQ(shortcutForAction(Akt::Brush), "");
    EXPECT_EQ(shortcutForAction(Erase), "");
    EXPECT_EQ(actionFromShortcut("E"), Line);
    EXPECT_EQ(actionFromShortcut("B"), None);
}

TEST_F(KeyBindingRules, AFailedSaveSaysSoAndKeepsTheOldFile)
{
    struct Case {
        const char* what;
        const char* folderMode; // "locked": a read-only folder; "file": a file where the folder should be
    };
    const Case cases[] = {{"a read-only folder", "locked"}, {"a file in the folder's place", "file"}};
    // With a changed key a save has something to write. With the defaults alone it would produce
    // the same bare root as the old file, and an overwritten file would look untouched.
    setShortcutForAction(Akt::Brush, "Y", false);
    for (const Case& c : cases) {
        const std::string folder = testfiles::inHome(c.folderMode);
        const std::string path = folder + "/keys.xml";
        if (std::string(c.folderMode) == "file") {
            // With a plain file where the folder should be, the path cannot be opened by any user,
            // so this case needs no check for the superuser.
            testfiles::writeFile(folder, "not a folder");
            EXPECT_FALSE(saveShortcuts(path)) << c.what;
            EXPECT_EQ(testfiles::readFile(folder), "not a folder");
            continue;
        }
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        testfiles::writeFile(path, "<CustomKeys />\n");
        // Write permission is taken away only after the old file is in place. Reading and entering
        // the folder stay allowed, so its content can still be compared.
        ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
        // The superuser writes into read-only folders.
        if (access(folder.c_str(), W_OK) != 0) {
            EXPECT_FALSE(saveShortcuts(path)) << c.what;
            EXPECT_EQ(testfiles::readFile(path), "<CustomKeys />\n");
        }
        // Gives the write permission back, without which the folder's content could not be removed
        // later.
        chmod(folder.c_str(), 0755);
    }
}

} // namespace
