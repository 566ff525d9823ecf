// Carrying out a drop that the landing rules accepted: layers moved or copied in the
// layer tree; cels, property keys or both moved or copied in the cel table; an image
// file made into a cel. Each drop is one undo step.
#include "document/Favels.h"
#include "document/Layer.h"
#include "document/Locator.h"
#include "files/UndoLinker.h"
#include "foundation/Loggin.h"
#include "foundation/UtilFileTypes.h"
#include "layers/LayerModel.h"
#include "layers/LayerSelection.h"
#include "layers/ShaderProperties.h"
#include "layers/ZwLayerTree.h"

#include <QMimeData>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {
// performDrop decodes the drag data again and sends it to the code for an image file, a layer, a
// mixed selection, property keys or cels. It depends on what the preceding getDropIndex call left
// in the view, the position and target index, and on mDropSpot holding the accepted landing. A
// layer drop works out the final order of the children before moving them and then makes both
// trees follow the current layer. Cels go through moveCels, which checks them once more.
FavelApp& app() { return FavelApp::instance(); }

// The moving siblings go as one block at the gap below child `gap` of the parent's
// list, in their order. Their final places are worked out first; then each, lowest
// first, goes directly above what will be below it, so no move shifts another's slot.
void moveBlock(std::vector<Layer*> block, Layer& parent, int gap)
{
    // The block must consist of siblings: their positions are compared as places in one list.
    std::sort(block.begin(), block.end(), [](const Layer* a, const Layer* b) {
        return LayerSelection::positionInParent(*a) < LayerSelection::positionInParent(*b);
    });
    // The gap counts places in the list before the move. With children 1, 2, 3, 4, moving 1 and 3
    // to gap 4 gives the final order 2, 4, 1, 3.
    std::vector<int> final;
    for (int i = 0; i < int(parent.mChildren.size()); ++i) {
        const int child = parent.mChildren[size_t(i)];
        if (i == gap)
            for (const Layer* layer : block)
                final.push_back(layer->mNumber);
        // Block members are left out where they stood, even at the gap itself, so that none
        // appears twice.
        if (std::none_of(block.begin(), block.end(), [&](const Layer* l) { return l->mNumber == child; }))
            final.push_back(child);
    }
    // A gap at the end of the list is never met by the loop above, so the block is added here.
    if (gap >= int(parent.mChildren.size()))
        for (const Layer* layer : block)
            final.push_back(layer->mNumber);
    for (const Layer* layer : block) {
        if (layer == &parent)
            continue;
        const auto at = std::find(final.begin(), final.end(), layer->mNumber);
        // The list is read afresh for each move, and positions are counted without the moving
        // layer. In the example above, 1 goes after 4 in 2, 3, 4, at position 3; then 3 goes after
        // 1 in 2, 4, 1, again at position 3.
        std::vector<int> now = parent.mChildren;
        now.erase(std::remove(now.begin(), now.end(), layer->mNumber), now.end());
        int position = 0;
        if (at != final.begin())
            position = int(std::find(now.begin(), now.end(), *(at - 1)) - now.begin()) + 1;
        app().moveLayerTimeline(layer->mNumber, parent.mNumber, position);
    }
}

} // namespace

void ZwLayerTree::followCurrentInBoth()
{
    Layer* current = app().document().currentLayerOrRoot();
    // An unpaired tree has no twin, hence the null test.
    for (ZwLayerTree* tree : {this, mTwin})
        if (tree)
            tree->setCurrent(current, app().getCurrentFrame());
}

bool ZwLayerTree::performDrop(const QMimeData* data, Qt::DropAction action, bool fromThisTree)
{
    // A refused landing stops here, and so does a position with no row under it.
    if (!data || mDropSpot.y == -1 || !LayerModel::rowOf(indexAt(mDragPos)))
        return false;
    const DragValues drag = readDrag(*data);
    if (!drag.valid)
        return false;
    if (!drag.file.empty())
        return mIsCelTable && Util::whatTypeIs(drag.file) == Util::FILE_TYPE_IMAGE && dropImageFile(drag.file);
    Layer* source = drag.layer == -2 ? nullptr : app().getLayer(drag.layer);
    if (!mIsCelTable)
        return source && dropLayer(*source, action);
    // The name column stands for no frame.
    if (mDropTargetIndex.column() <= 0)
        return false;
    // The cases come in the same order as in celTableLanding, so the drop carries out the case
    // that was accepted. A mixed selection therefore goes ahead of a property named by the drag.
    if (selectionIsAllSameLayerAndFrame() && selectedIndexes().size() >= 2)
        return dropKeysAndCels(action);
    if (drag.property != -1)
        return dropPropertyKeys(*data, source, drag.frame, drag.property, action);
    const std::vector<Cel*> cels = getSelectedKeyCels();
    // The cels are taken from this view's own selection, which has nothing to do with a drag that
    // started elsewhere.
    return fromThisTree && !cels.empty() && moveCels(cels, mDropTargetIndex, action, false);
}

bool ZwLayerTree::dropImageFile(const std::string& path)
{
    LayerRow* row = LayerModel::rowOf(mDropTargetIndex);
    Layer* layer = row ? row->asLayer() : nullptr;
    if (!layer || (layer->mType != Layer::LayerPlain && layer->mType != Layer::LayerMask))
        return false;
    Loggin::instance()(LOG_ECHO, "Dropping an image file named %s onto the layer hierachy\n", path.c_str());
    // The undo step is opened before the cel is created, so that it spans both the new cel and the
    // loading of its image.
    UndoLinker step(app(), "Add Image Layer", false);
    Loggin::instance()(LOG_ECHO, "Dropped an image on the layer tree or cel table\n");
    Cel* cel = app().createCelAt(layer->mNumber, mDropTargetIndex.column() - 1, true);
    return cel && app().loadImageToCel(cel, path, QMath::IVec2(0, 0));
}

bool ZwLayerTree::dropLayer(Layer& source, Qt::DropAction action)
{
    Layer* parent = app().getLayer(mDropSpot.x);
    if (!parent)
        return false;
    const int gap = mDropSpot.y;
    Loggin::instance()(LOG_ECHO, "dropping layer %i (%s) to position (%i, %i)\n", source.mNumber,
                       source.mStatic.name.c_str(), mDropSpot.x, gap);
    // A copy takes the dragged layer alone, even when several are selected.
    if (action == Qt::CopyAction) {
        // The original stays: the copy takes the gap itself.
        app().duplicateLayer(source.mNumber, parent->mNumber, gap);
    } else {
        const std::vector<LayerRow*> rows = getSelectedRows(true);
        // The selection moves as a block only if its rows are sibling layers and the dragged layer
        // is among them; otherwise the dragged layer moves alone.
        const bool block = LayerSelection::allSiblingLayers(getSelectedRows(false)) &&
                           std::find(rows.begin(), rows.end(), &source) != rows.end();
        std::vector<Layer*> layers;
        if (block) {
            Loggin::instance()(LOG_ECHO, "Creating group from %i selected layers\n", int(rows.size()));
            for (LayerRow* row : rows)
                layers.push_back(row->asLayer());
        } else {
            layers.push_back(&source);
        }
        UndoLinker step(app(), layers.size() > 1 ? "Move Layers" : "", false);
        moveBlock(layers, *parent, gap);
    }
    followCurrentInBoth();
    return true;
}

// A cel with property keys of its layer, all at one frame: each to the drop's frame
// of its own row. A source key is reset only on a move from a frame other than 0
// (frame 0 holds the base values).
bool ZwLayerTree::dropKeysAndCels(Qt::DropAction action)
{
    std::printf("doing multidrop\n");
    const int t = mDropTargetIndex.column() - 1;
    const bool copy = action == Qt::CopyAction;
    UndoLinker step(app(), "Move Property Keyframe", false);
    for (const QModelIndex& index : selectedIndexes()) {
        const int f = index.column() - 1;
        // The selected cells share one frame, as performDrop has checked, so this return comes at
        // the first cell, before a change is made.
        if (f == t)
            return false;
        LayerRow* row = LayerModel::rowOf(index);
        Layer* layer = row ? row->asLayer() : nullptr;
        ShaderProperties* props = row ? row->asShaderProperties() : nullptr;
        if (layer) {
            Loggin::instance()(LOG_ECHO, "Moving cel as part of hybrid drag\n");
            if (Cel* cel = layer->getKeyCelAtFrame(f)) {
                if (copy)
                    app().duplicateCel(cel->mIndex, layer->mNumber, t);
                else
                    app().moveCel(cel->mIndex, layer->mNumber, t);
            }
        } else if (Layer* owner = props ? props->getLayer() : nullptr) {
            Loggin::instance()(LOG_ECHO, "Moving property key as part of hybrid drag\n");
            // The copy has to come before the reset, which would take away the value to be copied.
            owner->copyPropertyKeyframe(props, props, f, t);
            if (!copy && f != 0) {
                app().setLayer(owner->mNumber);
                owner->resetPropertyAtFrame(props, f);
                app().setLayer(owner->mNumber);
            }
        } else {
            Util::debuggerBreak("Bad drop in cel table....");
            return false;
        }
    }
    return true;
}

// One key, or several keys of one property moved together by the distance from the
// current cell. Every key is checked before the first changes.
bool ZwLayerTree::dropPropertyKeys(const QMimeData& data, Layer* source, int srcFrame, int srcProperty, Qt::DropAction action)
{
    const int t = mDropTargetIndex.column() - 1;
    // A drag that names no layer looks its property up in the layer that getLayer gives for -1.
    Layer* owner = source ? source : app().getLayer(-1);
    ShaderProperties* from = srcProperty >= 0 && srcProperty < owner->getPropertyCount() ? owner->getProperty(srcProperty) : nullptr;
    LayerRow* row = LayerModel::rowOf(mDropTargetIndex);
    ShaderProperties* props = row ? row->asShaderProperties() : nullptr;
    Layer* target = props ? props->getLayer() : nullptr;
    // A drop at the key's own frame within the source layer is refused, on another property's row
    // as well.
    if (!from || !target || (srcFrame == t && row->getLayer() == source))
        return false;
    const bool copy = action == Qt::CopyAction;
    Layer& fromLayer = *from->getLayer();
    UndoLinker step(app(), "Move Property Keyframe", false);
    Loggin::instance()(LOG_ECHO, "%s keyframe for %s from %i to frame %i\n", copy ? "Copy" : "Move", props->name.c_str(),
                       srcFrame, t);
    // The key is written to the target first and cleared at its source afterwards. The current
    // layer is switched for each part and is the target's again at the end.
    const auto moveKey = [&](int frame, int to, bool reset) {
        app().setLayer(target->mNumber);
        target->copyPropertyKeyframe(from, props, frame, to);
        if (!reset)
            return;
        app().setLayer(fromLayer.mNumber);
        fromLayer.resetPropertyAtFrame(from, frame);
        app().setLayer(target->mNumber);
    };
    const std::string text = data.data("LocatorData").toStdString();
    // Locator texts have a fixed length and stand one after another, so less than two lengths
    // means a single key, named by srcFrame and srcProperty.
    if (text.size() < 2 * Locator::kTextLength) {
        // When no source layer was named, a drop onto the key's own cell gets past the check
        // above; it changes nothing here.
        if (srcFrame != t || from != props)
            moveKey(srcFrame, t, srcFrame != 0 && !copy);
        // The refresh runs once this call has returned to the event loop; the timer is tied to
        // this view and dies with it.
        QTimer::singleShot(100, this, &ZwLayerTree::doRefresh);
        return true;
    }
    const int anchor = currentIndex().column() - 1;
    // With the current cell at frame 3 and the drop at frame 5, delta is 2, and a key at frame 4
    // goes to 6.
    const int delta = t - anchor;
    std::printf("current frame is %i\n", anchor);
    std::vector<int> frames;
    for (size_t at = 0; at + Locator::kTextLength <= text.size(); at += Locator::kTextLength) {
        const Locator key(text.substr(at, Locator::kTextLength));
        if (key.kind == Locator::PropertyKey)
            frames.push_back(key.frame);
        // The keys must belong to the very property they are dropped on, so several keys can shift
        // in time but not change to another property.
        if (key.kind == Locator::PropertyKey && key.resolveProperty() != props) {
            Loggin::instance()(LOG_ECHO, "Can't move because there's more than one property's keys selected\n");
            return false;
        }
    }
    const auto dragged = [&](int frame) { return std::find(frames.begin(), frames.end(), frame) != frames.end(); };
    for (int frame : frames) {
        // A landing frame that holds a key is allowed only on a move, and only when that key is
        // dragged too and so makes room.
        const int to = frame + delta;
        if (to < 0 || to >= LayerModel::frameCount() || (props->hasKeyAtFrame(to) && (copy || !dragged(to))))
            return false;
    }
    // Moving right, the latest key goes first. With keys at 2 and 3 and delta 1, 3 is copied to 4
    // before 2 overwrites 3; the other order would lose the value of 3.
    std::sort(frames.begin(), frames.end(), [&](int a, int b) { return delta > 0 ? a > b : a < b; });
    std::printf("new move order:\n");
    for (int frame : frames) {
        std::printf("%i moves to %i\n", frame, frame + delta);
        // A source frame that another dragged key lands on is not reset. In that example 3 is left
        // for the key from 2 to overwrite, and only 2 is cleared.
        moveKey(frame, frame + delta, !copy && frame != 0 && !dragged(frame - delta));
    }
    QTimer::singleShot(100, this, &ZwLayerTree::doRefresh);
    return true;
}
