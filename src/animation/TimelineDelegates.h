#pragma once
// The painters of the timeline's frame thumbnails and playhead strip, and the panel's
// style, whose frame narrows while the panel is collapsed.
#include <QProxyStyle>
#include <QStyledItemDelegate>

class Timeline;

// A frame-table cell: the cel background, the frame's thumbnail centred (the spare
// Loop to First column shows frame 0), and an accent outline around the selected
// cells of a selection of several frames.
class AnimationCellDelegate : public QStyledItemDelegate {
public:
    AnimationCellDelegate(Timeline& timeline, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    Timeline& timeline;
    bool markSelection = true;
};

// A playhead-strip cell: dark grey under each frame, nothing past the frames.
class PlayheadDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class FloaterStyle : public QProxyStyle {
public:
    explicit FloaterStyle(Timeline& timeline);

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;

private:
    Timeline& mTimeline;
};
