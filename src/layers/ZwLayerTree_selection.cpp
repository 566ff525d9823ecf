// The layer tree's current row and its selection as locator text.
#include "document/Favels.h"
#include "document/Layer.h"
#include "document/Locator.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "layers/LayerModel.h"
#include "layers/ZwLayerTree.h"

#include <QHeaderView>

namespace {
FavelApp& app() { return FavelApp::instance(); }

constexpr int kLocator = int(Locator::kTextLength);
} // namespace

QModelIndex ZwLayerTree::getIndexForThing(const QModelIndex& parent, LayerRow* row, int frame) const
{
    if (parent.isValid() && LayerModel::rowOf(parent) == row)
        return parent;
    const int rows = mModel->rowCount(parent);
    for (int r = 0; r < rows; ++r) {
        const QModelIndex found = getIndexForThing(mModel->index(r, 0, parent), row, frame);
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

void ZwLayerTree::updateUI()
{
    if (header()->offset() < 0)
        header()->setOffset(0);
    Layer* wanted = app().document().currentLayerOrRoot();
    const QModelIndex current = currentIndex();
    LayerRow* shownRow = LayerModel::rowOf(current);
    Layer* shown = shownRow ? shownRow->getLayer() : nullptr;
    const int frame = app().getCurrentFrame();
    if (shown == wanted && (!mIsCelTable || current.column() == frame + 1))
        return;
    setCurrent(wanted, frame);
}

std::string ZwLayerTree::getCurrentSelectionAsLocatorString() const
{
    if (Util::GUIUpdatesSuspended())
        return std::string();
    std::string text;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        if (LayerRow* row = LayerModel::rowOf(index))
            text += row->locator(mIsCelTable ? index.column() - 1 : -1).toString();
    }
    return text;
}

void ZwLayerTree::setSelectionFromLocatorString(const std::string& text)
{
    if (text.empty() || Util::GUIUpdatesSuspended())
        return;
    mBusy = true;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        bool dead = false;
        LayerModel::rowOf(index, &dead);
        if (dead)
            Util::debuggerBreak("insane QMI before loading new selection\n");
    }
    bool first = true;
    for (size_t k = 0; k < text.size() / kLocator; ++k) {
        const Locator locator(text.substr(k * kLocator, kLocator));
        LayerRow* row = locator.resolveProperty();
        if (!row)
            row = locator.resolveLayer();
        if (!row)
            continue;
        const QModelIndex index = getIndexForThing(rootIndex(), row, locator.frame);
        if (!index.isValid())
            continue;
        if (first)
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current);
        else
            selectionModel()->select(index, QItemSelectionModel::Select);
        first = false;
    }
    mBusy = false;
}
