// An image file loaded as a new pixel layer.
#include "document/Favels.h"

#include "files/UndoLinker.h"
#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "io/ImageFiles.h"

Cel* FavelApp::loadCanvasImage(std::string path, bool toBottom)
{
    ScopedBlock block("loadCanvasImage");
    // Read before the group opens, so that a file that does not load leaves the
    // history as it was.
    if (!Util::loadImage(path, false).valid) {
        Util::showAlert("Favels wasn't able to open the image file " + Util::escapeForAlert(path) + "\n");
        return nullptr;
    }
    UndoLinker group(*this, "Load Image Cel", false);
    Layer* layer = addLayer(Layer::LayerPlain);
    if (!layer)
        return nullptr;
    const int number = layer->mNumber;
    setDynamicLayerProperty(Layer::GlowRow, number, 0, Layer::DynamicProps(), true);
    Layer::StaticProps props = layer->mStatic;
    props.pixelLayer = 1;
    props.imageFilter = 1;
    setStaticLayerProperties(number, props, true);
    // From the cel table: the frame tables may wait for a rebuild while a document loads.
    Cel* cel = getFirstCelInLayer(number);
    if (!loadImageToCel(cel, path, QMath::IVec2(0, 0)))
        return nullptr;
    if (toBottom)
        moveLayerTimeline(number, -1, 0);
    return cel;
}
