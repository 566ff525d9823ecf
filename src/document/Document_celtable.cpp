// The cel table, the frame table's view of it and the current cel.
#include "document/Document.h"

#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/UtilMath.h"

#include <algorithm>

// Not clearLayers, which would make a new root.
Document::~Document()
{
    freeDeletedCels();
    // Must come before the layers are deleted, since clearCels empties each layer's own cel list.
    clearCels();
    for (Layer* layer : mLayers)
        delete layer;
    delete mRootLayer;
    delete mCombinedCel;
}

// The hint is a table index to try first. A stale one does no harm, as its UID is compared before
// it is accepted; it only costs the scan.
Cel* Document::getCelByUID(uint32_t uid, int hint) const
{
    if (Cel* hinted = getCelAtIndex(hint); hinted && hinted->mUID == uid)
        return hinted;
    const auto it = std::find_if(mCels.begin(), mCels.end(), [uid](const Cel* cel) { return cel->mUID == uid; });
    return it == mCels.end() ? nullptr : *it;
}

uint32_t Document::newCelUID() const
{
    for (;;) {
        const uint32_t uid = unsigned(Util::randomInt());
        // Zero is never given out. A no from mCelIds is final and spares the scan, while a yes is
        // only a maybe that getCelByUID settles. Each UID given to a listed cel must therefore be
        // added to mCelIds.
        if (uid != 0 && (!mCelIds.mayHold(uid) || !getCelByUID(uid, -1)))
            return uid;
    }
}

// Takes the cel into the table and returns its index. At kMaxCels it returns -1 and stores
// nothing, so the cel stays with the caller. The UID must be set beforehand, as it is recorded
// here.
int Document::adoptCel(Cel* cel)
{
    if (getCelCount() >= kMaxCels)
        return -1;
    cel->mIndex = getCelCount();
    mCels.push_back(cel);
    mCelIds.add(cel->mUID, mCels);
    mCelsByLayer.add(cel);
    return cel->mIndex;
}

void Document::setCelUID(Cel& cel, uint32_t uid)
{
    cel.mUID = uid;
    mCelIds.add(uid, mCels);
}

void Document::clearCels()
{
    for (Cel* cel : mCels)
        delete cel;
    mCels.clear();
    mCelIds.reset(mCels);
    mCelsByLayer.forget();
    freeDeletedCels();
    for (KeyFrame& frame : mFrames)
        frame.celInLayer.clear();
    for (Layer* layer : mLayers)
        layer->mCels.clear();
}

void Document::freeDeletedCels()
{
    for (Cel* cel : mDeletedCels)
        delete cel;
    mDeletedCels.clear();
}

// Only logs why a lookup failed and always returns null. Layer -1 passes without a message.
Cel* Document::noCelAt(int layer, int frame) const
{
    if (layer < -1 || layer >= getLayerCount())
        Loggin::instance()(LOG_ECHO, "Invalid layer %i in getCel()", layer);
    else if (layer != -1)
        Loggin::instance()(LOG_ECHO, "Invalid frame %i in getCel()", frame);
    return nullptr;
}

// Both sides are resolved before comparing, so an instance and the cel it shows count as the same.
bool Document::celResolvesToCurrentCel(Cel* cel) const
{
    Cel* current = getCurrentCel();
    if (!cel || !current)
        return false;
    Cel* shown = cel->resolve();
    return shown && shown == current->resolve();
}

void Document::placeCel(Cel& cel, int layer, int frame)
{
    // Called on both sides of the change of first frame, so that it runs once with the old place
    // and once with the new.
    cel.dirtyCache();
    cel.mProperties.firstFrame = int16_t(frame);
    cel.dirtyCache();
    // The old layer is read before it is overwritten, because mCelsByLayer needs it to find the
    // entry to move.
    const int from = cel.mProperties.layer;
    cel.mProperties.layer = int16_t(layer);
    mCelsByLayer.move(&cel, from);
}

Layer* Document::layerOf(const Cel& cel) const
{
    const int n = cel.mProperties.layer;
    return n >= -1 && n < getLayerCount() ? getLayer(n) : nullptr;
}

void Document::moveCurrentCel(int layer, int frame)
{
    mCurrentLayer = layer;
    mCurrentFrame = frame;
}
