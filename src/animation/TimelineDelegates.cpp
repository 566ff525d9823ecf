/*
 * Paints a thumbnail cell in layers, background first, then preview, then selection outline, and a
 * playhead cell as a plain fill; both ask FavelApp for the frame count at each paint. The cell
 * delegate and the style keep references to the Timeline for colours, previews and the collapsed
 * state, so it must outlive their use.
 */
#include "animation/TimelineDelegates.h"

#include "animation/Timeline.h"
#include "document/Favels.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>

AnimationCellDelegate::AnimationCellDelegate(Timeline& owner, QObject* parent)
    : QStyledItemDelegate(parent), timeline(owner)
{
}

void AnimationCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QColor background = timeline.definedColor("TimelineCelBG");
    background.setAlpha(255);
    painter->fillRect(option.rect, background);
    const int frames = FavelApp::instance().getNumAnimationFrames();
    // With 12 frames, column 12 wraps to frame 0; the test keeps an empty animation from dividing
    // by zero.
    const int frame = frames > 0 ? index.column() % frames : 0;
    if (frame < Timeline::kFrameIcons)
        timeline.framePreview(frame).icon.paint(painter, option.rect, Qt::AlignCenter);
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const bool several = view && view->selectionModel() && view->selectionModel()->selectedIndexes().size() >= 2;
    if (markSelection && several && (option.state & QStyle::State_Selected)) {
        QColor accent = timeline.definedColor("UIAccentColor");
        accent.setAlpha(255);
        painter->save();
        painter->setPen(QPen(accent, 4));
        // A 4 pixel pen reaches 2 pixels to each side of its line, so the inset of 2 keeps the
        // outline inside the cell.
        painter->drawRect(option.rect.adjusted(2, 2, -2, -2));
        painter->restore();
    }
}

void PlayheadDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.column() < FavelApp::instance().getNumAnimationFrames())
        painter->fillRect(option.rect, QColor(67, 67, 67, 255));
}

// The base style is given by name, so the proxy makes its own instance; passing the application's
// style object would take ownership of it.
FloaterStyle::FloaterStyle(Timeline& timeline) : QProxyStyle(QApplication::style()->objectName()), mTimeline(timeline) {}

int FloaterStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (metric == PM_DockWidgetFrameWidth)
        return 10;
    if (metric == PM_DefaultFrameWidth && widget == &mTimeline)
        return mTimeline.isCollapsed() ? 0 : 5;
    return QProxyStyle::pixelMetric(metric, option, widget);
}
