// Undoing and redoing the frame kinds: the layers' property slices of one frame,
// and the frame tables that a record keeps (every kind that affects frames).
#include "files/UndoApplier.h"

#include "document/Favels.h"
#include "files/UndoTables.h"
#include "layers/ShaderProperties.h"

namespace {

// One frame of every row written in place: removing and inserting it again would
// move frame 0's key, which always stays, on to frame 1.
void writeSlice(Layer& layer, const Layer::Slice& slice, int frame)
{
    // Stops at the shorter of the layer's rows and the slice's. A row whose name differs from the
    // slice's at the same place is skipped, and a uniform the slice doesn't name keeps its value.
    for (int row = 0; row < layer.getPropertyCount() && row < int(slice.rows.size()); ++row) {
        ShaderProperties* p = layer.getProperty(row);
        const ShaderProperties::Slice& values = slice.rows[size_t(row)];
        if (!p || values.name != p->name)
            continue;
        for (GUIUniform& u : p->uniforms) {
            if (const auto it = values.values.find(u.name); it != values.values.end())
                u.values.set(size_t(frame), it->second);
        }
        p->keyFlags.set(size_t(frame), values.key || frame == 0 ? 1 : 0);
        p->tweens.set(size_t(frame), int8_t(values.tween));
        p->enabled = values.enabled;
        p->animated = values.animated;
        // Comes last, so that the interpolation starts from the restored values, key and tween.
        p->interpolate();
    }
}

} // namespace

const std::vector<Layer::Slice>& UndoApplier::sliceSource() const
{
    // Inserting and removing use one set of slices, oldSlices, in both directions; the redo of a
    // modification alone reads newSlices.
    return r.action == UndoField::ModifyPropertySlice && !undo ? r.frameData.newSlices : r.frameData.oldSlices;
}

std::string UndoApplier::checkSlices() const
{
    const bool modifies = r.action == UndoField::ModifyPropertySlice;
    // True where a slice will be written: for a modification, the redo of an insertion and the
    // undo of a removal. Undoing an insertion gives true != true, so false.
    const bool inserts = modifies || (r.action == UndoField::InsertPropertySlice) != undo;
    const std::vector<Layer::Slice>& slices = sliceSource();
    if (modifies && !undo && r.frameData.newSlices.size() != r.frameData.oldSlices.size())
        return "its slices don't match";
    for (const Layer::Slice& slice : slices) {
        if (!layerExists(slice.layer))
            return "layer " + std::to_string(slice.layer) + " is missing";
        // Rows are matched by place, so their count must agree before a slice is written. A
        // removal needs just the frame number and skips this test.
        if (inserts && int(slice.rows.size()) != app.getLayer(slice.layer)->getPropertyCount())
            return "layer " + std::to_string(slice.layer) + "'s properties changed";
    }
    return "";
}

void UndoApplier::restoreSlices()
{
    const int frame = r.frameData.frame;
    const bool inserts = (r.action == UndoField::InsertPropertySlice) != undo;
    const std::vector<Layer::Slice>& slices = sliceSource();
    const std::vector<Layer::Slice>& next = r.frameData.nextSlices;
    for (size_t i = 0; i < slices.size(); ++i) {
        Layer* layer = app.getLayer(slices[i].layer);
        if (r.action == UndoField::ModifyPropertySlice) {
            writeSlice(*layer, slices[i], frame);
            if (slices[i].layer == r.layerData.from.x)
                restoreFlatFrame(*layer, frame);
        } else if (inserts) {
            layer->insertSlice(slices[i], frame);
            // The insertion has pushed the following frame up by one. If frame 0 was removed, old
            // frame 1 had become frame 0 and a key; it is at 1 again here and gets its recorded
            // key flag and values back.
            for (const Layer::Slice& following : next) {
                if (following.layer == slices[i].layer)
                    writeSlice(*layer, following, frame + 1);
            }
        } else {
            layer->removeSlice(frame);
        }
    }
    app.updateAllFrames("Property slices restored");
    tables.invalidateLayerCaches();
}

// The layer's flat copy of the frame that the edit wrote, as the record keeps it.
void UndoApplier::restoreFlatFrame(Layer& layer, int frame) const
{
    layer.mDynamic.set(size_t(frame), undo ? r.layerData.oldDynamic : r.layerData.newDynamic);
}

void UndoApplier::restoreFrames()
{
    const auto& frames = undo ? r.frameData.oldKeyFrames : r.frameData.newKeyFrames;
    // Runs after the kind's own restore, whatever the kind; a record without a snapshot for this
    // direction leaves the frame tables alone.
    if (!frames)
        return;
    const std::vector<KeyFrame> tables = frames->toFrames();
    app.replaceFrames(tables.data(), int(tables.size()));
    if (r.action == UndoField::ModifyFrames)
        app.syncAnimationDataToFrames();
}
