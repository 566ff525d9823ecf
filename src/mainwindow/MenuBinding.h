#pragma once
// Menu actions tied to the action system: an action whose "AktAction" property names
// an action-system action is bound to it and shows the user's key for it; any other
// menu shortcut is reserved, so that the key editor refuses it.
#include "commands/Akt.h"

#include <map>
#include <string>

class QAction;
class QObject;
class Ui_MainWindow;

class MenuBinding {
public:
    // Binds action by its property, or reserves its shortcut when it has none. An
    // unknown name binds nothing; the dispatcher reports it when the entry is chosen.
    void bind(QAction& action);
    void reserve(const std::string& key, const std::string& menuText) { mReserved[key] = menuText; }

    // The action-system action sender is bound to; None when it is not bound.
    Akt::Action boundAction(const QObject* sender) const;
    bool isOnMenu(Akt::Action action) const;
    const std::map<std::string, std::string>& reserved() const { return mReserved; }
    const std::map<QAction*, Akt::Action>& bound() const { return mBound; }

    // Puts the user's keys on the bound actions and the form's tool buttons and
    // rewrites the tool buttons' tooltips; refreshing is raised meanwhile, so that the
    // dispatcher ignores what the changes emit.
    void updateShortcuts(Ui_MainWindow& ui, bool& refreshing) const;

private:
    std::map<QAction*, Akt::Action> mBound;
    std::map<std::string, std::string> mReserved;
};
