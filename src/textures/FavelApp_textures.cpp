// The texture store the document owns, and what removing a slot does to the cells.
#include "document/Favels.h"

#include "document/FavelGrid.h"
#include "files/UndoField.h"
#include "files/UndoScopes.h"
#include "textures/AppTextureHost.h"

Texturer& FavelApp::getTexturer()
{
    if (!mTexturer)
        makeTexturer();
    return *mTexturer;
}

void FavelApp::makeTexturer()
{
    mTextureHost = std::make_unique<AppTextureHost>(*this);
    mTexturer = std::make_unique<Texturer>(*mTextureHost);
}

void FavelApp::renumberTextureIds(int removed)
{
    const int layer = mDocument.mCurrentLayer;
    const int frame = mDocument.mCurrentFrame;
    selectNone(false);
    // An instance shows its source's grid, which its source renumbers.
    for (Cel* cel : mDocument.mCels) {
        if (cel->mType != Cel::FavelCel || !cel->favels())
            continue;
        setCel(cel->mProperties.layer, cel->mProperties.firstFrame);
        UndoRecordScope scope(*this, UndoField::Stroke, "Delete Texture");
        FavelGrid& grid = *cel->favels();
        grid.forEach(0, grid.width(), 0, grid.height(), [&](int x, int y, const Favel& cell) {
            if (cell.texID >= removed)
                grid.at(x + int64_t(y) * grid.width()).texID = cell.texID == removed ? 0 : cell.texID - 1;
        });
    }
    setLayer(layer);
    setFrame(frame);
}
