#pragma once
// The row widget of a layer: clip mark, eye, picture, the name (renamed by a double
// click), onion skin and lock. Its buttons carry "LayerID" and send to the timeline.
#include "layers/LayerTreeIndexWidget.h"

#include <QPixmap>

#include <memory>

class Layer;
class Ui_LayerDisplay;

class LayerTreeLayerWidget : public LayerTreeIndexWidget {
    Q_OBJECT
public:
    explicit LayerTreeLayerWidget(QWidget* parent);
    ~LayerTreeLayerWidget() override;

    void setText(const QString& text) override;
    void updateFromIndex(const QModelIndex& index) override;
    void updateFromLayer(Layer* layer);
    Ui_LayerDisplay& form() { return *mUi; }

private:
    void showPicture(Layer& layer, bool timelineShown);
    void setIconPixmap(const QPixmap& pixmap, bool framed);

    std::unique_ptr<Ui_LayerDisplay> mUi;
    QPixmap mFolderPicture;
    QString mIconStyle = "border-style: outset;  border: 1px solid black;";
};
