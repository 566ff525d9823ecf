// The cel table, the frame table's view of it and the current cel.
#include "document/Favels.h"

#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/UtilMath.h"

#include <algorithm>

Cel* FavelApp::getCelAtIndex(int index) const
{
    return index >= 0 && index < getCelCount() ? mCels[size_t(index)] : nullptr;
}

Cel* FavelApp::getCelByUID(unsigned int uid, int hint) const
{
    // The hint is a guess at the slot: when it holds the id, one comparison replaces the scan. A
    // stale hint or -1 falls through to the search.
    if (Cel* hinted = getCelAtIndex(hint); hinted && hinted->mUID == uid)
        return hinted;
    const auto it = std::find_if(mCels.begin(), mCels.end(), [uid](const Cel* cel) { return cel->mUID == uid; });
    return it == mCels.end() ? nullptr : *it;
}

unsigned int FavelApp::newCelUID() const
{
    for (;;) {
        const unsigned int uid = unsigned(Util::randomInt());
        // mCelIds is asked first, and the table is scanned only when it may hold the id. Zero is
        // refused because an instanceTarget of 0 stands for no target.
        if (uid != 0 && (!mCelIds.mayHold(uid) || !getCelByUID(uid, -1)))
            return uid;
    }
}

int FavelApp::adoptCel(Cel* cel)
{
    // A full table answers -1 and does not take the cel, which stays with the caller.
    if (getCelCount() >= kMaxCels)
        return -1;
    cel->mIndex = getCelCount();
    mCels.push_back(cel);
    mCelIds.add(cel->mUID, mCels);
    mCelsByLayer.add(cel);
    return cel->mIndex;
}

void FavelApp::setCelUID(Cel& cel, uint32_t uid)
{
    cel.mUID = uid;
    mCelIds.add(uid, mCels);
}

void FavelApp::clearCels()
{
    // The table owns its cels. The frames' indexes and the layers' pointers are cleared in the
    // same call, or they would refer to deleted cels.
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

Cel* FavelApp::getCel(int layer, int frame, bool& isKey) const
{
    isKey = false;
    if (layer == -1)
        return nullptr;
    if (layer < -1 || layer >= getLayerCount()) {
        Loggin::instance()(LOG_ECHO, "Invalid layer %i in getCel()", layer);
        return nullptr;
    }
    if (frame < 0 || frame >= mFrameCount) {
        Loggin::instance()(LOG_ECHO, "Invalid frame %i in getCel()", frame);
        return nullptr;
    }
    Cel* cel = getCelAtIndex(mFrames[size_t(frame)].celInLayer[layer]);
    // For a cel with firstFrame 3 held to frame 6, isKey is true at 3 and false from 4 to 6.
    isKey = cel && cel->mProperties.firstFrame == frame;
    return cel;
}

Cel* FavelApp::getCurrentCel() const
{
    bool isKey = false;
    return getCel(mCurrentLayer, mCurrentFrame, isKey);
}

bool FavelApp::celResolvesToCurrentCel(Cel* cel) const
{
    Cel* current = getCurrentCel();
    if (!cel || !current)
        return false;
    Cel* shown = cel->resolve();
    return shown && shown == current->resolve();
}
