#pragma once
// A row widget of the layer tree: it reads its row object and the document on each
// update and keeps nothing of its own.
#include <QModelIndex>
#include <QWidget>

class LayerTreeIndexWidget : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The delegate decides a row's height (both trees of a pair line up by it): the
    // widget asks for no more than its minimum.
    QSize sizeHint() const override { return QSize(QWidget::sizeHint().width(), minimumHeight()); }

public slots:
    virtual void setText(const QString& text) = 0;
    virtual void updateFromIndex(const QModelIndex& index) = 0;
};
