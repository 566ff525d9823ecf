// The layer tree's current row and its selection as locator text.
#include "document/Favels.h"
#include "document/Layer.h"
#include "document/Locator.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "layers/LayerModel.h"
#include "layers/LayerSelection.h"
#include "layers/ShaderProperties.h"
#include "layers/ZwLayerTree.h"

#include <QHeaderView>

#include <algorithm>

namespace {
FavelApp& app() { return FavelApp::instance(); }

// Selection text is a run of locators of this fixed length with no separator, so it can be split
// by position alone.
constexpr int kLocator = int(Locator::kTextLength);
} // namespace

// Depth-first search from parent downwards, giving an invalid index when row is not found.
QModelIndex ZwLayerTree::getIndexForThing(const QModelIndex& parent, LayerRow* row, int frame) const
{
    if (parent.isValid() && LayerModel::rowOf(parent) == row)
        return parent;
    const int rows = mModel->rowCount(parent);
    for (int r = 0; r < rows; ++r) {
        const QModelIndex found = getIndexForThing(mModel->index(r, 0, parent), row, frame);
        // The match comes back in column 0 and is rebuilt with the same row and parent in the
        // wanted column: frame 4 is column 5 in the cel table. Each level of the recursion repeats
        // this with the same result.
        if (found.isValid())
            return mModel->index(found.row(), mIsCelTable ? frame + 1 : 0, found.parent());
    }
    return QModelIndex();
}

void ZwLayerTree::setCurrent(LayerRow* row, int frame)
{
    if (!row)
        return;
    const int selected = selectionModel()->selectedIndexes().size();
    const QModelIndex index = getIndexForThing(rootIndex(), row, frame);
    if (index.isValid()) {
        if (selected == 1)
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::Select | QItemSelectionModel::Current);
        else if (!selectionModel()->isSelected(index))
            setCurrentIndex(index);
    } else if (row->getLayer() == app().getLayer(-1)) {
        // "Document Properties"; the layer tree shows its name column only.
        setCurrentIndex(mModel->index(0, mIsCelTable ? frame + 1 : 0, rootIndex()));
    }
}

// Called to bring the current index in line with the document's layer and frame; it does nothing
// when they already agree.
void ZwLayerTree::updateUI()
{
    if (header()->offset() < 0)
        header()->setOffset(0);
    Layer* wanted = app().document().currentLayerOrRoot();
    const QModelIndex current = currentIndex();
    LayerRow* shownRow = LayerModel::rowOf(current);
    Layer* shown = shownRow ? shownRow->getLayer() : nullptr;
    const int frame = app().getCurrentFrame();
    // Owning layers are compared, not rows, so a current property row of the wanted layer stays
    // current. The cel table must match the frame's column as well.
    if (shown == wanted && (!mIsCelTable || current.column() == frame + 1))
        return;
    setCurrent(wanted, frame);
}

std::string ZwLayerTree::getCurrentSelectionAsLocatorString() const
{
    return Util::GUIUpdatesSuspended() ? std::string() : getLocatorDataForSelection();
}

std::string ZwLayerTree::getLocatorDataForSelection() const
{
    std::string text;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        if (LayerRow* row = LayerModel::rowOf(index))
            text += row->locator(index.column() - 1).toString();
    }
    return text;
}

std::vector<LayerRow*> ZwLayerTree::getSelectedRows(bool layersOnly) const
{
    std::vector<LayerRow*> rows;
    if (mIsCelTable)
        return rows;
    for (const QModelIndex& index : selectedIndexes()) {
        LayerRow* row = LayerModel::rowOf(index);
        if (row && (!layersOnly || row->asLayer()))
            uniqueAdd(rows, row);
    }
    return rows;
}

// One selected row that is not a layer empties the whole result, while a layer cell without a key
// cel is just skipped.
std::vector<Cel*> ZwLayerTree::getSelectedKeyCels() const
{
    std::vector<Cel*> cels;
    if (!mIsCelTable)
        return cels;
    for (const QModelIndex& index : selectedIndexes()) {
        LayerRow* row = LayerModel::rowOf(index);
        Layer* layer = row ? row->asLayer() : nullptr;
        if (!layer)
            return {};
        if (Cel* cel = layer->getKeyCelAtFrame(index.column() - 1))
            uniqueAdd(cels, cel);
    }
    return cels;
}

std::vector<QModelIndex> ZwLayerTree::getSelectedPropertyKeys() const
{
    std::vector<QModelIndex> keys;
    if (!mIsCelTable)
        return keys;
    for (const QModelIndex& index : selectedIndexes()) {
        LayerRow* row = LayerModel::rowOf(index);
        if (row && row->asShaderProperties() && row->hasKeyAtFrame(index.column() - 1))
            uniqueAdd(keys, index);
    }
    return keys;
}

// True when all selected cells share one column and one owning layer; property rows count as part
// of their layer.
bool ZwLayerTree::selectionIsAllSameLayerAndFrame() const
{
    const QModelIndexList selected = selectedIndexes();
    if (!mIsCelTable || selected.isEmpty())
        return false;
    LayerRow* first = LayerModel::rowOf(selected.front());
    Layer* layer = first ? first->getLayer() : nullptr;
    const int column = selected.front().column();
    return layer && std::all_of(selected.begin(), selected.end(), [&](const QModelIndex& index) {
        LayerRow* row = LayerModel::rowOf(index);
        if (index.column() != column || !row || row->getLayer() != layer)
            return false;
        // The layer's own row must also have a key cel at this frame; its property rows need none.
        return row != layer || layer->getKeyCelAtFrame(column - 1) != nullptr;
    });
}

bool ZwLayerTree::selectionIsDraggable() const
{
    Util::debuggerBreak("selectionIsDraggable is asked; the model's flags govern drags");
    if (!mIsCelTable)
        return LayerSelection::allSiblingLayers(getSelectedRows(false));
    const std::vector<Cel*> cels = getSelectedKeyCels();
    // With no cels all_of is true without calling the lambda, so front() is never used on an empty
    // list.
    return std::all_of(cels.begin(), cels.end(),
                       [&](const Cel* cel) { return cel->mProperties.layer == cels.front()->mProperties.layer; });
}

bool ZwLayerTree::canDropCelOntoIndex(const QModelIndex& index, bool allowSelected) const
{
    LayerRow* row = mIsCelTable ? LayerModel::rowOf(index) : nullptr;
    // asLayer is called only on a row whose tag reads as alive.
    Layer* layer = row && row->rowTag == LayerRow::kAliveTag ? row->asLayer() : nullptr;
    // An occupied frame is refused, unless the caller allows selected cells and this cell is one
    // of them.
    return layer && (!layer->getKeyCelAtFrame(index.column() - 1) || (allowSelected && selectionModel()->isSelected(index)));
}

void ZwLayerTree::setSelectionFromLocatorString(const std::string& text)
{
    if (text.empty() || Util::GUIUpdatesSuspended())
        return;
    // Raised for the whole rebuild and lowered at the end; the early return above comes before it,
    // so it cannot leave the flag set.
    mBusy = true;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        bool dead = false;
        LayerModel::rowOf(index, &dead);
        if (dead)
            Util::debuggerBreak("insane QMI before loading new selection\n");
    }
    bool first = true;
    // Integer division drops an incomplete locator at the end of the text.
    for (size_t k = 0; k < text.size() / kLocator; ++k) {
        const Locator locator(text.substr(k * kLocator, kLocator));
        LayerRow* row = locator.resolveProperty();
        // The property is tried first; the layer is the fallback when no property resolves.
        if (!row)
            row = locator.resolveLayer();
        if (!row)
            continue;
        const QModelIndex index = getIndexForThing(rootIndex(), row, locator.frame);
        if (!index.isValid())
            continue;
        // The old selection is cleared only when the first locator finds its cell, and later ones
        // add to it. If none resolves, the old selection stays.
        if (first)
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current);
        else
            selectionModel()->select(index, QItemSelectionModel::Select);
        first = false;
    }
    mBusy = false;
}
