// STAND-IN: for the document reader and writer (the file header, the display-mode
// states and the tagged blocks of layers, cels, frames, palette and textures, the
// backups and the recent files); it writes and reads only the 1024-byte document
// settings block, so that the autosave, its cadence and its removal work.
#include "document/Favels.h"

#include "files/UndoField.h"
#include "foundation/Loggin.h"
#include "foundation/UtilFiles.h"

#include <QFile>
#include <QSaveFile>

#include <array>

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
    std::array<unsigned char, DocData::kBlockBytes> block{};
    mDocData.writeBlock(block.data());
    QSaveFile file(Util::toQPath(target));
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.write(reinterpret_cast<const char*>(block.data()), qint64(block.size())) ==
                             qint64(block.size()) &&
                         file.commit();
    if (!written) {
        Loggin::instance()(LOG_WARN, "Couldn't save %s\n", target.c_str());
        return false;
    }
    if (!path.empty())
        mNeedsSave = false;
    return true;
}

bool FavelApp::read(std::string path, bool)
{
    QFile file(Util::toQPath(path.empty() ? getAutosaveName() : path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(DocData::kBlockBytes + 1);
    if (bytes.size() != DocData::kBlockBytes)
        return false;
    DocData loaded;
    loaded.readBlock(reinterpret_cast<const unsigned char*>(bytes.constData()));
    newFile();
    mDocData.updateTo(loaded);
    canvasSizeChanged();
    return true;
}
