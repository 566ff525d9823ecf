#pragma once
// A flat list whose rows stand for layers, top row first: a copy drag of a row
// duplicates its layer, a drag carries a "Layer" payload, and the current row's
// layer can be deleted after a question.
#include "panels/BackgroundDelegate.h"

#include <QListWidget>

class LayerListBackgroundDelegate : public BackgroundDelegate {
public:
    explicit LayerListBackgroundDelegate(QObject* parent = nullptr);
};

class ZwLayerList : public QListWidget {
    Q_OBJECT
public:
    explicit ZwLayerList(QWidget* parent = nullptr);

    // Removes the current row's layer after asking; the only layer is kept.
    void hitDelete();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMimeData* mimeData(const QList<QListWidgetItem*> items) const override;

private:
    // The layer a row stands for: n - 1 - row of n layers.
    int layerOfRow(int row) const;
};
