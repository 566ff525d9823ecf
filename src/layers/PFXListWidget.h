#pragma once
// The post-effect list of the layer properties dialog: rows move by internal drag,
// and a dragged row also carries its effect's locator, so that drop buttons take it.
#include <QListWidget>

class PFXListWidget : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

protected:
    // The list's own drag data, plus "LocatorData" for the effect of the last item
    // when its row lies inside the current layer's post effects.
    QMimeData* mimeData(const QList<QListWidgetItem*> items) const override;
};
