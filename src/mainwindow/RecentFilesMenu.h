#pragma once
// The Open Recent menu: one entry per recent-file slot of the preferences, each
// titled with the file name and holding the whole path as its tooltip.
#include <array>
#include <string>

class QAction;
class QMenu;
class QObject;
class QString;

class RecentFilesMenu {
public:
    static constexpr int kCount = 10;

    // Empties menu (the form's Clear entry too), then adds the ten entries, owned by
    // parent, a separator and clear.
    RecentFilesMenu(QMenu& menu, QAction& clear, QObject& parent);

    // Shows slot i's entry exactly when the slot names a file that exists.
    void refresh();
    // The path that sender's entry opens; empty when sender is no entry.
    std::string pathFor(const QObject* sender) const;
    QAction* entry(int i) const { return mEntries[i]; }

    // What a path is titled: the part after the last "/", else after the last "\",
    // else the whole path.
    static QString titleFor(const std::string& path);

private:
    std::array<QAction*, kCount> mEntries{};
};
