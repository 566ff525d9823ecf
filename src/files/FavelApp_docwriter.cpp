// The open document gathered for the document writer (src/files/DocumentWriter.cpp):
// its tables and settings lent as they are, and the display modes' states, the
// textures, the palette and the script log as the bytes of their blocks.
#include "document/Favels.h"

#include "color/Palette.h"
#include "files/DocumentFile.h"
#include "foundation/Prefs.h"
#include "foundation/UtilBinary.h"
#include "foundation/UtilDesktop.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilVersion.h"
#include "geometry/FavelDrawer.h"
#include "textures/Texturer.h"

// Collects one snapshot of the open document and hands it to the format writer, either into memory
// or into a replacement file. Both writeDocument overloads gather afresh, then pass on the
// compression preference and return the writer's result. The snapshot holds pointers into the live
// document, so nothing may change it until the write returns.
DocumentFile::DocumentSave FavelApp::gatherDocument()
{
    DocumentFile::DocumentSave save;
    save.origin = getCombinedCel()->cellAt(QMath::IVec2(mDocument.mDocData.x0, mDocument.mDocData.y0)).hdata();
    save.settings = &mDocument.mDocData;
    for (size_t i = 0; i < mDrawers.size(); ++i) {
        Util::ByteWriter state;
        mDrawers[i]->saveState(state);
        // The name is stored with the state, and the flag marks the current mode: with
        // mCurrentDrawerIndex 2, the third entry alone gets true.
        save.modes.push_back({mDrawers[i]->getName(), int(i) == mCurrentDrawerIndex, state.take()});
    }
    save.canvasImage = hasCanvasImage();
    save.exportSettings = &mExport.settings;
    // Read at gather time, so a cel that FloatingMerge has swapped into the table is the one
    // written.
    save.cels = mDocument.mCels;
    save.root = getLayer(-1);
    for (int l = 0; l < getLayerCount(); ++l)
        save.layers.push_back(getLayer(l));
    // Bounded by mFrameCount, not by the size of mFrames.
    for (int f = 0; f < mDocument.mFrameCount; ++f)
        save.frames.push_back(&mDocument.mFrames[size_t(f)]);
    save.textureBlock = getTexturer().createSaveData();
    Texturer::chargeBlock(save.textureBlock.data, unsigned(save.textureBlock.size), save.charge);
    save.paletteBlock = getPalette().createSaveData();
    save.speedPaint = mScripting.log();
    save.writerVersion = Util::getVersionCombined();
    save.writerVersionText = Util::getVersionString() + " " + Util::getOSDescription();
    return save;
}

Util::Result FavelApp::writeDocument(Util::ByteWriter& out)
{
    DocumentFile::DocumentSave save = gatherDocument();
    return DocumentFile::write(save, Prefs::instance().CompressSaves, out);
}

Util::Result FavelApp::writeDocument(Util::FileReplacement& file)
{
    DocumentFile::DocumentSave save = gatherDocument();
    Util::ByteWriter out;
    // The local buffer dies here; the caller must still commit the file.
    return DocumentFile::write(save, Prefs::instance().CompressSaves, out, &file);
}
