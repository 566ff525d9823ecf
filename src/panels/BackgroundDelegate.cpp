/*
 * Paints a cell in three layers: the model's background brush, the standard content with its
 * selected state removed, then the frame.
 */
#include "panels/BackgroundDelegate.h"

#include <QPainter>

void BackgroundDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant background = index.data(Qt::BackgroundRole);
    if (background.canConvert<QBrush>())
        painter->fillRect(option.rect, background.value<QBrush>());
    // The option is const, so a copy loses the flag; the original still tells below whether the
    // cell is selected.
    QStyleOptionViewItem unselected(option);
    unselected.state &= ~QStyle::State_Selected;
    QStyledItemDelegate::paint(painter, unselected, index);

    const bool selected = option.state & QStyle::State_Selected;
    const float width = selected ? mSelectedFrameWidth : mFrameWidth;
    // Needed because Qt draws a pen of width 0 as a one-pixel line, not as nothing.
    if (!selected && width == 0.0f)
        return;
    painter->save();
    painter->setPen(QPen(QBrush(selected ? mSelectedFrameColor : mFrameColor), qreal(width), Qt::SolidLine,
                         Qt::SquareCap, Qt::MiterJoin));
    // The pen straddles the rectangle's edge, so half its width is taken off each side: 2 gives an
    // inset of 1.
    const int inset = int(width) / 2;
    painter->drawRect(option.rect.adjusted(inset, inset, -inset, -inset));
    painter->restore();
}
