// Where a drag over the layer tree or the cel table would land, and the cel move
// that a cel drop makes.
#include "document/Favels.h"
#include "document/Layer.h"
#include "document/Locator.h"
#include "files/UndoLinker.h"
#include "foundation/Loggin.h"
#include "foundation/UtilDesktop.h"
#include "foundation/UtilFileTypes.h"
#include "layers/LayerModel.h"
#include "layers/LayerSelection.h"
#include "layers/ShaderProperties.h"
#include "layers/ZwLayerTree.h"

#include <QMimeData>

#include <cstdio>
#include <cstdlib>

namespace {
// getDropIndex turns a position and drag data into a landing: it stores the position and target
// index, works out the drop indicator, decodes the data with readDrag and lets the layer tree's or
// the cel table's rules decide. The stored values stay in the view for the drop that may follow.
// moveCels serves both stages: as a test it answers whether the selected cels fit, and otherwise
// it makes the same checks again before moving or copying them.
FavelApp& app() { return FavelApp::instance(); }

// Test y for a refusal, not x: the layer tree's landing on the empty viewport is (-1, 0), which is
// accepted.
const QMath::IVec2 kRefused(-1, -1);

// A group row takes drops onto it everywhere but within this many pixels of its edges.
constexpr int kGroupEdge = 6;

QMath::IVec2 spotOf(const Layer& layer)
{
    const int position = LayerSelection::positionInParent(layer);
    return position < 0 ? kRefused : QMath::IVec2(layer.mParent, position);
}

bool canHoldChildren(const Layer& layer) { return layer.mType == Layer::LayerGroup || layer.mType == Layer::LayerRoot; }

} // namespace

ZwLayerTree::DragValues ZwLayerTree::readDrag(const QMimeData& data)
{
    DragValues drag;
    const int frames = LayerModel::frameCount();
    // A present key whose value is no integer in its range spoils the whole drag.
    const auto number = [&](const char* key, int fallback, int low, int high) {
        // A missing key is no error and gives the fallback. For the layer that is -2, because -1
        // is within the accepted range and is passed on to getLayer.
        if (!data.hasFormat(key))
            return fallback;
        const QByteArray bytes = data.data(key);
        bool ok = false;
        // The text is cut at the first NUL byte and trimmed, so a value stored with its terminator
        // still parses.
        const int value = QByteArray(bytes.constData(), int(qstrnlen(bytes.constData(), uint(bytes.size())))).trimmed().toInt(&ok);
        // With 24 frames, "Frame" may be 0 to 23; a value of 24 makes the drag invalid.
        if (!ok || value < low || value > high)
            drag.valid = false;
        return ok ? value : fallback;
    };
    drag.layer = number("Layer", -2, -1, app().getLayerCount() - 1);
    drag.frame = number("Frame", -1, 0, frames - 1);
    drag.property = number("Property", -1, 0, Locator::kMaxTextNumber);
    // A property key locator overrides the "Property" value. Its number is not held to a layer's
    // property count here, so the users of drag.property compare it with getPropertyCount before
    // they look the property up.
    const Locator first(data.data("LocatorData").left(int(Locator::kTextLength)).toStdString());
    if (first.kind == Locator::PropertyKey)
        drag.property = first.property;
    drag.file = Util::getFilenameFromMimeData(&data);
    return drag;
}

// The row is split at its middle, and d is the signed distance from there. In a group row 30
// pixels high, half is 15: 10 pixels below the top, d is -5 and 15 - 5 = 10 reaches the edge
// limit, so the drop goes onto the group. At 3 pixels, d is -12 and only 3 remain, so it goes
// above.
void ZwLayerTree::updateDropIndicator()
{
    const QModelIndex index = indexAt(mDragPos);
    const QRect rect = visualRect(index);
    const int half = (rect.bottom() + 1 - rect.top()) / 2;
    const int d = mDragPos.y() - rect.top() - half;
    mDropIndicator = !index.isValid() ? 3 : d > 0 ? 2 : 1;
    LayerRow* row = LayerModel::rowOf(index);
    Layer* layer = row ? row->getLayer() : nullptr;
    if (layer && layer->mType == Layer::LayerGroup && half - std::abs(d) >= kGroupEdge)
        mDropIndicator = 0;
}

QMath::IVec2 ZwLayerTree::getDropIndex(const QPoint& pos, const QMimeData* data, bool copy)
{
    if (!data)
        return kRefused;
    // The position must be stored before updateDropIndicator, which reads it. It and the target
    // index are kept even when the drag is refused below.
    mDragPos = pos;
    mDropTargetIndex = indexAt(pos);
    updateDropIndicator();
    LayerRow* targetRow = LayerModel::rowOf(mDropTargetIndex);
    const DragValues drag = readDrag(*data);
    // A property number means nothing without the frame of its key.
    if (!drag.valid || (drag.frame == -1 && drag.property != -1))
        return kRefused;
    if (!drag.file.empty() && Util::whatTypeIs(drag.file) != Util::FILE_TYPE_IMAGE)
        return kRefused;
    Layer* source = drag.layer == -2 ? nullptr : app().getLayer(drag.layer);
    if (mIsCelTable)
        return celTableLanding(source, drag, targetRow, copy);
    // The layer tree takes whole layers; a drag that names a frame or a property belongs to the
    // cel table.
    if (drag.property != -1 || drag.frame != -1 || !source)
        return kRefused;
    return layerTreeLanding(*source, targetRow ? targetRow->getLayer() : nullptr);
}

// Child lists show in reverse: position p + 1 is the row just above the child at p.
QMath::IVec2 ZwLayerTree::layerTreeLanding(Layer& source, Layer* target) const
{
    // The root goes nowhere; a layer never into its own subtree.
    if (source.mType == Layer::LayerRoot || (target && source.isAncestorOf(static_cast<const Layer*>(target))))
        return kRefused;
    // Children A, B, C at positions 0, 1, 2 show as C, B, A. Above B is therefore position 2 and
    // below B position 1, while a drop onto a group gives 0, its lowest row.
    switch (mDropIndicator) {
    case 0:
        return target && canHoldChildren(*target) ? QMath::IVec2(target->mNumber, 0) : kRefused;
    case 1: {
        const QMath::IVec2 spot = target ? spotOf(*target) : kRefused;
        // The refusal is tested before adding 1, since -1 + 1 would pass as position 0.
        return spot.y < 0 ? kRefused : QMath::IVec2(spot.x, spot.y + 1);
    }
    case 2:
        if (!target)
            return kRefused;
        // The row shown below an open group is its topmost child, so the drop lands inside the
        // group, at the end of its list.
        if (target->expanded)
            return canHoldChildren(*target) ? QMath::IVec2(target->mNumber, int(target->mChildren.size())) : kRefused;
        return spotOf(*target);
    default:
        return QMath::IVec2(-1, 0);
    }
}

QMath::IVec2 ZwLayerTree::celTableLanding(Layer* source, const DragValues& drag, LayerRow* targetRow, bool copy)
{
    const int t = mDropTargetIndex.column() - 1;
    // Several cells of one layer and frame move along their own rows, so the target supplies only
    // the frame. One selected row with a key at t refuses the whole drop. The (0, 0) merely says
    // yes.
    if (selectionIsAllSameLayerAndFrame() && selectedIndexes().size() >= 2) {
        if (!targetRow)
            return kRefused;
        for (const QModelIndex& index : selectedIndexes()) {
            LayerRow* row = LayerModel::rowOf(index);
            if (!row || row->hasKeyAtFrame(t))
                return kRefused;
        }
        return QMath::IVec2(0, 0);
    }
    if (ShaderProperties* props = targetRow ? targetRow->asShaderProperties() : nullptr) {
        const ShaderProperties* dragged = source && drag.property >= 0 && drag.property < source->getPropertyCount()
                                              ? source->getProperty(drag.property)
                                              : nullptr;
        return dragged && props->hasMatchingUniforms(dragged) ? QMath::IVec2(0, 0) : kRefused;
    }
    if (drag.property != -1)
        return kRefused;
    Layer* target = targetRow ? targetRow->getLayer() : nullptr;
    // getLayer alone is not enough: the row must itself be the layer's row, not one that belongs
    // to it.
    if (!target || !targetRow->asLayer())
        return kRefused;
    const std::vector<Cel*> cels = getSelectedKeyCels();
    const bool file = !drag.file.empty();
    if (file || cels.empty())
        return app().canDropCelAt(target->mNumber, t, file) ? QMath::IVec2(target->mNumber, t) : kRefused;
    return moveCels(cels, mDropTargetIndex, copy ? Qt::CopyAction : Qt::MoveAction, true) ? QMath::IVec2(target->mNumber, t)
                                                                                          : kRefused;
}

bool ZwLayerTree::moveCels(const std::vector<Cel*>& cels, const QModelIndex& target, Qt::DropAction action, bool testOnly)
{
    const auto liveLayer = [](const QModelIndex& index) {
        LayerRow* row = LayerModel::rowOf(index);
        return row && row->rowTag == LayerRow::kAliveTag ? row->asLayer() : nullptr;
    };
    Layer* source = liveLayer(mPressIndex);
    Layer* into = liveLayer(target);
    if (!source || !into)
        return false;
    const bool copy = action == Qt::CopyAction;
    const int pressFrame = mPressIndex.column() - 1;
    // Pressed at column 5 and dropped at column 9, delta is 4: a cel that starts at frame 2 goes
    // to frame 6, which is column 7.
    const int delta = target.column() - 1 - pressFrame;
    const bool stays = delta == 0 && into == source && !copy;
    for (Cel* cel : cels) {
        const bool image = cel->resolve() && cel->resolve()->mType == Cel::ImageCel;
        // The cels must lie on the pressed cell's layer, and both layers must have the same
        // pixelLayer value. The target has to be a plain or mask layer.
        if ((image && into->mStatic.pixelLayer != 1) || cel->mProperties.layer != source->mNumber ||
            source->mStatic.pixelLayer != into->mStatic.pixelLayer ||
            (into->mType != Layer::LayerPlain && into->mType != Layer::LayerMask))
            return false;
        // A frame outside the table gives an invalid index. A selected landing cell is allowed on
        // a move, as its cel moves away too, but not on a copy, where it stays.
        const QModelIndex landing = target.sibling(target.row(), cel->mProperties.firstFrame + delta + 1);
        if (!stays && !canDropCelOntoIndex(landing, !copy))
            return false;
    }
    if (testOnly)
        return true;
    UndoLinker step(app(), copy ? "Copy Cels" : "Move Cels", false);
    // A cel waits while its landing frame is held by one that has yet to move away.
    std::vector<Cel*> pending = cels;
    // Cels at frames 2, 3 and 4 moving by 1 need three passes if listed in that order: 4 goes
    // first, then 3, then 2. The limit, 7 here, ends the loop if some cel can never land.
    const size_t passes = 2 * cels.size() + 1;
    for (size_t pass = 0; pass < passes && !pending.empty(); ++pass) {
        std::printf("drop list now:");
        for (const Cel* cel : pending)
            std::printf(" %i", cel->mIndex);
        std::printf("\n");
        // The index advances only past a cel that has to wait. A finished one is replaced by the
        // last in the list, which must then be looked at in the same place.
        for (size_t i = 0; i < pending.size();) {
            Cel* cel = pending[i];
            if (cel->mProperties.layer != source->mNumber)
                return false;
            const int frame = cel->mProperties.firstFrame + delta;
            const bool image = cel->resolve() && cel->resolve()->mType == Cel::ImageCel;
            const bool home = into == source && frame == cel->mProperties.firstFrame;
            // A cel that is already home skips the test, because its own key would block the
            // frame.
            if (!home && !app().canDropCelAt(into->mNumber, frame, image)) {
                ++i;
                continue;
            }
            if (!home) {
                Loggin::instance()(LOG_ECHO, "dropping cel %i to layer %i, frame %i\n", cel->mIndex, into->mNumber, frame);
                if (copy)
                    app().duplicateCel(cel->mIndex, into->mNumber, frame);
                else
                    app().moveCel(cel->mIndex, into->mNumber, frame);
            }
            pending[i] = pending.back();
            pending.pop_back();
        }
    }
    if (!pending.empty())
        Util::debuggerBreak("Failed to drop all our cels");
    return true;
}
