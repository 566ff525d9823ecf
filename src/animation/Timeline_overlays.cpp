// What the timeline paints over its tables after their items: the playhead line,
// marker and time, the frame numbers, the current frame's and row's highlights, the
// dots of the smallest size, the sub-loop brackets and the property-looping markers.
#include "animation/Timeline.h"

#include "document/Favels.h"
#include "document/Layer.h"
#include "document/Locator.h"
#include "foundation/Loggin.h"
#include "foundation/UtilDisplay.h"
#include "layers/ZwLayerTree.h"
#include "ui_Timeline.h"

#include <QPainter>
#include <QScrollBar>

#include <cmath>
#include <cstdlib>

namespace {

// With the colour's own alpha removed, the painter's opacity alone sets how strong a band is.
QColor opaque(QColor c)
{
    c.setAlpha(255);
    return c;
}

} // namespace

// Works out the horizontal geometry once per paint, so that line, numbers, bands and brackets
// agree. The scroll value counts columns, not pixels: it is subtracted from the frame before the
// multiplication by the column width.
Timeline::PlayheadPlace Timeline::playheadPlace() const
{
    FavelApp& app = FavelApp::instance();
    PlayheadPlace at{};
    // At least 1, because the width is the divisor of the remainder below.
    at.columnWidth = std::max(1, mFrameCellSize.width());
    at.scroll = mUI->mFrameTable->horizontalScrollBar()->value();
    // The cel table's first frame column, within one column width.
    const int first = mUI->mCelTable->columnViewportPosition(1);
    // With a column width of 40, a first column at 200 gives origin 0, and one at 130 leaves 10
    // and gives origin 50.
    const int rest = first % at.columnWidth;
    at.origin = rest != 0 ? rest + at.columnWidth : 0;
    const bool scrubbing = isScrubbing();
    // Playing and scrubbing use the playback position, which can lie between two frames; otherwise
    // the whole current frame counts.
    at.frame = isPlaying() || scrubbing ? app.mPlaybackFrame : float(app.getCurrentFrame());
    // At rest the line stands in the middle of its column. In playback the offset shrinks as
    // tweening grows: 0 gives 0.5, 2 gives 0.25. Scrubbing adds almost nothing here and takes its
    // half column from the next value.
    at.offset = scrubbing ? 0.0001f : isPlaying() ? 1.0f / float(app.getDocData().tweening + 2) : 0.5f;
    at.half = scrubbing ? 0.5f : 0.0f;
    // At rest on frame 3, with scroll 1, width 40 and origin 0, this is (3 + 0.5 - 1) * 40 = 100,
    // the middle of the third column shown.
    at.x = int((at.frame + at.offset - float(at.scroll) + at.half) * float(at.columnWidth) + float(at.origin));
    return at;
}

// Paints in the coordinates of the view's viewport and picks the marks by comparing the widget
// with the form's tables; a widget that is no item view is left alone.
void Timeline::doExtraDrawing(QWidget* widget)
{
    auto* view = qobject_cast<QAbstractItemView*>(widget);
    if (!view)
        return;
    ScopedBlock block("doExtraDrawing");
    QPainter painter(view->viewport());
    const QPen playheadPen(playheadColor(), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    // This pen outlasts the branches below: drawFrameTableMarks still outlines the current frame
    // with it.
    painter.setPen(playheadPen);
    const PlayheadPlace at = playheadPlace();
    // Font sizes are divided by the display scaling.
    const double uiScale = 1.0 / double(Util::getDPIScaling());
    const int height = view->viewport()->height();
    if (widget == mUI->mPlayheadTable) {
        painter.drawLine(at.x, 6, at.x, 400);
        painter.drawImage(at.x - mPlayheadImage.width() / 2, 0, mPlayheadImage);
        QFont font = painter.font();
        font.setPointSizeF(9 * uiScale);
        painter.setFont(font);
        // Frame 36 at 24 frames per second reads 1.500; while playing, the fraction of the frame
        // counts too.
        const float seconds = at.frame / FavelApp::instance().getDocData().fps;
        painter.drawText(at.x + 8, 10, QString::asprintf("%.03f", double(seconds)));
    } else if (widget == mUI->mCelTable || widget == mUI->mFrameNumberTable) {
        painter.drawLine(at.x, 0, at.x, height);
        if (widget == mUI->mFrameNumberTable)
            drawFrameNumbers(painter, *mUI->mFrameNumberTable, at);
        else {
            // The bands go first, so that the brackets lie over them.
            drawCelTableBands(painter, *widget, at);
            drawLoopBrackets(painter, at);
        }
    } else if (widget == mUI->mFrameTable) {
        drawFrameTableMarks(painter, *mUI->mFrameTable, at);
    }
}

void Timeline::drawFrameNumbers(QPainter& painter, QTableWidget& table, const PlayheadPlace& at) const
{
    const double uiScale = 1.0 / double(Util::getDPIScaling());
    QFont font = painter.font();
    font.setPointSize(int(uiScale * (drawTableAsDots() ? 9 : 11)));
    painter.setFont(font);
    painter.setPen(table.palette().color(QPalette::Text));
    const int frames = FavelApp::instance().getNumAnimationFrames();
    // Starts near the middle of the first column shown, three pixels left to centre one digit: 17
    // for width 40 and origin 0.
    int labelX = at.origin + at.columnWidth / 2 - 3;
    for (int q = at.scroll; q < at.scroll + frames; ++q, labelX += at.columnWidth) {
        // Narrow columns keep every second label. q counts from 0, so the even numbers 2, 4, 6
        // remain; labelX still advances, as the loop header moves it.
        if (at.columnWidth <= 23 && q % 2 == 0)
            continue;
        // From q = 9 the number has two digits and starts two pixels further left.
        painter.drawText(q > 8 ? labelX - 2 : labelX, 12, QString::number(q + 1));
    }
}

// The focus picks the band: the current frame's column for the frame tables, the current layer's
// row for the layer table, otherwise none.
void Timeline::drawCelTableBands(QPainter& painter, QWidget& table, const PlayheadPlace& at) const
{
    painter.setOpacity(0.125);
    const QColor accent = opaque(definedColor("UIAccentColor"));
    if (mUI->mFrameTable->hasFocus() || mUI->mFrameNumberTable->hasFocus()) {
        // At rest x is the column's middle, so half a width back is its left edge. For x = 100 and
        // width 40 the band runs from 80 to 119; a rectangle made from two points includes both,
        // hence the - 1.
        const int left = at.x - at.columnWidth / 2;
        painter.fillRect(QRect(QPoint(left, 0), QPoint(left + at.columnWidth - 1, table.height())), accent);
    } else if (mUI->mLayerTable->hasFocus()) {
        // The row is measured in the layer table but painted in the cel table, so it relies on
        // both showing their rows at the same heights. Without a current row the rectangle is
        // empty and nothing is filled.
        const QRect row = mUI->mLayerTable->visualRect(mUI->mLayerTable->currentIndex());
        painter.fillRect(QRect(0, row.top(), width(), row.height()), accent);
    }
    // The brackets are drawn next with the same painter and would otherwise start out faint.
    painter.setOpacity(1.0);
}

void Timeline::drawFrameTableMarks(QPainter& painter, QTableWidget& table, const PlayheadPlace& at) const
{
    FavelApp& app = FavelApp::instance();
    const int frames = app.getNumAnimationFrames();
    const int rowHeight = table.rowHeight(0);
    const int w = at.columnWidth;
    if (drawTableAsDots()) {
        // Counts the cels that start on each frame; the marks ask only whether there are any.
        // First frames outside the document are passed over, as they would index beyond the
        // vector.
        std::vector<int> keys(size_t(std::max(frames, 0)), 0);
        for (int cel = 0; cel < app.getCelCount(); ++cel) {
            const int first = app.getCelAtIndex(cel)->mProperties.firstFrame;
            if (first >= 0 && first < frames)
                ++keys[size_t(first)];
        }
        for (int f = 0; f < frames; ++f)
            frameMark(keys[size_t(f)] > 0).paint(&painter, QRect(f * w, 0, w, rowHeight));
    }
    // Must come before the pen changes, since it uses the playhead's. For x = 100 and width 40 it
    // runs from 81 to 118, one pixel inside the column on each side.
    painter.drawRect(QRect(QPoint(at.x - w / 2 + 1, 0), QPoint(at.x - w / 2 + w - 2, rowHeight - 3)));
    painter.setPen(table.palette().color(QPalette::Window));
    painter.setOpacity(1.0);
    painter.drawLine(0, rowHeight, table.columnCount() * w, rowHeight);
    const int looping = app.getDocData().propertyLooping;
    // The column just after the last frame: 24 frames, scroll 4, width 40 and origin 0 put it at
    // 800. The rewind icon goes there, the approach icon one column back, over the last frame.
    const QRect spare((frames - at.scroll) * w + at.origin, 0, w, rowHeight);
    if (looping == 1)
        mLoopRewindIcon.paint(&painter, spare);
    else if (looping == 2)
        mLoopApproachIcon.paint(&painter, spare.translated(-w, 0));
}

// Heights come from the layer table's rows and horizontal places from the frames, so a bracket
// lines up with its layer's cels.
void Timeline::drawLoopBrackets(QPainter& painter, const PlayheadPlace& at) const
{
    FavelApp& app = FavelApp::instance();
    // The bracket whose handle the cel table drags shows selected.
    const Locator dragged(mUI->mCelTable->getDraggedLoopletLocator());
    ZwLayerTree& tree = *mUI->mLayerTable;
    const float w = float(at.columnWidth);
    for (int l = 0; l < app.getLayerCount(); ++l) {
        Layer* layer = app.getLayer(l);
        if (!layer || (layer->mType != Layer::LayerPlain && layer->mType != Layer::LayerMask) || layer->mStatic.loops.empty())
            continue;
        // The root shows no row of its own: its children's rows are always open.
        Layer* parent = layer->getParentLayer();
        if (parent && parent->mType != Layer::LayerRoot && !parent->expanded)
            continue;
        const QRect row = tree.visualRect(tree.getIndexForThing(QModelIndex(), layer, 0));
        const int y1 = row.top(), y2 = row.bottom();
        const int m = (y1 + y2) / 2;
        for (size_t i = 0; i < layer->mStatic.loops.size(); ++i) {
            const Layer::CelLoop& loop = layer->mStatic.loops[i];
            if (!loop.active)
                continue;
            const int a = loop.start, b = loop.end;
            // For a dragged bracket the locator's property is the index of the loop within its
            // layer, and kind 0 means that nothing is dragged.
            const bool selected = dragged.kind != 0 && dragged.layer == l && dragged.property == int(i);
            // Selected wins over the rest; red marks a loop whose start lies after its end.
            const QColor colour = selected ? QColor(34, 154, 255, 255) : a > b ? QColor(250, 0, 0, 250) : QColor(220, 220, 220, 255);
            // At rest the - 0.5 cancels the offset, so the box begins at the left edge of the
            // start column and, through the + 1 below, ends at the right edge of the end column.
            // Frames 2 to 4 at width 40, with scroll and origin 0, span 80 to 200.
            const int x0 = int((float(a) + at.offset - float(at.scroll) - 0.5f + at.half) * w + float(at.origin));
            const int x1 = int((float(b) + 1 + at.offset - float(at.scroll) - 0.5f + at.half) * w + float(at.origin));
            painter.setOpacity(1.0);
            const QRect box(x0, y1, x1 - x0, std::abs(y2 - y1));
            // Filled before the outline, which would otherwise be darkened too.
            if (selected)
                painter.fillRect(box, QColor(0, 0, 0, 128));
            painter.setPen(QPen(colour, selected ? 3 : 2));
            painter.drawRect(box);
            painter.setPen(QPen(colour, 1));
            painter.drawLine(x0 + 3, y2, x0 + 3, y1);
            painter.drawLine(x1 - 4, y2, x1 - 4, y1);
            painter.setPen(QPen(colour, 3));
            // A loop shows two dots beside each end, 8 above and below the middle; a bounce brings
            // them in to 6 and adds a third further inside, forming a triangle.
            const bool bounce = loop.mode == 1;
            const int dy = bounce ? 6 : 8;
            for (QPoint p : {QPoint(x0 + 7, m + dy), QPoint(x0 + 7, m - dy), QPoint(x1 - 8, m + dy), QPoint(x1 - 8, m - dy)})
                painter.drawPoint(p);
            if (bounce) {
                painter.drawPoint(x0 + 15, m);
                painter.drawPoint(x1 - 16, m);
            }
            if (selected) {
                const QString label = QString::asprintf(bounce ? "Bounce %i-%i" : "Loop %i-%i", a + 1, b + 1);
                // The label sits beside the handle being dragged: right of the start for kind 10,
                // else left of the end, allowing 7 pixels a character. "Loop 3-5" has 8, so with
                // x1 = 200 it starts at 126.
                const int x = dragged.kind == 10 ? x0 + 19 : x1 - 18 - 7 * label.size();
                painter.drawText(x, m + 4, label);
            }
        }
    }
}
