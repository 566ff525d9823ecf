/*
 * Presents the document's layers, their masks and their parameter sets to Qt's views as a tree in
 * which column 0 is the name and column c stands for frame c - 1. An index carries its row's
 * serial number, not a pointer, and rowOf turns that back into a live row, so an index that
 * outlives its row is noticed instead of followed. The methods index, parent, rowCount and
 * rowNumberOf have to agree on where each row hangs, since Qt walks the tree through them in both
 * directions. When rows have moved, announceLayout carries the persistent indexes over to their
 * new places.
 */
#include "layers/LayerModel.h"

#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "files/UndoLinker.h"
#include "foundation/Loggin.h"
#include "layers/LayerTreeTimeline.h"
#include "layers/ZwLayerTree.h"

#include <QMimeData>
#include <QSet>

#include <cstdio>

namespace {
FavelApp& app() { return FavelApp::instance(); }

// Number -1 is the root layer, which is why the loops over all layers in this model start at -1.
Layer* rootLayer() { return app().getLayer(-1); }

bool isGroupOrRoot(const Layer* layer)
{
    return layer->mType == Layer::LayerGroup || layer->mType == Layer::LayerRoot;
}

int looping() { return app().getDocData().propertyLooping; }

QByteArray number(int n) { return QByteArray::number(n); }

// Frame cells of a row: whether they drag (D) and take drops (P).
struct DragDrop {
    bool drag = false;
    bool drop = false;
};

DragDrop dragDropOf(LayerRow* row, int column)
{
    DragDrop dd;
    const int frame = column - 1;
    if (Layer* layer = row->asLayer()) {
        // The column test comes first, so the frame number -1 of the name column never reaches
        // getKeyCelAtFrame.
        dd.drag = column == 0 || layer->getKeyCelAtFrame(frame);
        if (isGroupOrRoot(layer))
            dd.drop = true;
        // A mask's name cell neither drags nor takes drops; its frame cells still drag where they
        // hold a key cel.
        if (layer->mType == Layer::LayerMask && column == 0)
            dd = DragDrop();
    } else if (ShaderProperties* set = row->asShaderProperties()) {
        dd.drag = column == 0 || (set->layer && set->layer->propertyIsKeyAtFrame(set, frame));
        dd.drop = column != 0;
    }
    return dd;
}

QVariant nameColumnData(LayerRow* row, int role, int indexRow)
{
    const bool icons = LayerTreeTimeline::installed() != nullptr;
    if (role == Qt::CheckStateRole)
        return QVariant();
    if (Layer* layer = row->asLayer()) {
        if (role != Qt::ToolTipRole)
            return QVariant();
        if (isGroupOrRoot(layer))
            return QStringLiteral("Folder Icon");
        // The name serves as a tool tip only while the timeline is hidden and a LayerTreeTimeline
        // is installed.
        if (!app().getDocData().showTimeline && icons)
            return QString::fromStdString(layer->mStatic.name);
        return QVariant();
    }
    if (PropertyRoot* root = row->asPropertyRoot()) {
        if (role != Qt::DisplayRole || !root->layer)
            return QVariant();
        const Layer::LayerType type = root->layer->mType;
        const char* word = type == Layer::LayerRoot ? "Document" : type == Layer::LayerGroup ? "Group" : "Layer";
        return QString("%1 Properties").arg(word);
    }
    if (row->asShaderProperties())
        return QVariant();
    return role == Qt::DisplayRole ? QString::asprintf("No item at (%i, %i)", indexRow, 0) : QVariant();
}

QVariant frameCellData(LayerRow* row, int column, int role)
{
    LayerTreeTimeline* timeline = LayerTreeTimeline::installed();
    Layer* layer = row->asLayer();
    if (!layer || !timeline)
        return QVariant();
    const int frame = LayerModel::frameOfColumn(column);
    Cel* cel = layer->getCelAtFrame(frame);
    if (!cel)
        return QVariant();
    if (role == Qt::DecorationRole)
        return timeline->celIcon(cel->mIndex);
    if (role == Qt::ToolTipRole)
        return QString::asprintf("Cel %i in layer %i, frame %i", cel->mIndex, cel->mProperties.layer, frame);
    return QVariant();
}
} // namespace

LayerModel::LayerModel(ZwLayerTree* owner) : QAbstractItemModel(owner), mOwner(owner) {}

// Null has two meanings, which dead tells apart: an invalid index or serial 0 simply has no row,
// while a serial that is no longer found, or a row without the alive tag, belonged to a row that
// has gone.
LayerRow* LayerModel::rowOf(const QModelIndex& index, bool* dead)
{
    if (dead)
        *dead = false;
    if (!index.isValid() || index.internalId() == 0)
        return nullptr;
    LayerRow* row = LayerRow::findLive(index.internalId());
    if (!row || isDead(row)) {
        if (dead)
            *dead = true;
        return nullptr;
    }
    return row;
}

bool LayerModel::isDead(const LayerRow* row) { return row->rowTag != LayerRow::kAliveTag; }

int LayerModel::frameCount() { return app().getNumAnimationFrames(); }

// With looping on and 24 frames, column 25 gives 24 % 24 = 0, so the extra column repeats frame 0.
// The name column stays at -1, and the n > 0 test keeps the division from meeting zero.
int LayerModel::frameOfColumn(int column)
{
    const int n = frameCount();
    const int frame = column - 1;
    return looping() != 0 && n > 0 && frame >= 0 ? frame % n : frame;
}

// Only raises a flag on the tree, so parent() can call this in the middle of a view's query
// without resetting the model under that view.
void LayerModel::markStale() const
{
    if (mOwner)
        mOwner->mNeedsReset = true;
}

// A null row is stored as serial 0, which rowOf reads back as no row rather than a dead one.
QModelIndex LayerModel::indexFor(int row, int column, LayerRow* rowObject) const
{
    return createIndex(row, column, quintptr(rowObject ? rowObject->rowSerial() : 0));
}

QModelIndex LayerModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex asks rowCount and columnCount, so a parent whose row is dead, or one outside column
    // 0, is turned away here and cannot fall through to the root layer below.
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    Layer* layer = rootLayer();
    LayerRow* parentRow = rowOf(parent);
    if (parent.isValid() && parentRow) {
        layer = parentRow->getLayer();
        // The flag true asks for the children of the property group row, false for those of the
        // layer itself; rowCount passes the same flag to getNumRows.
        if (layer && parentRow->asPropertyRoot())
            return indexFor(row, column, layer->getChildRow(row, true));
    }
    if (!layer) {
        std::printf("Bad index created\n");
        return indexFor(row, column, nullptr);
    }
    LayerRow* child = layer->getChildRow(row, false);
    ShaderProperties* set = child ? child->asShaderProperties() : nullptr;
    if (set && set->layer != layer)
        Util::debuggerBreak("layer-property-parent mismatch\n");
    return indexFor(row, column, child);
}

QModelIndex LayerModel::layerIndex(Layer* layer) const
{
    const int row = rowNumberOf(layer);
    return row < 0 ? QModelIndex() : indexFor(row, 0, layer);
}

QModelIndex LayerModel::parentOfProperty(LayerRow* row) const
{
    Layer* layer = row->getLayer();
    if (!layer) {
        std::printf("ShaderProperties has no layer associated with it?!\nits address:  %p\nLayer addreses:\n",
                    static_cast<void*>(row));
        for (int l = -1; l < app().getLayerCount(); ++l)
            std::printf("%i: %p\n", l, static_cast<void*>(app().getLayer(l)));
        return QModelIndex();
    }
    if (!LayerRow::findLive(layer->rowSerial()) || isDead(layer)) {
        Util::debuggerBreak("Invalid parent layer linkage found for layer property\n");
        for (int l = -1; l < app().getLayerCount(); ++l)
            app().getLayer(l)->updatePointersAndNumbers();
        return QModelIndex();
    }
    // Sets of a group or of the root hang under its property group row, which is at row 0; sets of
    // other layers hang directly under the layer.
    if (isGroupOrRoot(layer))
        return indexFor(0, 0, &layer->mPropertyRoot);
    return layerIndex(layer);
}

QModelIndex LayerModel::parentOfLayer(Layer* layer) const
{
    Layer* parent = layer->getParentLayer();
    if (!parent || parent->mType == Layer::LayerRoot) {
        // A mask of a group hangs under the group's property group row, also the root's.
        if (parent && layer->mType == Layer::LayerMask)
            return indexFor(0, 0, &parent->mPropertyRoot);
        // The root layer has no row of its own, so the layers directly in it are top-level rows
        // with no parent index.
        return QModelIndex();
    }
    if (parent->mType == Layer::LayerGroup && layer->mType == Layer::LayerMask)
        return indexFor(0, 0, &parent->mPropertyRoot);
    return layerIndex(parent);
}

QModelIndex LayerModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.row() < 0 || child.column() < 0)
        return QModelIndex();
    bool dead = false;
    LayerRow* row = rowOf(child, &dead);
    if (dead) {
        // The view still holds an index whose row has gone; it gets no parent now, and the tree is
        // marked for a reset.
        markStale();
        return QModelIndex();
    }
    // The root's own property group row is at the top level for the same reason, but the root's
    // sets still need that row as their parent and go on to parentOfProperty.
    if (!row || (row->getLayer() == rootLayer() && !row->asShaderProperties()))
        return QModelIndex();
    if (PropertyRoot* root = row->asPropertyRoot())
        return layerIndex(root->layer);
    if (row->asShaderProperties())
        return parentOfProperty(row);
    return parentOfLayer(row->asLayer());
}

int LayerModel::rowCount(const QModelIndex& parent) const
{
    // Children belong to column 0 only, by Qt's convention, which is why the parent indexes made
    // here are in column 0.
    if (parent.column() > 0)
        return 0;
    if (!parent.isValid())
        return rootLayer()->getNumRows(false);
    LayerRow* row = rowOf(parent);
    if (!row)
        return 0;
    if (PropertyRoot* root = row->asPropertyRoot())
        return root->layer ? root->layer->getNumRows(true) : 0;
    if (Layer* layer = row->asLayer())
        return layer->getNumRows(false);
    return 0;
}

// 24 frames make 25 columns with the name, or 26 in looping mode 1, where frameOfColumn maps the
// last one back to frame 0.
int LayerModel::columnCount(const QModelIndex&) const { return frameCount() + (looping() == 1 ? 2 : 1); }

QVariant LayerModel::data(const QModelIndex& index, int role) const
{
    bool dead = false;
    LayerRow* row = rowOf(index, &dead);
    if (dead)
        Util::debuggerBreak("Insane QMI found in data()");
    if (!row)
        return QVariant();
    return index.column() == 0 ? nameColumnData(row, role, index.row()) : frameCellData(row, index.column(), role);
}

bool LayerModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    LayerRow* row = rowOf(index);
    ShaderProperties* set = row ? row->asShaderProperties() : nullptr;
    if (role != Qt::CheckStateRole || !set)
        return QAbstractItemModel::setData(index, value, role);
    const bool on = value.toInt() == Qt::Checked;
    // An unchanged state returns early, so it leaves no undo step and causes no update.
    if (on == set->enabled)
        return true;
    UndoLinker linker(app(), "Property State Toggled", false);
    const int frame = app().getCurrentFrame();
    // The two undo calls bracket the assignment: the first runs while the set has its old state,
    // the second once it has the new one. The linker stays in scope around both, up to the return.
    app().createRemoveSliceUndo(frame);
    set->enabled = on;
    app().createInsertSliceUndo(frame);
    std::printf("Enablement for %s set to %i\n", set->name.c_str(), int(on));
    app().updateAllFrames("Property State Toggled");
    return true;
}

Qt::ItemFlags LayerModel::flags(const QModelIndex& index) const
{
    LayerRow* row = rowOf(index);
    // The extra loop column gets no flags, so it can be neither selected nor dragged, and the
    // frame numbers derived by column - 1 in dragDropOf stay within the document.
    if (!row || index.column() > frameCount())
        return Qt::NoItemFlags;
    const DragDrop dd = dragDropOf(row, index.column());
    Qt::ItemFlags flags = QAbstractItemModel::flags(index);
    if (dd.drag)
        flags |= Qt::ItemIsDragEnabled;
    if (dd.drop)
        flags |= Qt::ItemIsDropEnabled;
    return flags;
}

Qt::DropActions LayerModel::supportedDropActions() const { return Qt::CopyAction | Qt::MoveAction; }

QMimeData* LayerModel::mimeData(const QModelIndexList& indexes) const
{
    QMimeData* mime = QAbstractItemModel::mimeData(indexes);
    if (indexes.isEmpty() || !mime)
        return mime;
    // The locators cover every live row in the list, in list order; the separate fields further
    // down describe the first index only.
    std::string locators;
    for (const QModelIndex& index : indexes) {
        if (LayerRow* row = rowOf(index))
            locators += row->locator(index.column() - 1).toString();
    }
    mime->setData("LocatorData", QByteArray::fromStdString(locators));
    const QModelIndex& first = indexes.first();
    LayerRow* row = rowOf(first);
    if (!row || row->asPropertyRoot())
        return mime;
    Layer* layer = row->getLayer();
    if (layer)
        mime->setData("Layer", number(layer->mNumber));
    const bool property = row->asShaderProperties() != nullptr;
    if (property)
        mime->setData("Property", number(first.row()));
    // This is the row in the tree, not the position in the layer's property list: where a mask
    // takes row 0, the first set is sent as 1.
    if (first.column() > 0) {
        const int frame = first.column() - 1;
        // A cel index is sent only for a layer cell with a key cel; a set's cell sends its frame
        // without one.
        Cel* key = layer && !property ? layer->getKeyCelAtFrame(frame) : nullptr;
        if (key)
            mime->setData("CelIndex", number(key->mIndex));
        mime->setData("Frame", number(frame));
    }
    return mime;
}

void LayerModel::emitDataChanged(bool reset)
{
    if (reset) {
        beginResetModel();
        endResetModel();
        return;
    }
    // Without a reset, only the top-level rows are announced; nested rows are not part of the
    // range.
    const int rows = rowCount();
    if (rows > 0)
        emitRowsChanged(index(0, 0), index(rows - 1, 0));
}

void LayerModel::emitRowsChanged(const QModelIndex& first, const QModelIndex& last)
{
    // The range is widened to all columns, so callers may pass indexes of any column.
    emit dataChanged(first.sibling(first.row(), 0), last.sibling(last.row(), columnCount() - 1));
}

int LayerModel::rowNumberOf(LayerRow* row)
{
    if (row->asPropertyRoot())
        return 0;
    if (Layer* layer = row->asLayer())
        return layer->mType == Layer::LayerMask ? 0 : layer->getRow();
    Layer* layer = row->getLayer();
    if (!layer)
        return -1;
    // A mask takes row 0 and pushes the sets down by one: the set at r = 2 is then row 3. A set
    // that its layer does not list gives -1, which callers turn into an invalid index.
    const int first = layer->getMaskLayer() ? 1 : 0;
    for (int r = 0; r < layer->getPropertyCount(); ++r) {
        if (layer->getProperty(r) == row)
            return first + r;
    }
    return -1;
}

void LayerModel::announceLayout()
{
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) {
        LayerRow* row = rowOf(index);
        const int number = row ? rowNumberOf(row) : -1;
        // Each index follows its row by serial, whatever place the row had before. The list must
        // keep one entry for each old index, so a row that has gone leaves an invalid index
        // instead of being skipped.
        after.append(number < 0 ? QModelIndex() : indexFor(number, index.column(), row));
    }
    keepOnePersistentIndexEach(before, after);
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

// The rows change before the layout is announced, so a listener of
// layoutAboutToBeChanged (the selection model, from its ranges) may already hold an
// index of a row as it now stands, where an index held before moves. Qt keeps one
// persistent index a place and lets go of every one in a place together: the index
// held before keeps the place, the newer one and a second one moving there let go.
void LayerModel::keepOnePersistentIndexEach(const QModelIndexList& before, QModelIndexList& after)
{
    // The first pass lets moving indexes claim their places in list order. Equality of indexes
    // includes the serial, so two clash only when they mean the same row object in the same row
    // and column.
    QSet<QModelIndex> taken;
    for (int i = 0; i < before.size(); ++i) {
        if (after[i] == before[i] || !after[i].isValid())
            continue;
        if (taken.contains(after[i]))
            after[i] = QModelIndex();
        else
            taken.insert(after[i]);
    }
    // Unmoved indexes wait for a second pass because the one that claims their place may come
    // later in the list. If one index moves from row 1 to row 2 and another already holds row 2
    // for that row object, the first keeps it and the other becomes invalid.
    for (int i = 0; i < before.size(); ++i)
        if (after[i] == before[i] && taken.contains(before[i]))
            after[i] = QModelIndex();
}

bool LayerModel::timelineVisible() const { return app().getDocData().showTimeline != 0; }
