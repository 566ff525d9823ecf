// Undoing and redoing the layer kinds: moving, adding, removing and copying layers,
// a layer's whole record, its settings and its rows of properties and effects.
#include "files/UndoApplier.h"

#include "document/Favels.h"
#include "files/UndoKinds.h"
#include "files/UndoTables.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"

#include <array>
#include <map>

using UndoApply::readLayer;

// ---- checks ----

bool UndoApplier::isMaskMove() const
{
    // Both positions must be -1. The x parts then name the layers that own the mask before and
    // after the move, instead of parents of a child.
    return r.layerData.from.y == -1 && r.layerData.to.y == -1;
}

std::string UndoApplier::checkLayerMove() const
{
    const QMath::IVec2 source = undo ? r.layerData.to : r.layerData.from;
    const QMath::IVec2 target = undo ? r.layerData.from : r.layerData.to;
    if (isMaskMove()) {
        // A layer holds one mask number, so the move needs a mask at the source and an empty place
        // at the target.
        if (!layerExists(source.x) || app.getLayer(source.x)->mStatic.maskLayer < 0)
            return "the moved mask is missing";
        return layerExists(target.x) && app.getLayer(target.x)->mStatic.maskLayer < 0 ? ""
                                                                                      : "the mask's owner is missing";
    }
    if (layerAtSpot(source) < 0)
        return "the moved layer is missing";
    return layerExists(target.x) ? "" : "its parent layer is missing";
}

std::string UndoApplier::checkLayerContent() const
{
    const UndoField::LayerData& d = r.layerData;
    if (!layerExists(d.layer))
        return "layer " + std::to_string(d.layer) + " is missing";
    // The data are read into a temporary layer, so unreadable data are refused while the document
    // is still untouched. modifyLayer loads the same bytes without testing the result.
    return readLayer(undo ? d.oldLayer : d.newLayer) ? "" : "its layer data don't read";
}

std::string UndoApplier::checkStaticProperties() const
{
    const int layer = r.layerData.from.x;
    return layerExists(layer) ? "" : "layer " + std::to_string(layer) + " is missing";
}

std::string UndoApplier::checkAddedLayer() const
{
    const int added = r.layerData.from.y;
    // layerExists also accepts -1, the root, which can't be an added layer; hence the second test.
    if (undo)
        return layerExists(added) && added >= 0 ? "" : "the added layer is missing";
    return app.getLayerCount() < FavelApp::kMaxLayers ? "" : "the document has all the layers it can hold";
}

std::string UndoApplier::checkLayerRemoval() const
{
    const int removed = r.layerData.to.x;
    if (undo)
        return checkDeletedLayer();
    return layerExists(removed) && removed >= 0 ? "" : "the layer is missing";
}

std::string UndoApplier::checkLayerCopy() const
{
    const int source = r.layerData.from.x;
    if (undo)
        return layerCopy() >= 0 ? "" : "the layer copy is missing";
    return layerExists(source) && source >= 0 ? "" : "the copied layer is missing";
}

std::string UndoApplier::checkDeletedLayer() const
{
    if (app.getLayerCount() >= FavelApp::kMaxLayers)
        return "the document has all the layers it can hold";
    const int number = r.layerData.to.x;
    // A number equal to the layer count is allowed and puts the layer at the end: with 4 layers, 4
    // fits and 5 doesn't.
    if (number < 0 || number > app.getLayerCount())
        return "its layer number doesn't fit";
    std::unique_ptr<Layer> layer = readLayer(r.layerData.oldLayer);
    if (!layer)
        return "its layer data don't read";
    // The recorded parent's number counts the layer coming back.
    const int parent = deletedParent() > number ? deletedParent() - 1 : deletedParent();
    // The layer can't be its own parent. The lookup uses today's numbers: if layer 2 is coming
    // back, a recorded parent 5 is found at 4, while a recorded parent 1 is still at 1.
    if (deletedParent() == number || !layerExists(parent))
        return "its parent layer is missing";
    const Layer* home = app.getLayer(parent);
    // A mask may return to a layer of another type, but other layers need a group or the root as
    // their parent.
    if (layer->mType != Layer::LayerMask && home->mType != Layer::LayerGroup && home->mType != Layer::LayerRoot)
        return "its parent layer is missing";
    return "";
}

// ---- lookups ----

int UndoApplier::layerAtSpot(QMath::IVec2 spot) const
{
    // The spot is (parent, position), with parent -1 for the root. The result is a layer number,
    // or -1 when the spot holds nothing.
    if (!layerExists(spot.x))
        return -1;
    const Layer* parent = app.getLayer(spot.x);
    if (spot.y < 0 || spot.y >= int(parent->mChildren.size()))
        return -1;
    return parent->mChildren[size_t(spot.y)];
}

// The (position, parent) a deleted layer was taken from, as its record keeps them.
int UndoApplier::deletedParent() const
{
    return r.layerData.from.y;
}

int UndoApplier::deletedPosition() const
{
    return r.layerData.from.x;
}

// A layer with its children and masks, and theirs.
int UndoApplier::treeSize(int n) const
{
    const Layer* layer = app.getLayer(n);
    // Counts the layer itself, then adds its mask's tree and its children's. A group with a plain
    // mask and two plain children gives 1 + 1 + 2 = 4. Numbers outside the layer table are passed
    // over, and so is a child entry that names the layer itself.
    int size = 1;
    if (layer->mStatic.maskLayer >= 0 && layer->mStatic.maskLayer < app.getLayerCount())
        size += treeSize(layer->mStatic.maskLayer);
    for (int child : layer->mChildren) {
        if (child >= 0 && child < app.getLayerCount() && child != n)
            size += treeSize(child);
    }
    return size;
}

// A layer copy is numbered first of the layers it made, which come last.
int UndoApplier::layerCopy() const
{
    const int source = r.layerData.from.x;
    if (source < 0 || source >= app.getLayerCount())
        return -1;
    // With 10 layers and a source tree of 3, the copy must be layer 7. It has to come after its
    // source and have the same type, else there is no copy to undo.
    const int copy = app.getLayerCount() - treeSize(source);
    if (copy <= source || app.getLayer(copy)->mType != app.getLayer(source)->mType)
        return -1;
    return copy;
}

// The layer the record's rows were taken from: the current layer, or the root when
// none was.
Layer* UndoApplier::rowsLayer() const
{
    const int n = r.layerData.layer;
    return n >= 0 && n < app.getLayerCount() ? app.getLayer(n) : app.getLayer(-1);
}

// ---- restores ----

void UndoApplier::moveLayer()
{
    const QMath::IVec2 source = undo ? r.layerData.to : r.layerData.from;
    const QMath::IVec2 target = undo ? r.layerData.from : r.layerData.to;
    // A mask's number comes from its owner's maskLayer, while another layer is looked up among its
    // parent's children. The check has already made sure that either lookup finds a layer.
    if (isMaskMove())
        app.moveLayerTimeline(app.getLayer(source.x)->mStatic.maskLayer, target.x, 0);
    else
        app.moveLayerTimeline(layerAtSpot(source), target.x, target.y);
}

void UndoApplier::modifyLayer()
{
    Layer* layer = app.getLayer(r.layerData.layer);
    const BinaryData& data = undo ? r.layerData.oldLayer : r.layerData.newLayer;
    // The number is held across fromData, so that one stored in the data can't replace the place
    // the layer has in the table now.
    const int number = layer->mNumber;
    layer->fromData(reinterpret_cast<const char*>(data.data), unsigned(data.size));
    layer->mNumber = number;
    app.rebuildFramesAndLayers();
    tables.invalidateLayerCaches();
}

void UndoApplier::restoreStaticProperties()
{
    const UndoField::LayerData& d = r.layerData;
    app.setStaticLayerProperties(d.from.x, undo ? d.oldStatic : d.newStatic, true);
}

void UndoApplier::restoreRows()
{
    Layer* layer = rowsLayer();
    const std::vector<BinaryData>& data = undo ? r.layerData.oldShaderData : r.layerData.newShaderData;
    // The kind supplies the member function that takes the data, so one restore serves each kind
    // of rows. A failed read is reported, and the caches are still dropped and the view redrawn.
    if (!(layer->*kind.rows->put)(data))
        Util::debuggerBreak("Layer %i's effect data didn't read back", layer->mNumber);
    tables.invalidateLayerCaches();
    app.postRedraw("Effect settings restored", true);
}

void UndoApplier::restoreAddedLayer()
{
    undo ? removeAddedLayer() : addLayerAgain();
}

void UndoApplier::restoreLayerRemoval()
{
    undo ? restoreDeletedLayer() : app.removeLayer(r.layerData.to.x);
}

void UndoApplier::restoreLayerCopy()
{
    undo ? removeLayerCopy() : copyLayerAgain();
}

void UndoApplier::removeAddedLayer()
{
    const int added = r.layerData.from.y;
    app.removeLayer(added);
    // The layer numbered just before the removed one becomes current. When layer 0 was removed
    // there is none, and the choice is left to removeLayer.
    if (added > 0)
        app.setLayer(added - 1);
}

// A new mask belongs to the layer that was current when it was added.
void UndoApplier::addLayerAgain()
{
    const int current = r.layerData.from.x;
    // The current layer steers where the new one goes, so it is set before the layer is added. If
    // the recorded layer is gone, the current one stays.
    if (layerExists(current))
        app.setLayerAndFrameDirectly(current, app.getCurrentFrame());
    app.justAddLayer(r.layerData.layerType, false);
}

void UndoApplier::restoreDeletedLayer()
{
    const int number = r.layerData.to.x;
    // The unique_ptr gives the layer up here, and reinsertLayer takes the raw pointer. The result
    // isn't tested for null, because checkDeletedLayer has read the same data.
    Layer* layer = readLayer(r.layerData.oldLayer).release();
    tables.reinsertLayer(number, layer);
    layer->mNumber = number;
    // The layer is in the table again, so the recorded parent number fits as it stands, without
    // the shift that checkDeletedLayer makes.
    layer->mParent = deletedParent();
    layer->mChildren.clear();
    // A mask isn't listed among its parent's children; it just gets the parent's number.
    if (layer->mType != Layer::LayerMask)
        app.getLayer(deletedParent())->addChild(number, deletedPosition());
    app.rebuildFramesAndLayers();
    tables.invalidateLayerCaches();
    Util::updateGUIValues(true);
}

// The ids of the copies' cels are noted, so that redo can give them back.
void UndoApplier::removeLayerCopy()
{
    const int copy = layerCopy();
    // Notes from an earlier undo are dropped. The new ones must be taken before removeLayer, while
    // the cels still exist, and they run to the last layer because the copy's layers come at the
    // end.
    r.copiedCelIds.clear();
    for (int n = copy; n < app.getLayerCount(); ++n) {
        for (const Cel* cel : app.getLayer(n)->mCels)
            r.copiedCelIds.push_back({n, cel->mProperties.firstFrame, int(cel->mUID)});
    }
    app.removeLayer(copy);
}

void UndoApplier::copyLayerAgain()
{
    app.duplicateLayer(r.layerData.from.x, r.layerData.to.x, r.layerData.to.y);
    // Maps the ids that the new copies just received to the noted ones. A note whose layer is
    // gone, or where no cel starts at its frame, is left out.
    std::map<uint32_t, uint32_t> ids;
    for (const std::array<int, 3>& id : r.copiedCelIds) {
        if (Cel* cel = id[0] < app.getLayerCount() ? keyCel(id[0], id[1]) : nullptr)
            ids[cel->mUID] = uint32_t(id[2]);
    }
    // Goes through the whole document, because instances that point at a renamed cel must follow
    // it. If a copy received id 90 and 40 was noted, the cel becomes 40 and an instance targeting
    // 90 now targets 40.
    for (int i = 0; i < app.getCelCount(); ++i) {
        Cel* cel = app.getCelAtIndex(i);
        if (const auto it = ids.find(cel->mUID); it != ids.end())
            app.setCelUID(*cel, it->second);
        if (const auto it = ids.find(cel->mProperties.instanceTarget); it != ids.end())
            cel->mProperties.instanceTarget = it->second;
        cel->dirtyCache();
    }
}
