/*
 * Translates between list rows, counted from the top, and layer numbers, which run the other way,
 * for drags, copy drops and deletion. A copy drop from the list itself duplicates a layer in the
 * document; moves and drops from other sources are left to QListWidget.
 */
#include "layers/ZwLayerList.h"

#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilFalseDrag.h"
#include "foundation/UtilGUIHooks.h"

#include <QDropEvent>
#include <QMimeData>

#include <cstdio>

namespace {
FavelApp& app() { return FavelApp::instance(); }
} // namespace

LayerListBackgroundDelegate::LayerListBackgroundDelegate(QObject* parent) : BackgroundDelegate(parent)
{
    mSelectedFrameWidth = 1.0f;
    mFrameWidth = 0.0f;
    mSelectedFrameColor = Qt::black;
    mFrameColor = Qt::darkGray;
}

ZwLayerList::ZwLayerList(QWidget* parent) : QListWidget(parent)
{
    // The list is the delegate's parent and so deletes it; setItemDelegate takes no ownership.
    setItemDelegate(new LayerListBackgroundDelegate(this));
}

// With 5 layers, row 0 is layer 4 and row 4 is layer 0; row -1, Qt's value for no row, gives 5.
int ZwLayerList::layerOfRow(int row) const { return app().getLayerCount() - 1 - row; }

void ZwLayerList::dragEnterEvent(QDragEnterEvent* event)
{
    QObject* source = event->source();
    std::printf("Start LayerList drag from %s\n",
                source && !source->objectName().isEmpty() ? source->objectName().toLocal8Bit().constData() : "(no name)");
    Util::setFalseDrag();
    // A drag from another program has no source widget and goes on to QListWidget; one from
    // another widget of this program is refused.
    if (source && source != this) {
        event->ignore();
        return;
    }
    QListWidget::dragEnterEvent(event);
}

void ZwLayerList::dropEvent(QDropEvent* event)
{
    if (event->source() != this) {
        QListWidget::dropEvent(event);
        return;
    }
    const QList<QListWidgetItem*> selected = selectedItems();
    if (selected.isEmpty())
        return;
    if (event->dropAction() != Qt::CopyAction) {
        QListWidget::dropEvent(event);
        return;
    }
    // The source number comes from the item's stored data, the target from the row under the
    // pointer; with several rows selected, one layer is copied.
    const int source = selected.first()->data(Qt::UserRole).toInt();
    const int target = layerOfRow(indexAt(event->pos()).row());
    Loggin::instance()(LOG_ECHO, "Layer copy from %i to %i\n", source, target);
    app().duplicateLayer(source, -1, target);
    Util::redrawMainViewport("LayerList Copy Event", true, false);
    Util::updateGUIValues(true);
    event->acceptProposedAction();
}

QMimeData* ZwLayerList::mimeData(const QList<QListWidgetItem*> items) const
{
    QMimeData* data = QListWidget::mimeData(items);
    if (data)
        data->setData("Layer", QByteArray::number(layerOfRow(currentRow())));
    return data;
}

void ZwLayerList::hitDelete()
{
    Loggin::instance()(LOG_ECHO, "Hit delete on the layer list!\n");
    if (app().getLayerCount() <= 1) {
        app().showWarning("Can't delete the only layer");
        return;
    }
    // Without a current row the document's current layer is taken instead, since row -1 stands for
    // no layer.
    const int layer = currentRow() >= 0 ? layerOfRow(currentRow()) : app().getCurrentLayer();
    const Layer* l = app().getLayer(layer);
    const std::string kind = l && l->mType == Layer::LayerMask ? "mask" : "layer";
    if (Util::showAlert("Delete the selected " + kind + "?", true, false))
        app().removeLayer(layer);
}
