// The keyboard tab of the preferences: the tree of actions whose keys may change,
// grouped by category, and its buttons. Bindings are written to the key file at
// every accepted change; lastKeys.xml holds those of the dialog's opening.
#include "commands/PrefsWidget.h"

#include "commands/Akt.h"
#include "commands/CategoryPath.h"
#include "commands/KeyAssignmentButton.h"
#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"

#include "ui_KeyEditorWidget.h"

#include <cstdio>

namespace {

// The key of an action's row: category and GUI name joined by a bar. buildKeyList files rows under
// it and refreshShortcutList searches by it, so both must build it here.
std::string actionPath(Akt::Action a) { return Akt::categoryForAction(a) + "|" + Akt::GUINameForAction(a); }

std::string keyText(Akt::Action a) { return Akt::platformShortcut(Akt::shortcutForAction(a)); }

std::string lastKeysFile() { return Loggin::logDirectory() + "lastKeys.xml"; }

} // namespace

// The same callback serves for groups and for leaves, so both become plain rows with their text in
// column 0. A null parent makes a top-level row of the tree.
QTreeWidgetItem* PrefsWidget::addKeyRow(const std::string& path)
{
    QTreeWidget* tree = mKeysUI->mKeysTable;
    auto makeRow = [tree](QTreeWidgetItem* parent, const std::string& text) {
        auto* row = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        row->setText(0, QString::fromStdString(text));
        return row;
    };
    QTreeWidgetItem* row = parseCategoryRecur(path, static_cast<QTreeWidgetItem*>(nullptr), mKeyRows, makeRow, makeRow);
    if (row)
        mKeyRows[path] = row;
    return row;
}

void PrefsWidget::buildKeyList()
{
    Ui_KeyEditorWidget& k = *mKeysUI;
    k.mKeysTable->setColumnWidth(0, 290);
    k.mKeysTable->setColumnWidth(1, 65);
    k.mKeyButton->mPrefsWidget = this;
    k.mKeyButton->hide();
    k.mKeysTable->clear();
    // clear() has just deleted the rows, so the map of pointers to them must be emptied with it.
    mKeyRows.clear();
    // The categories are laid down before the actions, so the top level follows this list and not
    // the order of the action ids. Those that stay without children are removed at the end.
    for (const char* category : {"Tools|", "File|", "Edit|", "View|", "Layers|", "Animation|"})
        addKeyRow(category);
    for (int id = 0; id < Akt::kActionCount; ++id) {
        const Akt::Action a = Akt::Action(id);
        if (!Akt::canCustomizeKey(a) || Akt::categoryForAction(a).empty())
            continue;
        if (QTreeWidgetItem* row = addKeyRow(actionPath(a))) {
            // Column 0 must hold the exact GUI name: a click turns this text back into an action
            // through actionFromGUIName.
            row->setText(0, QString::fromStdString(Akt::GUINameForAction(a)));
            row->setText(1, QString::fromStdString(keyText(a)));
        }
    }
    // The index moves on only when a row stays, because a removal shifts the next row into its
    // place: with File childless at 1, Edit becomes row 1 and is tested next. takeTopLevelItem
    // hands the row over, so it is deleted here.
    for (int i = 0; i < k.mKeysTable->topLevelItemCount();) {
        if (k.mKeysTable->topLevelItem(i)->childCount() == 0)
            delete k.mKeysTable->takeTopLevelItem(i);
        else
            ++i;
    }
}

// Rewrites column 1 in place, so the rows, the selection and the open groups survive a change of
// bindings.
void PrefsWidget::refreshShortcutList()
{
    std::printf("Got refresh from the kbutton\n");
    for (int id = 0; id < Akt::kActionCount; ++id) {
        const Akt::Action a = Akt::Action(id);
        if (!Akt::canCustomizeKey(a))
            continue;
        // The lookup can miss: buildKeyList makes no row for an action without a category, and
        // that case isn't filtered above.
        const auto row = mKeyRows.find(actionPath(a));
        if (row != mKeyRows.end())
            row->second->setText(1, QString::fromStdString(keyText(a)));
    }
}

void PrefsWidget::tableItemClicked(QTreeWidgetItem* item, int)
{
    QTreeWidgetItem* current = mKeysUI->mKeysTable->currentItem();
    if (!item || !current)
        return;
    std::printf("table item clicked:  %s\n", current->text(0).toUtf8().constData());
    // The capture button takes its action from the clicked row, while the help text reads the
    // tree's current row.
    mKeysUI->mKeyButton->mAction = Akt::actionFromGUIName(item->text(0).toStdString());
    updateKeyHelpText();
}

void PrefsWidget::tableItemDubClicked(QTreeWidgetItem* item, int column)
{
    QTreeWidgetItem* current = mKeysUI->mKeysTable->currentItem();
    if (!item || !current)
        return;
    std::printf("table item dub clicked:  %s\n", current->text(0).toUtf8().constData());
    // Runs first because it sets the button's mAction, which the test below reads. For an action
    // whose key is fixed, the button's visibility doesn't change.
    tableItemClicked(item, column);
    KeyAssignmentButton* capture = mKeysUI->mKeyButton;
    if (Akt::canCustomizeKey(Akt::Action(capture->mAction))) {
        capture->show();
        capture->setFocus(Qt::OtherFocusReason);
    }
}

// An action without a description blanks the help text, so that of the previous row doesn't
// linger. QString::asprintf reads %s as UTF-8, the encoding toStdString produces.
void PrefsWidget::updateKeyHelpText()
{
    QTreeWidgetItem* current = mKeysUI->mKeysTable->currentItem();
    if (!current)
        return;
    const std::string name = current->text(0).toStdString();
    const std::string description = Akt::descriptionForAction(Akt::actionFromGUIName(name));
    mKeysUI->mHelpText->setText(description.empty() ? QString()
                                                    : QString::asprintf("<b>%s:  </b>%s", name.c_str(),
                                                                        description.c_str()));
}

// True means the sender was one of the three buttons handled here, even when the user declined the
// question; false leaves the event to the caller.
bool PrefsWidget::keyButton(QObject* from)
{
    Ui_KeyEditorWidget& k = *mKeysUI;
    if (from == k.mResetButton) {
        if (Util::showAlert("Are you sure you want to reset your keyboard configuration to factory default?", true,
                            true)) {
            // saveShortcuts is given just a path, so the defaults must be in effect before it
            // writes the file. The table is refreshed last, from the new bindings.
            Akt::loadDefaultShortcuts();
            Akt::saveShortcuts(Akt::userShortcutsFile());
            refreshShortcutList();
        }
        return true;
    }
    if (from == k.mRevertButton) {
        if (Util::showAlert("Revert to previously saved keyboard configuration?", true, true)) {
            // The older bindings are also written over the user's key file, so that file and
            // memory agree. lastKeys.xml isn't written here, and a second revert gives the same
            // result.
            Akt::loadShortcuts(lastKeysFile());
            Akt::saveShortcuts(Akt::userShortcutsFile());
            refreshShortcutList();
        }
        return true;
    }
    if (from == k.mKeyButton) {
        std::printf("Clicked assign button\n");
        k.mKeyButton->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}
