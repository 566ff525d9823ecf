// STAND-IN: for saving (the autosave file first, then the copy to the chosen path,
// the rotating backups and their previews, the recent files); it writes the
// document straight to its target, so that the autosave, its cadence and its
// removal work.
#include "document/Favels.h"

#include "files/UndoField.h"
#include "foundation/Loggin.h"
#include "foundation/UtilBinary.h"
#include "foundation/UtilFiles.h"

#include <QSaveFile>

std::string FavelApp::getAutosaveName() { return Loggin::logDirectory() + "Favels.autosave"; }

bool FavelApp::save(std::string path)
{
    if (path.empty() && getCurrentUndoField() && !getCurrentUndoField()->finished) {
        Loggin::instance()(LOG_WARN, "Not autosaving while an undo state is open\n");
        return false;
    }
    mTick.timeSinceAutosave = 0.0f;
    mAutosavePending = false;
    const std::string target = path.empty() ? getAutosaveName() : path;
    Util::ByteWriter bytes;
    QSaveFile file(Util::toQPath(target));
    const bool written = writeDocument(bytes) && file.open(QIODevice::WriteOnly) &&
                         file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) &&
                         file.commit();
    if (!written) {
        Loggin::instance()(LOG_WARN, "Couldn't save %s\n", target.c_str());
        return false;
    }
    if (!path.empty())
        mNeedsSave = false;
    return true;
}
