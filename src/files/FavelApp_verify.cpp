// The consistency check of the cel table, the layers' tables and the frame tables.
// Edits run it as their invariant; it reports every fault it meets and repairs nothing.
#include "document/Favels.h"

#include "document/Layer.h"
#include "foundation/Loggin.h"

#include <map>
#include <utility>

namespace {

void fault(const char* format, int a, int b = 0, int c = 0, int d = 0)
{
    Loggin::instance()(LOG_WARN, format, a, b, c, d);
}

} // namespace

bool FavelApp::verifyCels()
{
    ScopedBlock block("verifyCels");
    bool ok = verifySelectionConsistency();
    for (Layer* layer : mLayers)
        ok = layer->checkIntegrity() && ok;
    ok = verifyCelTable() && ok;
    if (gDontRebuildFrames > 0)
        return ok;
    ok = verifyLayerTables() && ok;
    return verifyCelPlaces() && ok;
}

bool FavelApp::verifyCelTable() const
{
    bool ok = true;
    std::map<std::pair<int, int>, int> places;
    for (int i = 0; i < getCelCount(); ++i) {
        Cel* cel = mCels[size_t(i)];
        if (cel->mIndex != i) {
            fault("Cel %i's number is %i", i, cel->mIndex);
            ok = false;
        }
        const std::pair<int, int> place(cel->mProperties.layer, cel->mProperties.firstFrame);
        if (const auto [it, fresh] = places.emplace(place, i); !fresh) {
            fault("Cels %i and %i are both at layer %i and frame %i!", it->second, i, place.first, place.second);
            ok = false;
        }
        if (cel->mType == Cel::InstanceCel && !cel->resolve()) {
            fault("Cel %i is an instance but didn't resolve properly", i);
            Util::debuggerBreak("Broken cel instance");
            ok = false;
        }
    }
    return ok;
}

bool FavelApp::verifyLayerTables() const
{
    bool ok = true;
    for (int l = 0; l < getLayerCount(); ++l) {
        const Layer* layer = mLayers[size_t(l)];
        if (layer->mNumber != l) {
            fault("Layer %i has wrong number.  It's %i", l, layer->mNumber);
            ok = false;
        }
        if (int(layer->mFrames.size()) < mFrameCount) {
            fault("Layer %i doesn't have enough framedata", l);
            return false;
        }
        for (int f = 0; f < mFrameCount && l < KeyFrame::kLayerSlots; ++f) {
            const int inFrame = mFrames[size_t(f)].celInLayer[l];
            const Cel* inLayer = layer->mFrames[size_t(f)].cel;
            const int layerIndex = inLayer ? inLayer->mIndex : -1;
            if (inFrame != layerIndex) {
                fault("Layer %i, Frame %i: Mismatch between frame cel data (%i) and layer cel data (%i)", l, f,
                      inFrame, layerIndex);
                ok = false;
            }
        }
    }
    return ok;
}

bool FavelApp::verifyCelPlaces() const
{
    bool ok = true;
    for (int i = 0; i < getCelCount(); ++i) {
        Cel* cel = mCels[size_t(i)];
        const int l = cel->mProperties.layer;
        const int f = cel->mProperties.firstFrame;
        if (l < 0 || l >= getLayerCount() || l >= KeyFrame::kLayerSlots) {
            fault("Cel is living in an invalid layer:  %i", l);
            return false;
        }
        if (f < 0 || f >= mFrameCount) {
            fault("Cel is living in an invalid frame:  %i", f);
            return false;
        }
        const Layer* layer = mLayers[size_t(l)];
        if (size_t(f) >= layer->mFrames.size() || layer->mFrames[size_t(f)].cel != cel) {
            fault("Cel's layer (%i) doesn't match layer's data", l);
            ok = false;
        }
        if (mFrames[size_t(f)].celInLayer[l] != i) {
            fault("Cel %i's frame (%i) doesn't match frame's data %i", i, f, mFrames[size_t(f)].celInLayer[l]);
            ok = false;
        }
    }
    return ok;
}
