// The keyboard tab of the preferences off screen: the tree of actions, capturing a
// combination with synthetic keys, and Reset then Revert.
#include "commands/Akt.h"
#include "commands/KeyAssignmentButton.h"
#include "commands/PrefsWidget.h"
#include "support/ModalAnswerer.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>

#include <optional>

namespace {

using namespace Akt;

// Drives a real PrefsWidget and compares three places that must agree on a binding: the
// process-wide shortcut table, the tree's second column and the user's key file. Child widgets are
// found by object name, and key events go straight to the capture button. The bindings outlive a
// dialog, so the fixture resets them around each test. Tests also call resetShortcutState
// themselves before a check, so that the next lookup has to come from the file.
QStringList childNames(const QTreeWidget& tree, QTreeWidgetItem* parent = nullptr)
{
    QStringList names;
    const int n = parent ? parent->childCount() : tree.topLevelItemCount();
    for (int i = 0; i < n; ++i)
        names << (parent ? parent->child(i) : tree.topLevelItem(i))->text(0);
    return names;
}

// A key pressed and released on the widget.
void typeKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // sendEvent delivers at once, so the events can live on the stack. Whatever the key sets off,
    // a modal question included, is over when typeKey returns.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);
}

QTreeWidget* keysTable(const QWidget& dialog) { return dialog.findChild<QTreeWidget*>("mKeysTable"); }
KeyAssignmentButton* keyButton(const QWidget& dialog) { return dialog.findChild<KeyAssignmentButton*>("mKeyButton"); }
// A button of the keyboard tab (the radial menu tab has one of the same name).
QPushButton* pushButton(const QWidget& dialog, const char* name)
{
    return dialog.findChild<QWidget*>("KeyEditorWidget")->findChild<QPushButton*>(name);
}

class KeyEditorTest : public ::testing::Test {
protected:
    // Drops only the bindings held in memory. The key file stays, which is why the capture cases
    // delete it themselves.
    void SetUp() override { resetShortcutState(); }
    void TearDown() override { resetShortcutState(); }

    // The dialog shown on the keyboard tab, capturing for the row of name.
    void capture(PrefsWidget& dialog, const QString& name)
    {
        dialog.show();
        dialog.setTab(2);
        QApplication::setActiveWindow(&dialog);
        QTreeWidget* tree = keysTable(dialog);
        const QList<QTreeWidgetItem*> rows = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        // Names must be unique in the whole tree, nested rows included, or rows[0] could be
        // another action's row.
        ASSERT_EQ(rows.size(), 1);
        tree->setCurrentItem(rows[0]);
        dialog.tableItemDubClicked(rows[0], 0);
        // isHidden looks at the button's own flag, not at its parents. A shown button is how these
        // tests tell that a key is awaited.
        ASSERT_FALSE(keyButton(dialog)->isHidden());
    }
};

TEST_F(KeyEditorTest, TheTreeListsTheFixedCategoriesFirstAndDropsEmptyOnes)
{
    PrefsWidget dialog;
    const QTreeWidget& tree = *keysTable(dialog);
    EXPECT_EQ(childNames(tree), (QStringList{"Tools", "File", "Edit", "View", "Layers", "Animation", "Select",
                                             "Zuravo Grid"}));
    const QStringList tools{"Brush",   "Color",  "Fill", "Shape", "Outline",
                            "Erase",   "Select", "Zoom", "Frame", "Transform"};
    EXPECT_EQ(childNames(tree, tree.topLevelItem(0)), tools);
    const QList<QTreeWidgetItem*> selectAll = tree.findItems("Select All", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(selectAll.size(), 1);
    EXPECT_EQ(selectAll[0]->text(1).toStdString(), platformShortcut("Ctrl+A"));
    EXPECT_TRUE(tree.findItems("Brush Size (Drag)", Qt::MatchExactly | Qt::MatchRecursive).isEmpty())
        << "an action whose key is fixed is not listed";
}

// Each case ends in one of three ways: the binding changes, it is kept and capturing ends, or it
// is kept and the button goes on waiting.
TEST_F(KeyEditorTest, CapturedKeysBindClearOrAreIgnored)
{
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // Empty when the key must raise no question at all.
        std::optional<QMessageBox::StandardButton> answer;
        const char* selectAll;  // its binding afterwards
        const char* selectNone; // the binding of the action that held Ctrl+D
        bool capturing;         // still waiting for a key
    };
    // Ctrl+D starts out on Select None. Answering Yes moves it, leaving Select None with an empty
    // binding. Answering No leaves Ctrl+A and Ctrl+D where they were and keeps waiting for another
    // key.
    const Case cases[] = {
        {"a letter", Qt::Key_K, Qt::NoModifier, {}, "K", "Ctrl+D", false},
        {"Delete clears", Qt::Key_Delete, Qt::NoModifier, {}, "", "Ctrl+D", false},
        {"Escape keeps", Qt::Key_Escape, Qt::NoModifier, {}, "Ctrl+A", "Ctrl+D", false},
        {"an arrow is ignored", Qt::Key_Up, Qt::NoModifier, {}, "Ctrl+A", "Ctrl+D", true},
        {"a conflict answered Yes", Qt::Key_D, Qt::ControlModifier, QMessageBox::Yes, "Ctrl+D", "", false},
        {"a conflict answered No", Qt::Key_D, Qt::ControlModifier, QMessageBox::No, "Ctrl+A", "Ctrl+D", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both steps are needed for a case to start from the defaults: with the file left in
        // place, the reset would bring back the binding the previous case saved.
        QFile::remove(QString::fromStdString(userShortcutsFile()));
        resetShortcutState();
        // Has to exist before the key is typed, since a conflict question blocks inside typeKey.
        // Cancel is a filler for the cases that expect no question; the count of texts below
        // catches one that appears anyway.
        testsupport::ModalAnswerer answerer(c.answer.value_or(QMessageBox::Cancel));
        PrefsWidget dialog;
        capture(dialog, "Select All");
        KeyAssignmentButton* button = keyButton(dialog);
        typeKey(button, c.key, c.modifiers);
        EXPECT_EQ(shortcutForAction(SelectAll), c.selectAll);
        EXPECT_EQ(shortcutForAction(SelectNone), c.selectNone);
        EXPECT_EQ(!button->isHidden(), c.capturing);
        EXPECT_EQ(answerer.texts().size(), c.answer ? 1 : 0);
        const QList<QTreeWidgetItem*> row =
            keysTable(dialog)->findItems("Select All", Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(row[0]->text(1).toStdString(), platformShortcut(c.selectAll));
        // What was accepted is in the key file.
        resetShortcutState();
        EXPECT_EQ(shortcutForAction(SelectAll), c.selectAll);
        dialog.hide();
    }
}

TEST_F(KeyEditorTest, ResetThenRevertGivesTheBindingsOfTheOpening)
{
    ASSERT_EQ(setShortcutForAction(SelectAll, "J", false), "");
    // Saved before the dialog is built, because Revert returns to the bindings found at opening. J
    // differs from the default Ctrl+A, so the two buttons give different results.
    ASSERT_TRUE(saveShortcuts(userShortcutsFile()));
    PrefsWidget dialog;
    testsupport::ModalAnswerer yes(QMessageBox::Yes);
    pushButton(dialog, "mResetButton")->click();
    EXPECT_EQ(shortcutForAction(SelectAll), "Ctrl+A");
    pushButton(dialog, "mRevertButton")->click();
    EXPECT_EQ(shortcutForAction(SelectAll), "J");
    // One question for Reset and one for Revert.
    EXPECT_EQ(yes.texts().size(), 2);
    // With the memory dropped, J can only come from the file, so Revert must have saved it over
    // what Reset left.
    resetShortcutState();
    EXPECT_EQ(shortcutForAction(SelectAll), "J") << "saved";

    testsupport::ModalAnswerer no(QMessageBox::No);
    pushButton(dialog, "mResetButton")->click();
    EXPECT_EQ(shortcutForAction(SelectAll), "J") << "No changes nothing";
}

} // namespace
