// The consistency check of the cel table, the layers' tables and the frame tables.
// Edits run it as their invariant; it reports every fault it meets and repairs nothing.
// A release build checks the whole document only after a rebuild of every layer, and
// otherwise the layers rebuilt since its last check.
#include "document/Favels.h"

#include "document/Layer.h"
#include "foundation/Loggin.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

void fault(const char* format, int a, int b = 0, int c = 0, int d = 0)
{
    Loggin::instance()(LOG_WARN, format, a, b, c, d);
}

// Each layer's index among its parent's children (-1 when unlisted), from one pass
// over the tree, so that checking every layer's home takes no search.
std::vector<int> indicesInParents(const FavelApp& app)
{
    std::vector<int> listedAt(size_t(app.getLayerCount()), -1);
    for (int l = -1; l < app.getLayerCount(); ++l) {
        const Layer* parent = app.getLayer(l);
        for (size_t i = 0; parent && i < parent->mChildren.size(); ++i) {
            const int child = parent->mChildren[i];
            if (child >= 0 && child < app.getLayerCount())
                listedAt[size_t(child)] = int(i);
        }
    }
    return listedAt;
}

// Past a cel outside the document's layers or frames, the places are not checked further.
bool placeInRange(const FavelApp& app, const Cel& cel)
{
    const int l = cel.mProperties.layer;
    const int f = cel.mProperties.firstFrame;
    return l >= 0 && l < app.getLayerCount() && l < KeyFrame::kLayerSlots && f >= 0 && f < app.getNumAnimationFrames();
}

bool tableLongEnough(const FavelApp& app, int layer)
{
    return int(app.getLayer(layer)->mFrames.size()) >= app.getNumAnimationFrames();
}

} // namespace

#ifdef NDEBUG
bool FavelApp::sCheckWholeDocument = false;
#else
bool FavelApp::sCheckWholeDocument = true;
#endif

bool FavelApp::verifyCels()
{
    const bool whole = sCheckWholeDocument || mDocument.mAllLayersUnchecked;
    // With no layer rebuilt, as after most edits and undo steps, only the selection is
    // checked: that is not worth timing.
    if (!whole && mDocument.mUncheckedLayers.empty())
        return verifySelectionConsistency();
    ScopedBlock block("verifyCels");
    mDocument.mAllLayersUnchecked = false;
    if (!whole)
        return verifyRebuiltLayers();
    mDocument.mUncheckedLayers.clear();
    bool ok = verifySelectionConsistency();
    const std::vector<int> listedAt = indicesInParents(*this);
    for (size_t l = 0; l < mDocument.mLayers.size(); ++l)
        ok = mDocument.mLayers[l]->checkIntegrity(listedAt[l]) && ok;
    ok = verifyCelTable() && ok;
    if (!mDocument.mLayerTypes.agreesWith(mDocument.mLayers)) {
        fault("The tally of layer types differs from the %i layers", getLayerCount());
        ok = false;
    }
    if (!mDocument.mCelsByLayer.agreesWith(mDocument.mCels)) {
        fault("The index of cels by layer differs from the %i cels", getCelCount());
        ok = false;
    }
    if (gDontRebuildFrames > 0)
        return ok;
    ok = verifyLayerTables() && ok;
    return verifyCelPlaces() && ok;
}

bool FavelApp::verifyCelTable() const
{
    bool ok = true;
    std::unordered_map<uint64_t, int> places; // layer and frame
    places.reserve(size_t(getCelCount()));
    for (int i = 0; i < getCelCount(); ++i) {
        Cel* cel = mDocument.mCels[size_t(i)];
        if (cel->mIndex != i) {
            fault("Cel %i's number is %i", i, cel->mIndex);
            ok = false;
        }
        const int layer = cel->mProperties.layer;
        const int frame = cel->mProperties.firstFrame;
        if (const auto [it, fresh] = places.emplace(uint64_t(uint32_t(layer)) << 32 | uint32_t(frame), i); !fresh) {
            fault("Cels %i and %i are both at layer %i and frame %i!", it->second, i, layer, frame);
            ok = false;
        }
        if (cel->mUID != 0 && !mDocument.mCelIds.mayHold(cel->mUID)) {
            fault("Cel %i's id is missing from the id index", i);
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

// The layers rebuilt since the last check: each one's links, tables and cels.
bool FavelApp::verifyRebuiltLayers()
{
    std::vector<int> layers;
    layers.swap(mDocument.mUncheckedLayers);
    std::sort(layers.begin(), layers.end());
    layers.erase(std::unique(layers.begin(), layers.end()), layers.end());
    bool ok = verifySelectionConsistency();
    for (int l : layers) {
        if (l < 0 || l >= getLayerCount())
            continue;
        ok = mDocument.mLayers[size_t(l)]->checkIntegrity() && ok;
        if (!verifyLayerTable(l))
            return false;
        for (const Cel* cel : mDocument.mLayers[size_t(l)]->mCels) {
            if (cel->mIndex < 0 || cel->mIndex >= getCelCount() || mDocument.mCels[size_t(cel->mIndex)] != cel) {
                fault("Cel %i of layer %i is not in the cel table there", cel->mIndex, l);
                return false;
            }
            ok = (gDontRebuildFrames > 0 || verifyCelPlace(*cel, cel->mIndex)) && ok;
        }
    }
    return ok;
}

bool FavelApp::verifyLayerTables(int firstFrame) const
{
    bool ok = true;
    for (int l = 0; l < getLayerCount(); ++l) {
        ok = verifyLayerTable(l, firstFrame) && ok;
        if (!tableLongEnough(*this, l))
            return false;
    }
    return ok;
}

bool FavelApp::verifyLayerTable(int l, int firstFrame) const
{
    const Layer* layer = mDocument.mLayers[size_t(l)];
    if (layer->mNumber != l)
        fault("Layer %i has wrong number.  It's %i", l, layer->mNumber);
    if (!tableLongEnough(*this, l)) {
        fault("Layer %i doesn't have enough framedata", l);
        return false;
    }
    bool ok = layer->mNumber == l;
    for (int f = std::max(firstFrame, 0); f < mDocument.mFrameCount && l < KeyFrame::kLayerSlots; ++f) {
        const int inFrame = mDocument.mFrames[size_t(f)].celInLayer[l];
        const Cel* inLayer = layer->mFrames[size_t(f)].cel;
        const int layerIndex = inLayer ? inLayer->mIndex : -1;
        if (inFrame != layerIndex) {
            fault("Layer %i, Frame %i: Mismatch between frame cel data (%i) and layer cel data (%i)", l, f,
                  inFrame, layerIndex);
            ok = false;
        }
    }
    return ok;
}

bool FavelApp::verifyCelPlaces() const
{
    bool ok = true;
    for (int i = 0; i < getCelCount(); ++i) {
        ok = verifyCelPlace(*mDocument.mCels[size_t(i)], i) && ok;
        if (!placeInRange(*this, *mDocument.mCels[size_t(i)]))
            return false;
    }
    return ok;
}

// The cel at index i of the cel table.
bool FavelApp::verifyCelPlace(const Cel& cel, int i) const
{
    const int l = cel.mProperties.layer;
    const int f = cel.mProperties.firstFrame;
    if (l < 0 || l >= getLayerCount() || l >= KeyFrame::kLayerSlots) {
        fault("Cel is living in an invalid layer:  %i", l);
        return false;
    }
    if (f < 0 || f >= mDocument.mFrameCount) {
        fault("Cel is living in an invalid frame:  %i", f);
        return false;
    }
    bool ok = true;
    const Layer* layer = mDocument.mLayers[size_t(l)];
    if (size_t(f) >= layer->mFrames.size() || layer->mFrames[size_t(f)].cel != &cel) {
        fault("Cel's layer (%i) doesn't match layer's data", l);
        ok = false;
    }
    if (mDocument.mFrames[size_t(f)].celInLayer[l] != i) {
        fault("Cel %i's frame (%i) doesn't match frame's data %i", i, f, mDocument.mFrames[size_t(f)].celInLayer[l]);
        ok = false;
    }
    return ok;
}
