// Structural edits of the layer tree and a layer's property edits, with their undo records.
#include "document/Favels.h"

#include "document/Layer.h"
#include "files/UndoField.h"
#include "files/UndoLinker.h"
#include "files/UndoScopes.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"
#include "layers/LayerRow.h"
#include "layers/ShaderProperties.h"
#include "tools/ToolBase.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

namespace {
// The order of this table must match the row numbers. The row is not checked here:
// setDynamicLayerProperty turns away rows outside OpacityRow to GridRow before it gets this far.
bool* keyOf(Layer::DynamicProps& d, int row)
{
    bool* keys[] = {&d.opacityKey, &d.glowKey, &d.transformKey, &d.gridKey};
    return keys[row];
}

// The stored values with one row's group (values and key) taken from the given ones.
Layer::DynamicProps withGroup(Layer::DynamicProps stored, int row, Layer::DynamicProps given)
{
    // The key flags of the given values are borrowed as a selector: with just this row's flag on,
    // copyKeyData takes over this row's group and leaves the others as stored. The row's real key
    // is therefore saved first and put back afterwards, so a given key of false still ends up as
    // false.
    const bool key = *keyOf(given, row);
    given.opacityKey = given.glowKey = given.transformKey = given.gridKey = false;
    *keyOf(given, row) = true;
    stored.copyKeyData(given);
    *keyOf(stored, row) = key;
    return stored;
}

// Compares position by position, so the same loops in another order count as a change.
bool sameLoops(const std::vector<Layer::CelLoop>& a, const std::vector<Layer::CelLoop>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].start != b[i].start || a[i].end != b[i].end || a[i].active != b[i].active || a[i].mode != b[i].mode)
            return false;
    }
    return true;
}

// Restores a flag on every path out of a scope, also when a step throws.
struct FlagRestorer {
    // A reference, so the flag has to outlive this object.
    bool& flag;
    bool saved;
    explicit FlagRestorer(bool& f) : flag(f), saved(f) {}
    ~FlagRestorer() { flag = saved; }
};

// The layers (masks included) and cels that copying a layer's subtree adds.
struct SubtreeSize {
    int layers = 0;
    int cels = 0;
};

// Adds to the given totals, so the caller starts from zeros. A missing mask has the number -1 and
// adds nothing. For example, a group whose mask has 1 cel and whose two plain children have 3 cels
// each comes to 4 layers and 7 cels.
void measureSubtree(const FavelApp& app, int n, SubtreeSize& size, int depth)
{
    // Bounded so that a damaged tree cannot loop.
    if (n < 0 || n >= app.getLayerCount() || depth > Layer::kMaxDepth + 1)
        return;
    const Layer* layer = app.getLayer(n);
    ++size.layers;
    size.cels += int(layer->mCels.size());
    measureSubtree(app, layer->mStatic.maskLayer, size, depth + 1);
    for (int child : layer->mChildren)
        measureSubtree(app, child, size, depth + 1);
}

// Balances the deferral of frame rebuilds on every path; the outermost one rebuilds.
struct RebuildDeferral {
    FavelApp& app;
    // A counter rather than a flag, so deferrals can nest: an inner one leaves the count above
    // zero and the rebuild waits for the outer one.
    explicit RebuildDeferral(FavelApp& a) : app(a) { ++FavelApp::gDontRebuildFrames; }
    ~RebuildDeferral()
    {
        if (--FavelApp::gDontRebuildFrames == 0)
            app.rebuildFrames();
    }
};
} // namespace

void FavelApp::invalidateLayerCaches()
{
    mLowerCacheValid = false;
    mUpperCacheValid = false;
}

// Counts the levels below a layer, where -1 is the root. An invalid or childless layer gives 0,
// and a group that holds a group that holds a plain layer gives 2. Masks are not in the children
// lists and do not count.
int FavelApp::layerDescendantDepth(int layer) const
{
    const Layer* l = layer >= -1 && layer < getLayerCount() ? (layer == -1 ? mDocument.mRootLayer : mDocument.mLayers[size_t(layer)]) : nullptr;
    if (!l || l->mChildren.empty())
        return 0;
    int deepest = 0;
    // Skipping a child that carries the layer's own number keeps a layer listed under itself from
    // recursing without end.
    for (int child : l->mChildren) {
        if (child != layer)
            deepest = std::max(deepest, layerDescendantDepth(child));
    }
    return deepest + 1;
}

// Counts the layer itself and its ancestors below the root: the root gives 0, a top-level layer 1
// and its child 2.
int FavelApp::layerAncestorDepth(int layer) const
{
    int depth = 0;
    // Bounded so that a damaged tree cannot loop.
    for (int n = layer; n >= 0 && n < getLayerCount() && depth <= kMaxLayers; ++depth)
        n = mDocument.mLayers[size_t(n)]->mParent;
    return depth;
}

// The walk starts with the parent, so a layer is not taken for its own ancestor. The root's -1 is
// compared before the loop ends on it, so asking for -1 is true for a layer whose chain reaches
// the root.
bool FavelApp::layerIsAncestorOf(int ancestor, int layer) const
{
    int n = layer;
    for (int steps = 0; n >= 0 && n < getLayerCount() && steps <= kMaxLayers; ++steps) {
        n = mDocument.mLayers[size_t(n)]->mParent;
        if (n == ancestor)
            return true;
    }
    return false;
}

// Returns true when the move is refused, after telling the user. The depth is the levels below the
// layer, plus the new parent with its ancestors, plus 1 for the layer itself. A group with one
// level of children going into a top-level group needs 1 + 1 + 1 = 3.
bool FavelApp::refuseDeepMove(int layer, int parent)
{
    if (layerDescendantDepth(layer) + layerAncestorDepth(parent) + 1 <= Layer::kMaxDepth)
        return false;
    Util::showAlert(
        Util::swf("Can't move this layer here because the layer hierarchy can only be %i deep", Layer::kMaxDepth));
    return true;
}

// Returns true when the given numbers of new layers and cels do not both fit. Filling a table
// exactly to its limit is allowed. Callers ask before they change the document, so a refusal needs
// no cleanup.
bool FavelApp::refuseFullTables(int layers, int cels)
{
    if (getLayerCount() + layers > kMaxLayers) {
        Util::showAlert("Can't add a layer.  We're at the limit!");
        return true;
    }
    if (getCelCount() + cels > kMaxCels) {
        Util::showAlert("Cannot add any more animation cels.  Try merging layers to reduce the number of active cels");
        return true;
    }
    return false;
}

void FavelApp::logLayerList()
{
    // Starts at -1 so that the root is listed too.
    for (int i = -1; i < getLayerCount(); ++i)
        Loggin::instance()(LOG_ECHO, "%s\n", getLayer(i)->getDescription().c_str());
}

// Adds an empty layer and returns it, or nullptr when the layer table is full. Unless quiet, it
// leaves an undo record open that the caller has to close with finishUndoState. A mask takes its
// parent and pixel settings from the current layer, so select the owner before calling; other
// types go under the root and are moved from there.
Layer* FavelApp::justAddLayer(Layer::LayerType type, bool quiet)
{
    if (refuseFullTables(1, 0))
        return nullptr;
    UndoRecordScope scope(*this, UndoField::AddLayer, "Add Layer", !quiet);
    // The caller finishes the record once the layer has what it comes with.
    scope.release();
    if (UndoField* record = scope.record()) {
        // The count is read before adoptLayer runs, so it does not include the new layer.
        record->layerData.from = QMath::IVec2(mDocument.mCurrentLayer, getLayerCount());
        record->layerData.layerType = type;
    }
    // Falls back to the root when there are no layers or the current number is out of range.
    Layer* candidate = getLayerCount() == 0 || mDocument.mCurrentLayer < 0 || mDocument.mCurrentLayer >= getLayerCount()
                           ? mDocument.mRootLayer
                           : mDocument.mLayers[size_t(mDocument.mCurrentLayer)];
    // The new layer's sets are the only ones it makes stale, and its own rebuild fills them.
    const bool rowsWereFilled = rowsFilled();
    auto* layer = new Layer(type);
    if (type == Layer::LayerMask) {
        if (candidate->mStatic.pixelLayer == 1) {
            layer->mStatic.pixelLayer = 1;
            layer->mStatic.imageSizeMode = candidate->mStatic.imageSizeMode;
            layer->mStatic.pixelsPerCell = candidate->mStatic.pixelsPerCell;
            layer->mStatic.imageFilter = candidate->mStatic.imageFilter;
        }
        layer->mParent = candidate == mDocument.mRootLayer ? -1 : mDocument.mCurrentLayer;
    } else {
        layer->mParent = -1;
    }
    // Counted before the new layer is adopted, hence the + 1 below: with two groups in the
    // document the next is named "Group 3".
    const int sameType = mDocument.mLayerTypes.count(mDocument.mLayers, type);
    const char* word = type == Layer::LayerPlain        ? "Layer"
                       : type == Layer::LayerAdjustment ? "Adjustment Layer"
                       : type == Layer::LayerGroup      ? "Group"
                                                        : "Mask";
    layer->mStatic.name = Util::swf("%s %i", word, sameType + 1);
    layer->setIconPreview(mDocument.mCurrentFrame, ImageData());
    // Has to come before the steps below, which use the layer's number to put it in the root's
    // list and to rebuild it.
    adoptLayer(layer);
    if (type != Layer::LayerMask)
        mDocument.mRootLayer->addChild(layer->mNumber, -1);
    rebuildLayerFromCels(layer->mNumber, {}, false); // a new layer holds no cels yet
    if (rowsWereFilled)
        markRowsFilled();
    if (!quiet && !verifyCels())
        Util::debuggerBreak("broken cels");
    interruptActiveTool(ToolBase::InterruptCelChanged);
    return layer;
}

// Removes a layer with everything that hangs on it: first its mask, then its children, each
// through a nested call with its own undo record, then its cels, and last the layer. Higher layers
// then move down one number, so numbers held by a caller may be out of date afterwards, while
// pointers to the surviving layers stay good.
void FavelApp::removeLayer(int layer)
{
    ScopedBlock block("removeLayer");
    if (layer < 0 || layer >= getLayerCount()) {
        Loggin::instance()(LOG_ECHO, "Can't remove layer %i of %i\n", layer, getLayerCount());
        return;
    }
    const auto started = std::chrono::steady_clock::now();
    const int frame = mDocument.mCurrentFrame;
    UndoLinker linker(*this, "Remove Layer", false);
    Loggin::instance()(LOG_ECHO, "Deleting layer %i\n", layer);
    if (!verifyCels())
        Util::debuggerBreak("Cel verification failed");
    // Held as a pointer because the nested removals below can change this layer's number.
    Layer* doomed = mDocument.mLayers[size_t(layer)];
    if (doomed->mStatic.maskLayer >= 0 && doomed->mStatic.maskLayer < getLayerCount())
        removeLayer(doomed->mStatic.maskLayer);
    if (doomed->mType == Layer::LayerGroup || doomed->mType == Layer::LayerRoot) {
        // The first child is taken each time, since a removal drops it from the list and the next
        // one moves up. The count taken beforehand ends the loop even if a child stays in place.
        const size_t kids = doomed->mChildren.size();
        for (size_t i = 0; i < kids && !doomed->mChildren.empty(); ++i)
            removeLayer(doomed->mChildren.front());
    }
    // Read again because the mask and children are gone by now. A group numbered 5 with children 2
    // and 3 is number 3 at this point.
    layer = doomed->mNumber;
    // Lives until the function returns, so cel script events stay suppressed through the removal
    // of the cels and the selection of the next cel, and then get back the value they had.
    FlagRestorer suppression(mSuppressCelScriptEvents);
    mSuppressCelScriptEvents = true;
    {
        Util::GUISuspender suspender;
        // Bounded by the cel limit, so a cel that could not be removed does not keep the loop
        // going.
        for (int n = 0; !doomed->mCels.empty() && n < kMaxCels; ++n)
            removeCel(doomed->mCels.front()->mIndex);
        for (Cel* cel : mDocument.mCels) {
            // Cels on higher layers get their new layer number here, ahead of the layers
            // themselves: after the removal of layer 2, a cel on layer 4 belongs to layer 3.
            if (cel->mProperties.layer > layer) {
                cel->dirtyCache();
                cel->mProperties.layer = int16_t(cel->mProperties.layer - 1);
            }
        }
        mDocument.mCelsByLayer.dropLayer(layer);
        // For a mask, mParent names its owner, with -1 for the root. The owner's link is cleared
        // through setStaticLayerProperties, so that undo has a record of it, and before the
        // numbers shift, while mParent still names the right layer.
        if (doomed->mType == Layer::LayerMask && doomed->mParent >= -1 && doomed->mParent < getLayerCount()) {
            Layer::StaticProps props = getLayer(doomed->mParent)->mStatic;
            props.maskLayer = -1;
            setStaticLayerProperties(doomed->mParent, props, true);
        }
        UndoRecordScope scope(*this, UndoField::DeleteLayer, "-----------Remove Layer");
        // Taken while the layer is still in its parent's list and its cels are gone. The upper 32
        // bits of the spot go into from.x and the lower 32 into from.y, the places where
        // moveLayerTimeline records parent and position.
        if (UndoField* record = scope.record()) {
            record->layerData.oldLayer = doomed->toData();
            const int64_t spot = doomed->getParentSpot();
            record->layerData.from = QMath::IVec2(int(spot >> 32), int(spot & 0xffffffff));
            record->layerData.to = QMath::IVec2(layer, 0);
            record->layerData.layerType = doomed->mType;
        }
        scope.finish();
        // A mask is in no children list, so there is nothing to take it out of.
        if (doomed->mType != Layer::LayerMask) {
            if (Layer* parent = doomed->mParent >= -1 && doomed->mParent < getLayerCount() ? getLayer(doomed->mParent)
                                                                                           : nullptr) {
                std::printf("Before removal, parent(%i) has %i kids\n", doomed->mParent, int(parent->mChildren.size()));
                parent->removeChild(layer);
                std::printf("After removal, parent has %i kids\n", int(parent->mChildren.size()));
            }
        }
        Loggin::instance()(LOG_ECHO, "gonna delete layer.  list now:\n");
        logLayerList();
        // Renumbered before each shift, so that deltaNum finds its relatives by their numbers.
        for (int k = layer + 1; k < getLayerCount(); ++k) {
            // Each higher layer moves down one slot as its number drops, which keeps number and
            // index equal. With five layers and layer 2 removed, 3 and 4 become 2 and 3.
            mDocument.mLayers[size_t(k)]->deltaNum(-1);
            mDocument.mLayers[size_t(k - 1)] = mDocument.mLayers[size_t(k)];
        }
        // After the shift the last slot is a second pointer to the last layer. If the removed
        // layer was itself the last one, the loop did not run and this drops its own slot.
        mDocument.mLayers.pop_back();
        // Needs the type of the removed layer, so it comes before the delete.
        mDocument.mLayerTypes.remove(doomed->mType);
        delete doomed;
        rebuildFrames();
        // Steps down when the current number fell off the end: with four layers and number 3
        // current, it becomes 2. Removing the sole layer 0 while it is current leaves -1, the
        // root.
        if (mDocument.mCurrentLayer >= getLayerCount())
            --mDocument.mCurrentLayer;
        if (scope.recording())
            finishUndoState();
        // Selects the layer that moved into the freed number, or the one below if the last layer
        // was removed, at the frame that was current on entry.
        if (getLayerCount() > 0)
            setCel(layer < getLayerCount() ? layer : layer - 1, frame);
        // The numbers may be the current ones already while the cel they show is
        // another: the next stroke must compare against the cel it paints.
        copyToPrevoiusState();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        Loggin::instance()(LOG_ECHO, "layer delete took %.2f ms (%i layers and %i cels are left)\n", ms,
                           getLayerCount(), getCelCount());
        if (!verifyCels())
            Util::debuggerBreak("Cel verification failed");
        Loggin::instance()(LOG_ECHO, "Done with remove layer:  list now:\n");
        logLayerList();
    }
}

// Copies a layer with its cels, children and mask to a position under the given parent, and
// returns the copy. It returns nullptr for an invalid source, for a mask, or when the copy would
// not fit. The checks and limits are settled here once, and copyLayerTree does the work and
// recurses.
Layer* FavelApp::duplicateLayer(int source, int parent, int position)
{
    ScopedBlock block("duplicateLayer");
    Util::GUISuspender suspender;
    dropMoveBuffer();
    if (source < 0 || source >= getLayerCount()) {
        Util::debuggerBreak("Invalid duplicate layer");
        return nullptr;
    }
    // A copy of a mask alone would mask nothing: masks are copied with their layers.
    if (mDocument.mLayers[size_t(source)]->mType == Layer::LayerMask) {
        Util::debuggerBreak("A layer mask is copied only with its layer");
        return nullptr;
    }
    if (!verifyCels())
        Util::debuggerBreak("broken cels");
    UndoLinker linker(*this, "Duplicate Layer", true);
    // The whole copy must fit, so that a refusal leaves the document as it was.
    SubtreeSize size;
    // Counts the source itself and its whole subtree. The depth check then treats the copy as if
    // the source itself were moved under the parent.
    measureSubtree(*this, source, size, 0);
    if (refuseFullTables(size.layers, size.cels) || refuseDeepMove(source, parent))
        return nullptr;
    // Held across the whole copy, since each new layer and move would otherwise ask for its own
    // frame rebuild.
    RebuildDeferral deferral(*this);
    UndoRecordScope scope(*this, UndoField::DuplicateLayer, "Copy Layer");
    // The copy's first new layer opens the next record, which finishes this one.
    scope.release();
    if (UndoField* record = scope.record()) {
        record->layerData.from = QMath::IVec2(source, 0);
        record->layerData.to = QMath::IVec2(parent, position);
    }
    return copyLayerTree(source, parent, position, mDocument.mCurrentFrame);
}

// One layer of a duplication with its cels, then its children and its mask.
Layer* FavelApp::copyLayerTree(int source, int parent, int position, int frame)
{
    // The layer table holds pointers, so this one stays valid while the copies make the table
    // grow.
    Layer* original = mDocument.mLayers[size_t(source)];
    // Taken first: a copy made inside the source must not be copied again.
    const std::vector<int> children = original->mChildren;
    const std::vector<Cel*> sourceCels = original->mCels;
    Layer* copy = justAddLayer(original->mType, false);
    // Closes the record that justAddLayer left open, so the steps below get records of their own.
    if (!undoSuspended())
        finishUndoState();
    if (!copy)
        return nullptr;
    // The assignment below overwrites the whole layer, including the identity the copy has just
    // been given. Number and parent are saved here and put back after it.
    const int number = copy->mNumber;
    const int ownParent = copy->mParent;
    *copy = *original;
    copy->cloneProperties();
    copy->mNumber = number;
    copy->mParent = ownParent;
    // These lists came over from the original and still name its children, cels and frames. They
    // start empty and are filled by the steps below with the copy's own.
    copy->mChildren.clear();
    copy->mCels.clear();
    copy->mFrames.clear();
    copy->mStatic.name = Util::addCopyToString(original->mStatic.name);
    // Without this the copy would claim the original's mask as its own. The link is set at the
    // end, if the mask has been copied.
    copy->mStatic.maskLayer = -1;
    // justAddLayer put the copy under the root, and this takes it to its real place. A mask stays
    // out of the children lists, and the caller links it to its owner.
    if (copy->mType != Layer::LayerMask)
        moveLayerTimeline(number, parent, position);
    rebuildLayerFromCels(number, false);
    for (Cel* cel : sourceCels) {
        setCel(cel->mProperties.layer, cel->mProperties.firstFrame);
        // The cel keeps its first frame, which the search for instance targets below relies on.
        // The first cel that cannot be copied ends the loop, and the layer stays with those copied
        // so far.
        if (!duplicateCel(cel->mIndex, number, cel->mProperties.firstFrame))
            break;
    }
    // Instances inside the copy show the copied cels rather than the source layer's.
    for (Cel* cel : std::vector<Cel*>(copy->mCels)) {
        if (cel->mType != Cel::InstanceCel)
            continue;
        Cel* target = cel->resolve();
        // An instance that shows a cel on some other layer keeps its target.
        if (!target || target->mProperties.layer != source)
            continue;
        Cel* match = nullptr;
        // Finds the counterpart by first frame. If the source has a cel at frame 0 and an instance
        // of it at frame 8, the copied instance still resolves to the source's cel at 0 and is
        // pointed at the copy's cel at 0.
        for (Cel* candidate : copy->mCels) {
            if (candidate->mProperties.firstFrame == target->mProperties.firstFrame && candidate != cel)
                match = candidate;
        }
        if (match) {
            Cel::Properties props = cel->mProperties;
            props.instanceTarget = match->mUID;
            setBasicCelProperties(cel->mIndex, props, true);
        }
    }
    // Each child is placed at its index in the source's list, so the copies keep the order.
    for (size_t i = 0; i < children.size(); ++i)
        copyLayerTree(children[i], number, int(i), frame);
    if (!verifyCels())
        Util::debuggerBreak("broken cels");
    // Copying cels and children moved the current position. Going back to the source gives
    // justAddLayer a valid layer from which to take the mask's provisional parent.
    setCel(source, frame);
    const int mask = original->mStatic.maskLayer;
    if (mask >= 0 && mask < getLayerCount()) {
        if (Layer* maskCopy = copyLayerTree(mask, number, 0, frame)) {
            // Replaces that provisional parent and sets the link from the owner, so that both
            // directions agree. The position 0 passed above has no effect for a mask.
            maskCopy->mParent = number;
            mDocument.mLayers[size_t(number)]->mStatic.maskLayer = maskCopy->mNumber;
        }
    }
    return mDocument.mLayers[size_t(number)];
}

// Moves a layer under a parent, where -1 is the root, or hands a mask to another owner. Invalid
// moves are turned away before the undo record is opened and the links change, so a refusal leaves
// the tree as it was. A moved layer becomes the current one; a moved mask does not.
void FavelApp::moveLayerTimeline(int layer, int parent, int position)
{
    ScopedBlock block("moveLayerTimeline");
    UndoLinker linker(*this, "Move Layer", false);
    if (layer == parent) {
        Loggin::instance()(LOG_ECHO, "Not moving layer %i because we can't parent it to itself\n", layer);
        return;
    }
    if (layer < 0 || layer >= getLayerCount() || parent < -1 || parent >= getLayerCount()) {
        Loggin::instance()(LOG_ECHO, "Invalid Layer move:  %i to %i of %i\n", layer, parent, getLayerCount());
        return;
    }
    Layer* moving = mDocument.mLayers[size_t(layer)];
    Layer* target = getLayer(parent);
    // A null result means the parent number is neither the root nor a valid layer, and then there
    // is no list to take the layer from.
    Layer* oldParent = moving->mParent >= -1 && moving->mParent < getLayerCount() ? getLayer(moving->mParent) : nullptr;
    if (!oldParent) {
        Util::debuggerBreak("This layer is powered by an orphan heart!");
        return;
    }
    // Masks hang on their owner's maskLayer link and have no position among the children, so this
    // branch swaps links and records -1 as the position.
    if (moving->mType == Layer::LayerMask) {
        if (target->mStatic.maskLayer >= 0) {
            Util::debuggerBreak("Moving a layer mask to a layer that already has a mask!\n");
            return;
        }
        if (target->mType == Layer::LayerMask) {
            Util::debuggerBreak("Masks can't have masks");
            return;
        }
        UndoRecordScope scope(*this, UndoField::MoveLayer, "Move Mask");
        if (UndoField* record = scope.record()) {
            record->layerData.from = QMath::IVec2(moving->mParent, -1);
            record->layerData.to = QMath::IVec2(parent, -1);
        }
        oldParent->mStatic.maskLayer = -1;
        target->mStatic.maskLayer = layer;
        moving->mParent = parent;
        scope.finish();
        postRedraw("Moved layer mask", true);
        invalidateLayerCaches();
        return;
    }
    const std::vector<int>& siblings = oldParent->mChildren;
    // Read before anything moves, both for the undo record and for the test for an unchanged
    // position.
    const int oldPosition = int(std::find(siblings.begin(), siblings.end(), layer) - siblings.begin());
    Loggin::instance()(LOG_ECHO, "Moving layer %i from (%i, %i) to parent %i, position %i\n", layer, moving->mParent,
                       oldPosition, parent, position);
    if (refuseDeepMove(layer, parent))
        return;
    // Putting a layer under one of its own descendants would cut that branch off from the root and
    // close it into a ring.
    if (layerIsAncestorOf(layer, parent)) {
        Util::debuggerBreak("Creating circular hierarchy.  Aborting before the universe is rent asunder");
        return;
    }
    const int n = int(target->mChildren.size());
    int p = std::max(0, position);
    // The position counts in the list after the layer has been taken out. In its own parent the
    // list is then one shorter, so n - 1 is the last place; in another parent n appends. With
    // three children in the target, a request for 7 becomes 2 or 3 respectively.
    if (target == oldParent) {
        p = std::min(p, n - 1);
        if (p == oldPosition) {
            Loggin::instance()(LOG_ECHO, "No change in layer position.  Skipping\n");
            return;
        }
    } else {
        p = std::min(p, n);
    }
    if (target->mType != Layer::LayerGroup && target->mType != Layer::LayerRoot) {
        Util::debuggerBreak("Trying to add layer to non-group");
        return;
    }
    UndoRecordScope scope(*this, UndoField::MoveLayer, "Move Layer");
    // Records the clamped position, the one really used, rather than the one asked for.
    if (UndoField* record = scope.record()) {
        record->layerData.from = QMath::IVec2(moving->mParent, oldPosition);
        record->layerData.to = QMath::IVec2(parent, p);
    }
    // Taken out first, because p was worked out for the list without the layer. The frames are
    // rebuilt after both lists and the parent link agree.
    oldParent->removeChild(layer);
    target->addChild(layer, p);
    moving->mParent = parent;
    rebuildFrames();
    scope.finish();
    updateAllFrames(Util::swf("Layer %i moved to position %i:%i", layer, parent, p));
    setCel(layer, mDocument.mCurrentFrame);
    invalidateLayerCaches();
    Util::updateGUIValues(true);
    if (!verifyCels())
        Util::debuggerBreak("Animation data broken after moving layer");
}

// Gives a layer, or the root as -1, a mask with one cel at frame 0, and returns the mask. It
// returns nullptr if the layer is invalid, is a mask itself, already has one, or if there is no
// room.
Layer* FavelApp::addMaskForLayer(int layer)
{
    UndoLinker linker(*this, "Add Layer Mask", false);
    Loggin::instance()(LOG_ECHO, "Adding mask for layer %i\n", layer);
    if (layer < -1 || layer >= getLayerCount()) {
        Util::debuggerBreak("Invalid layer in addMaskForLayer");
        return nullptr;
    }
    Layer* owner = getLayer(layer);
    if (owner->mType == Layer::LayerMask || owner->mStatic.maskLayer >= 0) {
        Loggin::instance()(LOG_ECHO, "Not adding layer mask because layer %i can't have one\n", layer);
        return nullptr;
    }
    // The mask and its first cel must both fit before the current position changes.
    if (refuseFullTables(1, 1))
        return nullptr;
    // This also makes the owner the source of the mask's pixel settings, which justAddLayer copies
    // from the current layer.
    setCel(layer, mDocument.mCurrentFrame);
    // justAddLayer parents a mask to the current layer and keeps it out of every children list.
    Layer* mask = justAddLayer(Layer::LayerMask, false);
    if (!undoSuspended())
        finishUndoState();
    if (!mask)
        return nullptr;
    mask->mParent = layer;
    // The mask has taken over the owner's pixelLayer setting, so a pixel layer gets an image cel
    // for its mask and other layers get a favel cel.
    const Cel::CelType celType = mask->mStatic.pixelLayer == 1 ? Cel::ImageCel : Cel::FavelCel;
    if (!justAddCel(mask->mNumber, 0, celType))
        Util::debuggerBreak("Mask %i has no cel", mask->mNumber);
    rebuildFrames();
    // Works on a copy of the settings and hands it to setStaticLayerProperties, which needs the
    // old block still in place to compare and record. Setting the link directly would leave undo
    // without it.
    Layer::StaticProps props = getLayer(layer)->mStatic;
    props.maskLayer = mask->mNumber;
    setStaticLayerProperties(layer, props, true);
    // The panel shows a group's mask among its property rows.
    Layer* masked = getLayer(layer);
    LayerRow& row = masked->mType == Layer::LayerGroup || masked->mType == Layer::LayerRoot
                        ? static_cast<LayerRow&>(masked->mPropertyRoot)
                        : *masked;
    // A layer's own row is part of its record (a group's property rows are not): the
    // record before and after lets undo close the row again.
    UndoRecordScope scope(*this, UndoField::ModifyLayer, "Show Layer Mask",
                          !row.expanded && &row == static_cast<LayerRow*>(masked));
    // The state before is taken here and the state after below, so the change of expanded has to
    // stay between the two.
    if (UndoField* record = scope.record()) {
        record->layerData.layer = layer;
        record->layerData.oldLayer = masked->toData();
    }
    row.expanded = true;
    if (UndoField* record = scope.record())
        record->layerData.newLayer = masked->toData();
    return mask;
}

// Gives a layer another number and table slot and leaves the shape of the tree as it is. Layers
// with children are refused, and no undo record is made here.
void FavelApp::setLayerNumber(int layer, int target)
{
    if (layer < 0 || layer >= getLayerCount()) {
        Util::debuggerBreak("Invalid move layer number %i", layer);
        return;
    }
    if (!mDocument.mLayers[size_t(layer)]->mChildren.empty()) {
        Util::debuggerBreak("Setting layer number for a layer with children.  Just say no!\n");
        return;
    }
    if (target < 0 || target >= getLayerCount()) {
        Util::debuggerBreak("Invalid target layer number %i", target);
        return;
    }
    // The layers between the two places move one step towards the old place. Every
    // link (parents, children lists, masks and their owners) is rewritten through the
    // whole renumbering at once, so no link ever names a number in transit.
    const int step = layer < target ? 1 : -1;
    // Maps an old number to its new one. Moving layer 1 to 4 gives step 1: 1 becomes 4, then 2, 3
    // and 4 become 1, 2 and 3, while 0 and 5 stay. Moving 4 to 1 gives step -1, and 1, 2 and 3
    // become 2, 3 and 4.
    const auto renumbered = [&](int n) {
        if (n == layer)
            return target;
        return (n - layer) * step > 0 && (target - n) * step >= 0 ? n - step : n;
    };
    // Starts at -1 because the root's children list and mask link hold numbers too. The root keeps
    // its own number, and negative links, meaning the root or no mask, are left alone.
    for (int n = -1; n < getLayerCount(); ++n) {
        Layer* l = getLayer(n);
        if (n >= 0)
            l->mNumber = renumbered(l->mNumber);
        if (l->mParent >= 0)
            l->mParent = renumbered(l->mParent);
        for (int& child : l->mChildren)
            child = renumbered(child);
        if (l->mStatic.maskLayer >= 0)
            l->mStatic.maskLayer = renumbered(l->mStatic.maskLayer);
    }
    // Held aside because the first step of the shift overwrites its slot. The slots move the same
    // way as the numbers did, so index and mNumber agree again afterwards.
    Layer* moved = mDocument.mLayers[size_t(layer)];
    for (int k = layer; k != target; k += step)
        mDocument.mLayers[size_t(k)] = mDocument.mLayers[size_t(k + step)];
    mDocument.mLayers[size_t(target)] = moved;
    for (Layer* owner : mDocument.mLayers) {
        // Each layer's cel list moved along with it, so the owner's new number is the right one
        // for its cels.
        for (Cel* cel : owner->mCels) {
            cel->dirtyCache();
            cel->mProperties.layer = int16_t(owner->mNumber);
        }
    }
    // Whatever was filed under the old layer numbers is dropped before the frames are rebuilt.
    mDocument.mCelsByLayer.forget();
    rebuildFrames();
}

// Replaces a layer's whole block of static settings, with -1 for the root. The result tells
// whether this call opened a new undo record, not whether the settings were taken: a call that
// joins an open record applies the settings and returns false.
bool FavelApp::setStaticLayerProperties(int layer, const Layer::StaticProps& props, bool commit)
{
    ScopedBlock block("setStaticLayerProperties");
    Layer* target = layer >= -1 && layer < getLayerCount() ? getLayer(layer) : nullptr;
    if (!target) {
        Loggin::instance()(LOG_ECHO, "Invalid layer %i for setStaticLayerProperties (%i layers)\n", layer,
                           getLayerCount());
        return false;
    }
    if (!props.fitsStaticBlock()) {
        Util::debuggerBreak("Layer %i's settings would outgrow their record", layer);
        return false;
    }
    // Kept as a copy, since the block is overwritten next and the comparisons and the undo record
    // below need the earlier values.
    const Layer::StaticProps old = target->mStatic;
    target->mStatic = props;
    if (old.pivot.x != props.pivot.x || old.pivot.y != props.pivot.y || old.pivot.z != props.pivot.z)
        updateLayerTransform();
    target->getPropertiesForBlendShader(props.blendMode);
    const bool loopsChanged = !sameLoops(old.loops, props.loops);
    const bool changed = !(old == props);
    // An unchanged block ends here unless the call commits. A commit goes on even without a
    // change, so that a record left open by earlier uncommitted calls can be closed.
    if (!changed && !commit)
        return false;
    SharedRecordScope scope(*this, UndoField::SetLayerStaticProperties, "Set Layer Data",
                            [](const UndoField&) { return true; }, commit);
    // The old settings are stored just by the call that opens the record, while the new ones are
    // stored by each call that shares it. Undo thus goes back to the state before the first change
    // of a series.
    if (scope.opened()) {
        Loggin::instance()(LOG_ECHO, "Added Layer Static Properties Undo State for layer %i\n", layer);
        scope.record()->layerData.oldStatic = old;
        scope.record()->layerData.from = QMath::IVec2(layer, 0);
    }
    if (UndoField* record = scope.record())
        record->layerData.newStatic = props;
    if (old.visible != props.visible) {
        Loggin::instance()(LOG_ECHO, "Update visibility of layer (%s, %i) to %i\n", props.name.c_str(), layer,
                           int(props.visible));
        updateAllFrames(Util::swf("Layer %i visibility changed", layer));
        markDocumentColorsStale();
        invalidateLayerCaches();
    }
    // Loops take part in deciding which cel a frame shows, so the frames and this layer's cel data
    // are made again.
    if (loopsChanged) {
        rebuildFrames();
        invalidateLayerCaches();
        rebuildLayerFromCels(layer, false);
    }
    scope.finish();
    postRedraw("cel properties set", !commit);
    if (commit)
        Util::updateGUIValues(true);
    return scope.opened();
}

// Changes one property row (opacity, glow, transform or grid) of a layer at a frame and leaves the
// other rows alone. As with setStaticLayerProperties, the result tells whether this call opened an
// undo record. A bad row, layer or frame is refused before anything is changed.
bool FavelApp::setDynamicLayerProperty(int row, int layer, int frame, const Layer::DynamicProps& props, bool commit)
{
    ScopedBlock block("setDynamicLayerProperty");
    if (row < Layer::OpacityRow || row > Layer::GridRow) {
        Util::debuggerBreak("Setting invalid layer property");
        return false;
    }
    Layer* target = layer >= -1 && layer < getLayerCount() ? getLayer(layer) : nullptr;
    if (!target) {
        Util::debuggerBreak("Bad layer for setDynamicLayerProperties");
        Loggin::instance()(LOG_ECHO, "Invalid layer %i for setDynamicLayerProperties (%i layers)\n", layer,
                           getLayerCount());
        return false;
    }
    if (frame < 0 || frame >= getNumAnimationFrames()) {
        Util::debuggerBreak("Bad frame for setDynamicLayerProperties");
        Loggin::instance()(LOG_ECHO, "Invalid frame %i for setDynamicLayerProperties (%i frames)\n", frame,
                           getNumAnimationFrames());
        return false;
    }
    // A row that is not animated keeps its value at frame 0, so a call for frame 12 on such a row
    // reads, writes and records frame 0.
    const int f = target->mBuiltIn[size_t(row)].animated ? frame : 0;
    const Layer::DynamicProps current = target->dynamicData(f, true);
    const Layer::DynamicProps values = withGroup(current, row, props);
    if (values == current && !commit)
        return false;
    // One slice for each layer at this frame, starting with the root at -1. They have to be taken
    // before setTimeData writes the new values, or undo would hold the changed ones.
    std::vector<Layer::Slice> before;
    for (int n = -1; n < getLayerCount(); ++n)
        before.push_back(getLayer(n)->getSlice(f));
    // The flat copy may be stale against the rows, so undo cannot make it again from them.
    const Layer::DynamicProps flatBefore = std::as_const(target->mDynamic)[size_t(f)];
    target->setTimeData(values, f, true, false);
    updateLayerTransform();
    SharedRecordScope scope(
        *this, UndoField::ModifyPropertySlice, "Modify " + target->mBuiltIn[size_t(row)].name,
        [&](const UndoField& open) { return open.layerData.from.x == layer && open.frameData.frame == f; }, commit);
    UndoField* record = scope.record();
    // Stored once, when the record is opened, so later calls that share it do not replace the
    // starting values with intermediate ones.
    if (scope.opened()) {
        Loggin::instance()(LOG_ECHO, "Added modify slice Undo State for layer %i\n", layer);
        record->frameData.oldSlices = before;
        record->layerData.oldDynamic = flatBefore;
        record->frameData.frame = f;
        record->layerData.from = QMath::IVec2(layer, 0);
    }
    updateAllFrames("Layer Dynamic Properties were changed");
    if (values.glow != current.glow)
        postCelUpdate();
    if (values.opacity != current.opacity) {
        Loggin::instance()(LOG_ECHO, "Set layer %i opacity to %.2f at frame %i\n", layer, double(values.opacity), f);
        postCelUpdate();
    }
    if (record)
        record->layerData.newDynamic = values;
    scope.finish();
    postRedraw("cel properties set", !commit);
    if (commit)
        Util::updateGUIValues(true);
    return scope.opened();
}

// A check that reports to the log and changes nothing. It returns false if a selected cell lies
// outside the grid, or if the cel found for the current position disagrees with the layer's own
// frame table or carries another layer number.
bool FavelApp::verifySelectionConsistency()
{
    // Multiplied in 64 bits so the product cannot overflow an int. A grid of 100 by 50 has 5000
    // cells, which makes 4999 the last valid index.
    const int64_t cells = int64_t(FAVEL_WIDTH) * FAVEL_HEIGHT;
    // Index -1 is an entry a move took off the canvas: it keeps its place to come back.
    for (const ZizIndex& cell : getSelectedFavels()) {
        if (cell.index < -1 || cell.index >= cells) {
            Loggin::instance()(LOG_WARN, "Selected cell %i lies outside the grid\n", cell.index);
            return false;
        }
    }
    bool isKey = false;
    const Cel* shown = getCel(mDocument.mCurrentLayer, mDocument.mCurrentFrame, isKey);
    const Layer* layer = mDocument.mCurrentLayer >= 0 && mDocument.mCurrentLayer < getLayerCount() ? mDocument.mLayers[size_t(mDocument.mCurrentLayer)] : nullptr;
    // With no cel shown, or on a layer that is neither plain nor a mask, there is nothing to
    // compare, and that counts as consistent.
    if (!shown || !layer || (layer->mType != Layer::LayerPlain && layer->mType != Layer::LayerMask))
        return true;
    // The frame table can be shorter than the current frame. The null that results counts as a
    // mismatch and is logged as cel -1.
    const Cel* byLayer = size_t(mDocument.mCurrentFrame) < layer->mFrames.size() ? layer->mFrames[size_t(mDocument.mCurrentFrame)].cel : nullptr;
    if (byLayer != shown) {
        Loggin::instance()(LOG_ECHO, "Current Cel-by-layer (%i, on layer %i, frame %i) doesn't match active cel (%i)\n",
                           byLayer ? byLayer->mIndex : -1, mDocument.mCurrentLayer, mDocument.mCurrentFrame, shown->mIndex);
        return false;
    }
    if (shown->mProperties.layer != mDocument.mCurrentLayer) {
        Loggin::instance()(LOG_ECHO, "Current cel's layer (%i) doesn't match current layer number (%i)!\n",
                           int(shown->mProperties.layer), mDocument.mCurrentLayer);
        return false;
    }
    return true;
}

void FavelApp::setLayerAuditionMode(bool on)
{
    // Setting the mode it already has keeps the layer caches and asks for no redraw.
    if (on == mLayerAuditionMode)
        return;
    mLayerAuditionMode = on;
    invalidateLayerCaches();
    std::printf("Layer audition mode set to %i\n", int(on));
    postRedraw("Layer Audition Setting Changed", true);
}

// Looks the effect up by name and adds it to the current layer's post effects; an unknown name
// leaves the layer as it is.
void FavelApp::addPFXToCurrentLayer(const std::string& name)
{
    Layer* layer = currentLayerOrRoot();
    TykShader* shader = getPostShader(name);
    if (!shader) {
        Loggin::instance()(LOG_ECHO, "Attempting to add unknown shader %s to layer\n", name.c_str());
        return;
    }
    // The full effect list is taken before and after the addition, so the record holds two
    // complete states rather than the added entry.
    const std::vector<BinaryData> before = layer->getPostShaderData();
    layer->addPostShader(ShaderProperties(shader));
    const std::vector<BinaryData> after = layer->getPostShaderData();
    UndoRecordScope scope(*this, UndoField::ModifyPostProcessSettings, "Add Post Effect");
    if (UndoField* record = scope.record()) {
        record->layerData.oldShaderData = before;
        record->layerData.newShaderData = after;
        record->layerData.from = QMath::IVec2(layer->mNumber, 0);
    }
    scope.finish();
    postRedraw("Added PFX", true);
    Util::updateGUIValues(true);
}

// A row whose ancestor is also named goes with it; the others are found again by
// serial before each removal, since removals renumber layers and free rows.
void FavelApp::removeStuff(std::vector<LayerRow*> rows)
{
    UndoLinker linker(*this, "Delete", false);
    Loggin::instance()(LOG_ECHO, "Deleting %i layerRows\n", int(rows.size()));
    std::vector<uint64_t> serials;
    for (LayerRow* row : rows) {
        // The row pointers are used just in this first loop, where nothing is removed yet. From a
        // group, its child and an unrelated layer, the group and the unrelated layer remain; the
        // child goes when removeLayer takes the group's children.
        const bool underAnother = std::any_of(rows.begin(), rows.end(), [&](LayerRow* other) {
            return other != row && other->isAncestorOf(row);
        });
        // A row given twice is entered once.
        const bool named = std::any_of(serials.begin(), serials.end(), [&](uint64_t s) { return s == row->rowSerial(); });
        if (underAnother)
            Loggin::instance()(LOG_ECHO, "%s has an ancestor in the list.  Removing from list\n",
                               row->getDescription().c_str());
        else if (!named)
            serials.push_back(row->rowSerial());
    }
    for (uint64_t serial : serials) {
        // Finds nothing if an earlier removal has already freed the row, and both branches below
        // then skip it.
        LayerRow* row = LayerRow::findLive(serial);
        if (Layer* layer = row ? row->asLayer() : nullptr) {
            // The root is passed over without a message. The layer's number is read at this moment
            // because the removals before it may have shifted it.
            if (layer->mType != Layer::LayerRoot)
                removeLayer(layer->mNumber);
        } else if (ShaderProperties* effect = row ? row->asShaderProperties() : nullptr) {
            if (Layer* owner = row->getLayer())
                owner->removeProperty(effect);
        }
    }
    Util::updateGUIValues(true);
}
