/*
 * Adds the locator of a dragged post effect to the list's usual drag data, which is returned
 * unchanged whenever no effect matches the row.
 */
#include "layers/PFXListWidget.h"

#include "document/Favels.h"
#include "document/Layer.h"

#include <QMimeData>

QMimeData* PFXListWidget::mimeData(const QList<QListWidgetItem*> items) const
{
    QMimeData* data = QListWidget::mimeData(items);
    if (items.isEmpty() || !data)
        return data;
    const int r = row(items.last());
    Layer* layer = FavelApp::instance().document().currentLayerOrRoot();
    if (!layer || r < 0 || r >= int(layer->mPostEffects.size()))
        return data;
    // Frame -1 makes the locator name the whole effect and not one key of it.
    const std::string text = layer->getProperty(Layer::FirstPostEffectRow + r)->locator(-1).toString();
    data->setData("LocatorData", QByteArray::fromStdString(text));
    return data;
}
