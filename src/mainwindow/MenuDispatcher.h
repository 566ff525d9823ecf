#pragma once
// The one slot behind the menu entries and the tool option buttons: it tells them
// apart by sender and runs the entry's command, a bound action-system action, a recent
// file, or a generated effect or blend entry, then redraws and refreshes.
#include <QPointer>

#include <array>
#include <functional>
#include <map>

class MenuBinding;
class MenuHost;
class QAbstractButton;
class QAction;
class QObject;
class RecentFilesMenu;

class MenuDispatcher {
public:
    // A command; false ends the dispatch at once, without the redraw and refresh.
    using Command = std::function<bool()>;

    MenuDispatcher(const MenuBinding& binding, const RecentFilesMenu& recent, MenuHost& host);

    // The entries run before the recent files (commands) and after the outline mode
    // (second entries); one entry per sender.
    void addCommand(const QObject* sender, Command command) { mCommands[sender] = std::move(command); }
    void addSecondEntry(const QObject* sender, Command command) { mSecond[sender] = std::move(command); }
    // The outline options' Normal, Erase, Fill and Fill Erase buttons, which every
    // dispatch reads while the outline tool is current.
    void setOutlineModeButtons(const std::array<QAbstractButton*, 4>& buttons);

    // Ignores everything while refreshing (the window is pushing values into controls).
    void dispatch(QObject* sender, bool refreshing);

private:
    bool runBoundByName(QObject& sender);
    void applyOutlineMode() const;
    // False when the entry ends the dispatch.
    bool runShaderEntry(const QAction& action);
    void finish(const char* reason);

    const MenuBinding& mBinding;
    const RecentFilesMenu& mRecent;
    MenuHost& mHost;
    std::map<const QObject*, Command> mCommands, mSecond;
    std::array<QPointer<QAbstractButton>, 4> mOutlineModes;
};

// A command that runs f and lets the dispatch go on.
template <typename F> MenuDispatcher::Command going(F f)
{
    return [f] {
        f();
        return true;
    };
}
