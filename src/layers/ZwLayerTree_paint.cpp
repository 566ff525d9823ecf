// The layer tree's own painting (the timeline's overlays, drop feedback) and its
// geometry dump.
#include "foundation/Loggin.h"
#include "layers/LayerModel.h"
#include "layers/LayerTreeTimeline.h"
#include "layers/ZwLayerTree.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

#include <cstdio>
#include <exception>

void ZwLayerTree::paintEvent(QPaintEvent* event)
{
    // Qt does not support exceptions passing through its event handling, so standard ones from the
    // base painting or the overlays stop here.
    try {
        QTreeView::paintEvent(event);
        if (LayerTreeTimeline* timeline = LayerTreeTimeline::installed())
            timeline->doExtraDrawing(this);
    } catch (const std::exception&) {
        std::printf("Exception while painting on a layer tree!  Celtable = %i\n", int(mIsCelTable));
    }
    // Drawn last, so that the feedback lies on top of the rows and overlays. dragMoveEvent sets
    // mDropSpot, and the target must still resolve to a row.
    if (state() == DraggingState && mDropSpot.y != -1 && LayerModel::rowOf(mDropTargetIndex))
        paintDropFeedback();
}

void ZwLayerTree::paintDropFeedback()
{
    LayerTreeTimeline* timeline = LayerTreeTimeline::installed();
    // Without an installed timeline the palette's highlight colour stands in.
    const QColor accent = timeline ? timeline->definedColor("UIAccentColor") : palette().highlight().color();
    const QRect r = visualRect(mDropTargetIndex);
    QPainter painter(viewport());
    painter.setPen(QPen(accent, 4));
    // The cel table tints the whole target cell at quarter strength. The name tree draws a line
    // instead: along the top edge for indicator 1, the bottom for 2, and down the left side for
    // other values.
    if (mIsCelTable) {
        painter.setOpacity(0.25);
        painter.fillRect(r, accent);
    } else if (mDropIndicator == 1) {
        painter.drawLine(r.topLeft(), r.topRight());
    } else if (mDropIndicator == 2) {
        painter.drawLine(r.bottomLeft(), r.bottomRight());
    } else {
        painter.drawLine(r.topLeft(), r.bottomLeft());
    }
}

void ZwLayerTree::printInfo()
{
    Loggin& log = Loggin::instance();
    log(LOG_ECHO, "---------Layer Tree:  %s\n", objectName().toStdString().c_str());
    log(LOG_ECHO, "Pos:  %i, %i.  Size:  %i x %i\n", x(), y(), width(), height());
    log(LOG_ECHO, "Column widths(visibility)\n");
    log(LOG_ECHO, "Scroll bar:  %i\n", horizontalScrollBar()->value());
    for (int c = 0; c < mModel->columnCount(); ++c) {
        // Measured on the first row under the root, and logged beside the header's own positions
        // so the two can be compared.
        const QRect viz = visualRect(mModel->index(0, c, rootIndex()));
        log(LOG_ECHO, "%i:  %i (%c, VP Pos: %i, S: %i x %i)  Viz rect: %i, %i, %i x %i\n", c, columnWidth(c),
            isColumnHidden(c) ? 'N' : 'Y', columnViewportPosition(c), header()->sectionPosition(c),
            header()->sectionSize(c), viz.left(), viz.top(), viz.width(), viz.height());
    }
    log(LOG_ECHO, "First column span:  %i\n", int(isFirstColumnSpanned(0, rootIndex())));
    log(LOG_ECHO, "Header offset: %i\n", header()->offset());
}
