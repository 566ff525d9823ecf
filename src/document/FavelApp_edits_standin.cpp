// STAND-IN: for the pixel-layer edit addPixelLayer (its place above the current
// layer, its undo group and the image settings it takes from the document); this
// one only appends a pixel layer with its first image cel.
#include "document/Favels.h"

#include "document/Layer.h"

Layer* FavelApp::addLayerWithCel(Layer* layer, Cel::CelType type)
{
    if (adoptLayer(layer) >= 0 && addCel(layer->mNumber, 0, type))
        return layer;
    if (layer->mNumber >= 0) {
        mLayers.pop_back();
        mLayerTypes.remove(layer->mType);
    }
    delete layer;
    return nullptr;
}

Layer* FavelApp::addPixelLayer(bool filter)
{
    Layer* layer = new Layer(Layer::LayerPlain);
    layer->mStatic.pixelLayer = 1;
    return addLayerWithCel(layer, Cel::ImageCel);
}
