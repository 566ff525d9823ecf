/*
 * Refills a menu from script folders on disk. Each entry carries its own title and path, so a
 * handler can tell from the QAction alone which script was chosen.
 */
#include "mainwindow/ScriptMenu.h"

#include "foundation/UtilFiles.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace {

const QString kSuffix = ".fvs";

} // namespace

void fillScriptMenu(QMenu& menu, const std::vector<ScriptFolder>& folders,
                    const std::function<void(QAction&)>& connect)
{
    // The menu deletes the entries it owns, which are all the earlier fill's.
    menu.clear();
    for (const ScriptFolder& folder : folders) {
        const std::vector<std::string> names = Util::listDir(folder.path, false);
        if (folder.user && !names.empty())
            menu.addAction("----User Scripts----")->setEnabled(false);
        for (const std::string& name : names) {
            const QString file = Util::toQPath(name);
            const QString path = Util::toQPath(folder.path + name);
            // The isFile() check drops a folder that happens to be named like a script.
            if (!file.endsWith(kSuffix, Qt::CaseInsensitive) || !QFileInfo(path).isFile())
                continue;
            // Cuts by length, so "Sketch.FVS" becomes "Sketch" too.
            const QString title = file.chopped(kSuffix.size());
            QAction* entry = menu.addAction(title);
            entry->setObjectName(title);
            entry->setWhatsThis(path);
            // Called last, so connect sees the entry's name and path already set.
            connect(*entry);
        }
    }
}
