// The frame tables and each layer's cel list and per-frame table are derived from
// the cels (their layer and key frame) after every structural edit.
#include "document/Document.h"

#include "document/Layer.h"
#include "foundation/Loggin.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <vector>

int Document::gDontRebuildFrames = 0;

namespace {

bool validLoop(const Layer::CelLoop& loop, int frameCount)
{
    return loop.active && loop.start >= 0 && loop.start < loop.end && loop.end < frameCount;
}

// The loop's frame that frame f (past its end) repeats.
int loopSource(const Layer::CelLoop& loop, int f)
{
    const int n = loop.end - loop.start;
    const int d = f - 1 - loop.end;
    if (loop.mode == 0 || n < 2)
        return loop.start + d % (n + 1);
    const int c = (d + n + 1) % (2 * n);
    return loop.start + (c <= n ? c : 2 * n - c);
}

// Until the next key, the frames after an active loop repeat the loop's frames.
bool applyLoops(Layer& layer, int frameCount)
{
    std::vector<Layer::CelLoop> loops = layer.mStatic.loops;
    std::stable_sort(loops.begin(), loops.end(),
                     [](const Layer::CelLoop& a, const Layer::CelLoop& b) { return a.start < b.start; });
    bool any = false;
    for (const Layer::CelLoop& loop : loops) {
        if (!validLoop(loop, frameCount))
            continue;
        any = true;
        for (int f = loop.end + 1; f < frameCount && !layer.mFrames[size_t(f)].isKey; ++f)
            layer.mFrames[size_t(f)].cel = layer.mFrames[size_t(loopSource(loop, f))].cel;
    }
    return any;
}

struct KeyCel {
    int layer;
    int frame;
    int cel;
};

// The cels that a frame table can hold, by frame, each frame's in cel-table order.
std::vector<KeyCel> keyCelsByFrame(const std::vector<Cel*>& cels, int frameCount)
{
    std::vector<KeyCel> keys;
    keys.reserve(cels.size());
    for (size_t i = 0; i < cels.size(); ++i) {
        const int k = cels[i]->mProperties.firstFrame;
        const int l = cels[i]->mProperties.layer;
        if (k >= 0 && k < frameCount && l >= 0 && l < KeyFrame::kLayerSlots)
            keys.push_back(KeyCel{l, k, int(i)});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const KeyCel& a, const KeyCel& b) { return a.frame < b.frame; });
    return keys;
}

// A layer's cels as its table lists them: those on the timeline, by first frame.
void keyCelsInOrder(std::vector<Cel*>& cels)
{
    cels.erase(std::remove_if(cels.begin(), cels.end(), [](const Cel* cel) { return cel->mProperties.firstFrame < 0; }),
               cels.end());
    std::stable_sort(cels.begin(), cels.end(),
                     [](const Cel* a, const Cel* b) { return a->mProperties.firstFrame < b->mProperties.firstFrame; });
}

// Whether the layer's tables show these cels (in first-frame order) on a timeline
// of that length already: each cel is the key at its first frame and the table
// has the length a rebuild gives it. Loops and the root are always rebuilt.
bool framesAreCurrent(const Layer& layer, const std::vector<Cel*>& sorted, int frameCount)
{
    if (layer.mNumber < 0 || !layer.mStatic.loops.empty() || sorted != layer.mCels)
        return false;
    size_t length = size_t(std::max(frameCount, 1));
    for (const Cel* cel : sorted) {
        const size_t key = size_t(cel->mProperties.firstFrame);
        if (key >= layer.mFrames.size() || layer.mFrames[key].cel != cel || !layer.mFrames[key].isKey)
            return false;
        length = std::max(length, key + 1);
    }
    return layer.mFrames.size() == length;
}

// A frame whose cel changed gets a note; true when one did, so that the rendered
// frame previews go.
bool noteChangedFrames(Document& document, const std::vector<Layer::PerFrameData>& before,
                       const std::vector<Layer::PerFrameData>& after)
{
    bool changed = false;
    for (size_t f = 0; f < after.size() && f < size_t(document.getNumAnimationFrames()); ++f) {
        if (f < before.size() && before[f].cel == after[f].cel && before[f].isKey == after[f].isKey)
            continue;
        document.getKeyFrame(int(f)).previewStatus = "Animation Changed";
        changed = true;
    }
    return changed;
}

// Whether the layer's table, current for a timeline of first frames, carries its
// last cel over frames appended as copies of the last one: it ends there, shows the
// cel the frame table names there and has no loop to repeat other cels past it.
bool holdsOverAppended(const Layer& layer, const KeyFrame& last, int first)
{
    if (!layer.mStatic.loops.empty() || layer.mFrames.size() != size_t(first))
        return false;
    if (layer.mNumber < 0 || layer.mNumber >= KeyFrame::kLayerSlots)
        return layer.mNumber == -1 && !layer.mFrames.back().cel;
    const Cel* held = layer.mFrames.back().cel;
    return last.celInLayer[layer.mNumber] == (held ? held->mIndex : -1);
}

// A frame whose cel or number changes is left as a new frame's record leaves it:
// without its preview.
void showAnotherCel(KeyFrame& frame, int number, int layer, int cel)
{
    static const KeyFrame fresh;
    frame.preview = fresh.preview;
    frame.previewStatus = fresh.previewStatus;
    frame.number = number;
    frame.celInLayer[layer] = cel;
}

} // namespace

void Document::rebuildFrames()
{
    if (gDontRebuildFrames > 0 || mFrameCount == 0)
        return;
    ScopedBlock block("rebuildFrames");
    // A key cel shows until the next key cel of its layer; of two at one frame, the
    // later in the cel table. Each frame starts as a copy of the one before.
    const std::vector<KeyCel> keys = keyCelsByFrame(mCels, mFrameCount);
    size_t slots = 0; // the columns that hold a cel
    for (const KeyCel& key : keys)
        slots = std::max(slots, size_t(key.layer) + 1);
    std::vector<KeyFrame> fresh(static_cast<size_t>(mFrameCount));
    size_t k = 0;
    for (int f = 0; f < mFrameCount; ++f) {
        KeyFrame& frame = fresh[size_t(f)];
        if (f > 0)
            frame.celInLayer.copyFrom(fresh[size_t(f) - 1].celInLayer, slots);
        for (; k < keys.size() && keys[k].frame == f; ++k)
            frame.celInLayer[keys[k].layer] = keys[k].cel;
        frame.number = f;
    }
    replaceFrames(fresh.data(), mFrameCount);
}

// Unchanged frames keep their previews; the layers follow the new tables.
void Document::replaceFrames(const KeyFrame* records, int count)
{
    if (!records)
        return;
    count = std::clamp(count, 0, kMaxFrames);
    // Moving the current frame while it is still a frame of both tables keeps the
    // rebuilds below from asking for a cel at a frame the document no longer has.
    if (count > 0 && mCurrentFrame >= count && count <= mFrameCount)
        moveCurrentCel(mCurrentLayer, count - 1);
    int differing = 0;
    for (int f = 0; f < count; ++f) {
        if (records[f] != mFrames[size_t(f)]) {
            mFrames[size_t(f)] = records[f];
            ++differing;
        }
    }
    std::printf("Replacing current frames with %i different ones\n", differing);
    updateAllFrames("Keyframes replaced");
    mFrameCount = count;
    if (count == 0)
        return;
    syncAnimationDataToFrames();
    if (mCurrentFrame >= count)
        moveCurrentCel(mCurrentLayer, count - 1);
}

void Document::updateAllFrames(const std::string& note)
{
    tablesChanged();
    for (Cel* cel : mCels)
        cel->mPreviewNote = note;
}

// The column is written as rebuildFrames writes it: a key cel shows until the next
// key cel, of two at one frame the later in the cel table.
void Document::rebuildLayerFrames(int layer)
{
    if (gDontRebuildFrames > 0 || mFrameCount == 0 || layer < 0 || layer >= getLayerCount() ||
        layer >= KeyFrame::kLayerSlots) {
        rebuildFrames();
        rebuildLayerFromCels(layer, false);
        return;
    }
    ScopedBlock block("rebuildLayerFrames");
    std::vector<Cel*> cels = mCelsByLayer.cels(mCels, layer);
    std::vector<KeyCel> keys;
    for (const Cel* cel : cels) {
        const int k = cel->mProperties.firstFrame;
        if (k >= 0 && k < mFrameCount)
            keys.push_back(KeyCel{layer, k, cel->mIndex});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const KeyCel& a, const KeyCel& b) { return a.frame < b.frame; });
    int shown = -1;
    size_t k = 0;
    for (int f = 0; f < mFrameCount; ++f) {
        for (; k < keys.size() && keys[k].frame == f; ++k)
            shown = keys[k].cel;
        const KeyFrame& frame = mFrames[size_t(f)];
        if (frame.number != f || frame.celInLayer[layer] != shown)
            showAnotherCel(mFrames[size_t(f)], f, layer, shown);
    }
    tablesChanged();
    for (Cel* cel : cels)
        cel->mPreviewNote = "Keyframes replaced";
    rebuildLayerFromCels(layer, std::move(cels), false);
    refillStaleRows();
}

void Document::rebuildLayerFromCels(int layer, bool fromCels)
{
    std::vector<Cel*> cels;
    if (layer >= -1 && layer < getLayerCount() && getLayer(layer))
        cels = mCelsByLayer.cels(mCels, getLayer(layer)->mNumber);
    rebuildLayerFromCels(layer, std::move(cels), fromCels);
}

// The cels given are the layer's own, in cel-table order.
void Document::rebuildLayerFromCels(int layer, std::vector<Cel*> cels, bool fromCels)
{
    ScopedBlock block("rebuildLayerFromCels");
    if (Cel* current = getCurrentCel())
        current->endEditing();
    if (layer < -1 || layer >= getLayerCount() || !getLayer(layer)) {
        Util::debuggerBreak("Invalid layer requested");
        return;
    }
    Layer& target = *getLayer(layer);
    if (!mAllLayersUnchecked)
        mUncheckedLayers.push_back(layer);
    layerFramesFromCels(target, std::move(cels));
    if (fromCels)
        takePropertiesFromCels(target);
    target.fillFromKeys();
}

// Every layer is handed its cels from the index; a layer whose tables show them
// already only has its stale property rows refilled.
void Document::rebuildAllLayersFromCels()
{
    const int count = getLayerCount();
    if (Cel* current = getCurrentCel())
        current->endEditing();
    mAllLayersUnchecked = true;
    std::vector<Cel*> cels;
    for (int l = -1; l < count; ++l) {
        Layer* layer = getLayer(l);
        const int own = layer ? layer->mNumber : l;
        cels.clear();
        if (own >= -1 && own < count)
            cels = mCelsByLayer.cels(mCels, own);
        keyCelsInOrder(cels);
        if (!layer || !framesAreCurrent(*layer, cels, mFrameCount))
            rebuildLayerFromCels(l, cels, false);
    }
    refillStaleRows();
}

// Every layer's stale property rows are refilled, unless no set was marked stale and
// the timeline kept its length and looping since the last refill.
void Document::refillStaleRows()
{
    if (rowsFilled())
        return;
    for (int l = -1; l < getLayerCount(); ++l) {
        if (Layer* layer = getLayer(l))
            layer->fillFromKeys();
    }
    markRowsFilled();
}

bool Document::rowsFilled() const
{
    return mRowsFilledFor == std::array<int64_t, 3>{ShaderProperties::staleMarks(), mFrameCount, mDocData.propertyLooping};
}

void Document::markRowsFilled()
{
    mRowsFilledFor = {ShaderProperties::staleMarks(), mFrameCount, mDocData.propertyLooping};
}

void Document::syncAnimationDataToFrames()
{
    std::vector<bool> placed(size_t(getCelCount()), false);
    const int columns = std::min(getLayerCount(), int(KeyFrame::kLayerSlots));
    // A frame like the one before, which named no invalid cel, places nothing new.
    bool aboveValid = false;
    for (int f = 0; f < mFrameCount; ++f) {
        const CelSlots& row = mFrames[size_t(f)].celInLayer;
        if (aboveValid && row.samePrefix(mFrames[size_t(f) - 1].celInLayer, size_t(columns)))
            continue;
        aboveValid = true;
        for (int l = 0; l < columns; ++l) {
            const int index = row[l];
            if (index < 0)
                continue;
            if (index >= getCelCount()) {
                std::printf("Found cel %i in layer %i frame %i, but it's not valid!\n", index, l, f);
                aboveValid = false;
                continue;
            }
            if (!placed[size_t(index)]) {
                placed[size_t(index)] = true;
                placeCel(*mCels[size_t(index)], l, f);
            }
        }
    }
    rebuildAllLayersFromCels();
}

bool Document::extendLayerFrames(int first)
{
    if (gDontRebuildFrames > 0 || first <= 0 || first >= mFrameCount)
        return false;
    for (int l = -1; l < getLayerCount(); ++l) {
        const Layer* layer = getLayer(l);
        if (!layer || !holdsOverAppended(*layer, mFrames[size_t(first) - 1], first))
            return false;
    }
    if (Cel* current = getCurrentCel())
        current->endEditing();
    for (int l = -1; l < getLayerCount(); ++l) {
        std::vector<Layer::PerFrameData>& frames = getLayer(l)->mFrames;
        frames.resize(size_t(mFrameCount), Layer::PerFrameData{frames.back().cel, false});
    }
    for (int f = first; f < mFrameCount; ++f)
        mFrames[size_t(f)].previewStatus = "Animation Changed";
    framePreviewsChanged();
    refillStaleRows();
    return true;
}

void Document::rebuildFramesAndLayers()
{
    // It follows every edit that may change layers' types or cels' layers (a read, an undone layer edit).
    mLayerTypes.forget();
    mCelsByLayer.forget();
    rebuildFrames();
    rebuildAllLayersFromCels();
}

void Document::layerFramesFromCels(Layer& layer, std::vector<Cel*> cels)
{
    keyCelsInOrder(cels);
    if (framesAreCurrent(layer, cels, mFrameCount))
        return;
    const std::vector<Layer::PerFrameData> kept = layer.mFrames;
    layer.mCels = std::move(cels);
    std::vector<Layer::PerFrameData>& frames = layer.mFrames;
    frames.clear();
    for (Cel* cel : layer.mCels) {
        const size_t key = size_t(cel->mProperties.firstFrame);
        const Layer::PerFrameData held{frames.empty() ? nullptr : frames.back().cel, false};
        frames.resize(std::max(frames.size(), key), held);
        if (frames.size() == key)
            frames.push_back(Layer::PerFrameData{cel, true});
        else
            frames[key] = Layer::PerFrameData{cel, true};
    }
    if (frames.empty())
        frames.push_back(Layer::PerFrameData{});
    frames.resize(std::max(frames.size(), size_t(mFrameCount)), Layer::PerFrameData{frames.back().cel, false});

    const bool holdsCels = layer.mType == Layer::LayerPlain || layer.mType == Layer::LayerMask;
    if (holdsCels && applyLoops(layer, mFrameCount) && layer.mNumber >= 0 && layer.mNumber < KeyFrame::kLayerSlots) {
        for (int f = 0; f < mFrameCount; ++f) {
            Cel* cel = layer.mFrames[size_t(f)].cel;
            mFrames[size_t(f)].celInLayer[layer.mNumber] = cel ? cel->mIndex : -1;
        }
    }
    if (noteChangedFrames(*this, kept, layer.mFrames))
        framePreviewsChanged();
}

// Documents older than version 13 kept opacity and glow in their cels.
void Document::takePropertiesFromCels(Layer& layer)
{
    layer.resetTimeData();
    const bool perCelGlow = mDocData.perCelGlow != 0;
    const bool perCelOpacity = mDocData.perCelOpacity != 0;
    if (perCelGlow)
        layer.mBuiltIn[Layer::GlowRow].animated = true;
    if (perCelOpacity)
        layer.mBuiltIn[Layer::OpacityRow].animated = true;
    for (size_t j = 0; j < layer.mCels.size(); ++j) {
        const Cel& cel = *layer.mCels[j];
        const int key = cel.mProperties.firstFrame;
        if (key >= Layer::kFrames)
            continue;
        Layer::DynamicProps values = layer.dynamicData(key, true);
        if (perCelOpacity || j == 0) {
            values.opacityKey = true;
            values.opacity = cel.mProperties.opacity;
        }
        if (perCelGlow || j == 0) {
            values.glowKey = true;
            values.glow = cel.mProperties.glowStrength;
        }
        if (j == 0)
            layer.mStatic.name = cel.mProperties.name;
        layer.setTimeData(values, key, true, false);
    }
}
