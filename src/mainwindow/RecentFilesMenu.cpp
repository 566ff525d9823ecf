/*
 * Creates a fixed set of hidden entries once, then only retitles, shows or hides them, so entry i
 * stays tied to preference slot i. The tooltip carries the path from refresh() to pathFor(), so
 * changing a tooltip changes which file opens.
 */
#include "mainwindow/RecentFilesMenu.h"

#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UtilFiles.h"

#include <QAction>
#include <QMenu>

// refresh() indexes the preference list up to kCount, so both sizes must change together.
static_assert(RecentFilesMenu::kCount == Prefs::kRecentFileCount);

RecentFilesMenu::RecentFilesMenu(QMenu& menu, QAction& clear, QObject& parent)
{
    menu.clear();
    for (QAction*& entry : mEntries) {
        entry = new QAction(&parent);
        entry->setVisible(false);
        menu.addAction(entry);
    }
    menu.addSeparator();
    menu.addAction(&clear);
}

QString RecentFilesMenu::titleFor(const std::string& path)
{
    // A backslash counts only when there is no "/": "C:\art\a.fvd" gives "a.fvd", but
    // "C:/art\a.fvd" gives "art\a.fvd".
    size_t cut = path.rfind('/');
    if (cut == std::string::npos)
        cut = path.rfind('\\');
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    return QString::fromUtf8(name.c_str());
}

void RecentFilesMenu::refresh()
{
    Loggin::instance()(LOG_ECHO, "updating recent files menu\n");
    const auto& recent = Prefs::instance().RecentFiles;
    for (int i = 0; i < kCount; ++i) {
        const std::string& path = recent[size_t(i)];
        QAction* entry = mEntries[i];
        if (path.empty()) {
            entry->setVisible(false);
            continue;
        }
        entry->setText(titleFor(path));
        entry->setVisible(Util::fileExists(path));
        entry->setToolTip(QString::fromUtf8(path.c_str()));
    }
}

std::string RecentFilesMenu::pathFor(const QObject* sender) const
{
    // Only pointers are compared, so any object, or null, may be passed.
    for (QAction* entry : mEntries)
        if (entry == sender)
            return entry->toolTip().toUtf8().toStdString();
    return {};
}
