#pragma once
// Paints each cell's background brush and a frame around it (a wider one when
// selected) in place of the selection highlight.
#include <QStyledItemDelegate>

class BackgroundDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    float mSelectedFrameWidth = 2.0f;
    float mFrameWidth = 0.0f;
    QColor mSelectedFrameColor = Qt::black;
    QColor mFrameColor = Qt::darkGray;
};
