// STAND-IN: for the document reader and writer (the file header, the display-mode
// states and the tagged blocks of layers, cels, frames, palette and textures); it
// writes and reads only the 1024-byte document settings block.
#include "document/Favels.h"

#include "foundation/UtilBinary.h"
#include "foundation/UtilFiles.h"

#include <QFile>

bool FavelApp::writeDocument(Util::ByteWriter& out)
{
    mDocData.writeBlock(reinterpret_cast<unsigned char*>(out.grow(DocData::kBlockBytes)));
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
