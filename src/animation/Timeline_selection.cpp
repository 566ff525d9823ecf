// What the layer tree's and the cel table's selections are made of, for the
// commands, the drops and the deletion.
#include "animation/Timeline.h"

#include "document/Layer.h"
#include "layers/LayerSelection.h"
#include "layers/ZwLayerTree.h"

#include "ui_Timeline.h"

bool Timeline::layerSelectionIsAllLayers() const
{
    return LayerSelection::allLayers(mUI->mLayerTable->getSelectedRows(false));
}

bool Timeline::layerSelectionIsAllMoveableLayers() const
{
    return LayerSelection::allMoveableLayers(mUI->mLayerTable->getSelectedRows(false));
}

bool Timeline::layerSelectionIsAllSiblingLayers() const
{
    return LayerSelection::allSiblingLayers(mUI->mLayerTable->getSelectedRows(false));
}

bool Timeline::celSelectionIsAllCels() const { return !mUI->mCelTable->getSelectedKeyCels().empty(); }

QPixmap Timeline::dragIcon(const QWidget& tree, const Layer& layer, int frame) const
{
    QWidget* table = &tree == mUI->mCelTable ? static_cast<QWidget*>(mUI->mCelTable) : mUI->mLayerTable;
    return getDragIcon(table, getRowForLayer(layer.mNumber), frame);
}
