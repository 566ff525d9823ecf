/*
 * Wraps a base style and changes a few hints and item-view details, leaving the rest to the base.
 * In drawPrimitive(), a case that returns has dealt with the element, even if by drawing nothing,
 * while one that breaks falls through to the base style. Both custom drawings take their colour
 * from the palette's highlighted text.
 */
#include "mainwindow/SliderStyle.h"

#include "foundation/Settings.h"

#include <QPainter>
#include <QStyleOption>
#include <QTreeView>

namespace {

QColor highlightedText(const QStyleOption* option, const QWidget* widget)
{
    // The widget's palette takes precedence. Without a widget, option must not be null, which both
    // callers check first.
    const QPalette& palette = widget ? widget->palette() : option->palette;
    return palette.color(QPalette::HighlightedText);
}

} // namespace

SliderStyle::SliderStyle(QStyle* base) : SliderStyle(base, Settings::instance()) {}

SliderStyle::SliderStyle(QStyle* base, Settings& settings) : QProxyStyle(base)
{
    settings.getValue("ToolButtonPopupDelay", mPopupDelay);
}

int SliderStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* returnData) const
{
    switch (hint) {
    // 0 makes combo boxes drop down a list instead of opening a menu-like popup.
    case SH_ComboBox_Popup: return 0;
    case SH_ToolButton_PopupDelay: return mPopupDelay;
    // A left click on the groove moves the slider straight there instead of by a page step.
    case SH_Slider_AbsoluteSetButtons: return Qt::LeftButton;
    default: return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

void SliderStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    const bool inTree = qobject_cast<const QTreeView*>(widget) != nullptr;
    switch (element) {
    case PE_FrameFocusRect: return;
    case PE_IndicatorBranch:
        if (inTree) {
            drawBranch(option, painter, widget);
            return;
        }
        break;
    case PE_IndicatorItemViewItemDrop:
        // In a tree neither this indicator nor the base style's is drawn.
        if (!inTree)
            drawDropIndicator(option, painter, widget);
        return;
    case PE_PanelItemViewRow:
        if (inTree && option) {
            // The option is const, so the selected bit is cleared on a copy; the row's background
            // is then not painted as selected.
            QStyleOption unselected(*option);
            unselected.state &= ~State_Selected;
            QProxyStyle::drawPrimitive(element, &unselected, painter, widget);
            return;
        }
        break;
    default: break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

// A chevron for items with children: pointing down when expanded, right when collapsed.
void SliderStyle::drawBranch(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (!option || !(option->state & State_Children))
        return;
    const QRect& r = option->rect;
    // With left 0, right 19 and top 10, cx is 9 and the expanded chevron runs from (5, 14) through
    // (9, 18) to (13, 14).
    const int cx = (r.left() + r.right()) / 2;
    const int t = r.top();
    painter->save();
    painter->setPen(highlightedText(option, widget));
    if (option->state & State_Open) {
        painter->drawLine(cx - 4, t + 4, cx, t + 8);
        painter->drawLine(cx, t + 8, cx + 4, t + 4);
    } else {
        painter->drawLine(cx - 2, t + 3, cx + 2, t + 7);
        painter->drawLine(cx + 2, t + 7, cx - 2, t + 11);
    }
    painter->restore();
}

// A small circle where the drop goes and a line along the gap it fills.
void SliderStyle::drawDropIndicator(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (!option)
        return;
    const QRect& r = option->rect;
    QColor colour = highlightedText(option, widget);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(colour, 3));
    // The pen already holds the opaque colour, so only the circle's fill turns translucent.
    colour.setAlpha(50);
    painter->setBrush(colour);
    // QRect's right() is left + width - 1, so this holds for an empty width: left 40 and width 0
    // give right 39. The gap then lies between items side by side and gets a vertical line;
    // otherwise the line follows the top edge.
    if (r.right() + 1 == r.left()) {
        painter->drawEllipse(QRect(QPoint(r.left() - 4, r.top() - 4), QPoint(r.left() + 3, r.top() + 3)));
        painter->drawLine(r.left(), r.top() + 3, r.left(), r.bottom());
    } else {
        painter->drawEllipse(QRect(QPoint(r.right() - 4, r.top() - 4), QPoint(r.right() + 3, r.top() + 3)));
        painter->drawLine(r.left(), r.top(), r.right(), r.top());
    }
    painter->restore();
}
