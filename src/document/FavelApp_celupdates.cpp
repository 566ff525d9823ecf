// What edits say changed: the caches of the current cel and the layer stack, and
// which cel, layer and frame thumbnails are stale. The previews themselves are
// redrawn later by the preview pass.
#include "document/Favels.h"

#include "document/Layer.h"
#include "document/PreviewIcon.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"

#include <string>

namespace {

// A document preview icon is made this long after the last change of the current cel.
constexpr float kDocumentIconDelay = 30.0f;

} // namespace

void FavelApp::postCelUpdate()
{
    if (Cel* current = getCurrentCel())
        current->dirtyCache();
    mDocument.mCombinedCelDirty = true;
    clearCache();
    markDocumentColorsStale();
}

void FavelApp::currentCelWasModified(bool cellsChanged)
{
    Cel* current = getCurrentCel();
    if (!current)
        return;
    if (mScripting.mLines.empty())
        mDocumentIconTimer = kDocumentIconDelay;
    if (cellsChanged)
        current->recalcBounds();
    current->dirtyCache();
    // Made once: every edit and every step of undo ends here, and making the two
    // strings anew each time cost as much as the rest of this.
    static const std::string previewNote("Current cel was modifed"), redrawReason("Current cel was modified");
    Util::updateCelPreview(previewNote, current->mIndex);
    postRedraw(redrawReason, true);
}

void FavelApp::postUpdatesForFramesWithCel(int index)
{
    Cel* cel = getCelAtIndex(index);
    if (!cel)
        return;
    Cel* shown = cel->resolve() ? cel->resolve() : cel;
    std::vector<Cel*> cels = getInstancesOfCel(shown->mIndex);
    cels.push_back(shown);
    const int perFrame = mDocument.mDocData.tweening + 1;
    for (Cel* changed : cels) {
        const int l = changed->mProperties.layer;
        if (l < 0 || l >= getLayerCount() || l >= KeyFrame::kLayerSlots)
            continue;
        for (int f = 0; f < mDocument.mFrameCount; ++f) {
            if (mDocument.mFrames[size_t(f)].celInLayer[l] != changed->mIndex)
                continue;
            invalidateLayerIcon(*mDocument.mLayers[size_t(l)], f);
            mDocument.mFrames[size_t(f)].previewStatus =
                Util::stringWithFormat("Cel %i changed (%s)", changed->mIndex, changed->mPreviewNote.c_str());
            for (int p = f * perFrame; p < (f + 1) * perFrame && p < int(mTweenPreviews.size()); ++p)
                mTweenPreviews[size_t(p)].valid = false;
        }
    }
    Util::redrawMainViewport("Want to update previews", true, false);
}

void FavelApp::postUpdatesForLayer(int layer)
{
    if (layer < 0 || layer >= getLayerCount())
        return;
    const std::string note = Util::stringWithFormat("Layer %i changed", layer);
    for (Cel* cel : mDocument.mCels) {
        if (cel->mProperties.layer == layer)
            cel->mPreviewNote = note;
    }
    for (int f = 0; f < int(mDocument.mLayers[size_t(layer)]->mIcons.size()); ++f)
        invalidateLayerIcon(*mDocument.mLayers[size_t(layer)], f);
    Util::redrawMainViewport("Want to update previews", true, false);
}

ImageData FavelApp::getPreviewForFramef(float frame) const
{
    const int d = int(float(mDocument.mDocData.tweening + 1) * frame + 0.001f);
    if (d >= 0 && d < getTotalExportedFrameCount() && d < int(mTweenPreviews.size()))
        return mTweenPreviews[size_t(d)];
    return ImageData();
}

// A zero hash matches no source image, so the timeline rebuilds the icon.
void FavelApp::invalidateLayerIcon(Layer& layer, int frame)
{
    if (frame >= 0 && frame < int(layer.mIcons.size()))
        layer.mIcons[size_t(frame)].hash = 0;
}
