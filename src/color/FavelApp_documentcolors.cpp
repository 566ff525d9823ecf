// The colours the document uses, for the colour panels and the info panel.
#include "document/Favels.h"

#include <map>

// Has to follow changes to layers, cells or the current frame, since the cached document queries
// below don't compare their inputs.
void FavelApp::markDocumentColorsStale()
{
    mDocumentColors.markStale();
}

// Reads the layer's list afresh at each call, without that cache; the keys come out ascending, and
// without a layer or a list the result is empty.
std::vector<unsigned int> FavelApp::getColorsInCurrentLayer()
{
    Layer* layer = currentLayerOrRoot();
    const std::map<uint32_t, int32_t>* list = layer ? layer->getColorList(mDocument.mCurrentFrame) : nullptr;
    std::vector<unsigned int> keys;
    if (list) {
        keys.reserve(list->size());
        for (const auto& entry : *list)
            keys.push_back(entry.first);
    }
    return keys;
}

std::vector<unsigned int> FavelApp::getColorsInDocument()
{
    return mDocumentColors.colors(mDocument.mLayers, mDocument.mCurrentFrame);
}

int FavelApp::getDocumentColorCount()
{
    return mDocumentColors.count(mDocument.mLayers, mDocument.mCurrentFrame);
}
