// The cel table's sub-loop commands: looping the selected cels of the current layer,
// or removing the loop that holds the current frame.
#include "animation/Timeline.h"

#include "animation/LoopletCommands.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "layers/ZwLayerTree.h"

#include <string>

namespace {

// The current layer's number, the root's (-1) when there is none.
int currentLayerNumber(FavelApp& app)
{
    const Layer* layer = app.document().currentLayerOrRoot();
    return layer ? layer->mNumber : -1;
}

} // namespace

bool Timeline::celSelectionIsLoopable() const
{
    FavelApp& app = FavelApp::instance();
    const ZwLayerTree* cels = getCelTable();
    const Layer* layer = app.document().currentLayerOrRoot();
    if (!cels || !layer)
        return false;
    // Without a stretch, or with one that isApart rejects against the layer's existing loops, the
    // selection cannot be looped.
    const auto stretch =
        LoopletCommands::selectedStretch(cels->getCurrentSelectionAsLocatorString(), currentLayerNumber(app));
    return stretch && LoopletCommands::isApart(layer->mStatic.loops, *stretch);
}

bool Timeline::celSelectionIsDeLoopable() const
{
    FavelApp& app = FavelApp::instance();
    const int layer = app.getCurrentLayer();
    const int frame = app.getCurrentFrame();
    if (!app.getLayer(layer) || layer < 0 || frame < 0 || frame >= app.getNumAnimationFrames())
        return false;
    // The layer needs a cel at this frame and a loop that contains it. Only the current frame
    // counts here, not the selected cels.
    return app.getKeyFrame(frame).celInLayer[layer] >= 0 && app.getLayer(layer)->mStatic.loopsContainFrame(frame, false);
}

void Timeline::createLooplet(bool bounce)
{
    FavelApp& app = FavelApp::instance();
    const Layer* layer = app.document().currentLayerOrRoot();
    if (!layer)
        return;
    const int number = currentLayerNumber(app);
    // Work on a copy, so that the return after a refused addLoop leaves the layer's own properties
    // as they were.
    Layer::StaticProps props = layer->mStatic;
    // Removal is tried first, so inside a loop either command removes it and bounce plays no part.
    if (celSelectionIsDeLoopable()) {
        // The check above is what lets the index be used directly; one call removes one loop, the
        // first that holds the frame.
        props.loops.erase(props.loops.begin() + LoopletCommands::firstLoopHolding(props.loops, app.getCurrentFrame()));
        Loggin::instance()(LOG_INFO, "Removing animation loop\n");
        app.setStaticLayerProperties(number, props, true);
        return;
    }
    if (!celSelectionIsLoopable())
        return;
    // Dereferenced below without a test, because celSelectionIsLoopable has just found a stretch
    // for the same selection and layer.
    const auto stretch =
        LoopletCommands::selectedStretch(getCelTable()->getCurrentSelectionAsLocatorString(), number);
    Layer::CelLoop loop;
    // Loop ends are stored in 16 bits, so frame numbers must not exceed 32767.
    loop.start = int16_t(stretch->start);
    loop.end = int16_t(stretch->end);
    loop.active = 1;
    loop.mode = bounce ? 1 : 0;
    if (!LoopletCommands::addLoop(app, props, loop))
        return;
    // The properties are set before the rebuild, so that the new loop is already in place for it.
    app.setStaticLayerProperties(number, props, true);
    app.rebuildLayerFromCels(number, false);
    updateUI();
}
