// The timeline panel offscreen in a plain window with the program's two dock areas:
// its form and connections, its menus, the size rules of its views, the coupling of
// its tables' scroll bars, and its tables as they are painted.
#include "animation/Timeline.h"
#include "animation/TimelinePanelFixture.h"
#include "animation/ZwScrubTable.h"

#include "document/Cel.h"
#include "document/KeyFrame.h"
#include "document/Locator.h"
#include "support/SmallDocument.h"
#include "ui_Timeline.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>

namespace {

TEST_F(TimelinePanel, EveryConnectionIsMadeAndTheFormKeepsItsLimits)
{
    // The count is exact, so the test fails when a connection is added or dropped. A change to the
    // panel's wiring has to change this number too.
    EXPECT_EQ(line->connectionsMade(), 57);
    EXPECT_EQ(ui().mFrameCountBox->maximum(), 2048);
    EXPECT_TRUE(ui().mRefreshButton->isHidden());
    EXPECT_EQ(line->getClassName(), "Timeline");
    EXPECT_TRUE(ui().mCelTable->isCelTable());
    EXPECT_FALSE(ui().mFrameTable->mAllowCopy);
    EXPECT_EQ(ui().mFrameTable->mTimeline, line);
}

TEST_F(TimelinePanel, TheMenusListTheirEntriesInOrder)
{
    EXPECT_EQ(line->frameMenu()->objectName(), "Frame Table Context Menu");
    // The entries are compared as a whole list, so a renamed, moved or extra entry fails here, not
    // just a missing one.
    EXPECT_EQ(texts(*line->frameMenu()), QStringList({"Insert Frame", "Delete Frame", "Insert Multiple Frames..."}));
    EXPECT_EQ(texts(*line->celMenu()),
              QStringList({"Make Key Cel", "Create Sub-Loop", "Create Bouncing Sub-Loop", "Make Empty Cel", "Copy Selection",
                           "Paste Selection", "|", "Insert Empty Cel", "Insert Key Cel", "Delete Cel", "|", "Insert Frame",
                           "Delete Frame", "Insert Multiple Frames...", "Rasterize to Pixel Layer"}));
    EXPECT_EQ(texts(*line->keysMenu()), QStringList({"Tweening", "Copy Selection", "Paste Selection", "Delete Key"}));
    const QStringList layer = texts(*line->layerMenu());
    // The layer menu is checked at both ends. Entries 3 to 12 are not named here, but their number
    // is fixed, because the tail has to begin at index 13.
    EXPECT_EQ(layer.mid(0, 3), QStringList({"Insert Layer", "Duplicate Layer", "Create Group from Selection"}));
    EXPECT_EQ(layer.mid(13), QStringList({"Paste Selection", "Blend Mode", "Rasterize to Pixel Layer", "Favelize Layer",
                                          "Favelize Layer (Filtered)"}));
}

TEST_F(TimelinePanel, TweeningHoldsFiveAndTwoButtonsTheFirstChecked)
{
    auto* grid = line->tweenMenu()->findChild<QWidget*>("TweenGrid");
    // findChild gives null when no child has that object name, and the next step dereferences the
    // grid, so the test has to stop here.
    ASSERT_NE(grid, nullptr);
    auto* layout = static_cast<QGridLayout*>(grid->layout());
    ASSERT_EQ(layout->count(), 7);
    EXPECT_EQ(layout->rowCount(), 2);
    EXPECT_EQ(layout->columnCount(), 5);
    for (int t = 0; t < 7; ++t) {
        // Button t sits at row t / 5, column t % 5, so 6 is at row 1, column 1. An empty grid cell
        // has no item to ask for a widget, so the loop must end at the count asserted above.
        auto* button = qobject_cast<QToolButton*>(layout->itemAtPosition(t / 5, t % 5)->widget());
        ASSERT_NE(button, nullptr) << t;
        EXPECT_EQ(button->isChecked(), t == 0) << t;
        EXPECT_FALSE(button->toolTip().isEmpty()) << t;
    }
    EXPECT_FALSE(line->tweenIcon(6).isNull());
    // The icons run from 0 to 6, and the first index past them has to give a null icon.
    EXPECT_TRUE(line->tweenIcon(7).isNull());
}

// One combination of the three switches with the size limits expected for it. H is summed up while
// the test runs, so the table of cases needs no fixed number for it.
struct SizeCase {
    bool timelineView, collapsed, floating;
    int minWidth, maxWidth, minHeight, maxHeight; // 0: the tables' height H
};

TEST_F(TimelinePanel, SizeRulesFollowViewCollapseAndPlacement)
{
    // The eight rows are the full product of the three switches. Equal minimum and maximum mean a
    // fixed size: the layers view is 295 wide, or 305 when it floats open, and a collapsed panel
    // is 32 high docked and 45 floating.
    const SizeCase cases[] = {
        {true, false, false, 540, 9999, 0, 9999},  {true, true, false, 540, 9999, 32, 32},
        {true, false, true, 540, 9999, 0, 9999},   {true, true, true, 540, 9999, 45, 45},
        {false, false, false, 295, 295, 300, 9999}, {false, true, false, 295, 295, 32, 32},
        {false, false, true, 305, 305, 300, 9999},  {false, true, true, 295, 295, 45, 45},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "timeline " << c.timelineView << " collapsed " << c.collapsed << " floating "
                                        << c.floating);
        showIn(c.timelineView);
        line->setDocked(!c.floating);
        line->setCollapsed(c.collapsed);
        // H is the bottom part, twice the frame table, the number table and the playhead strip. It
        // matters for the two open timeline rows, whose minHeight is 0.
        const int tables = ui().BottomStuff->height() + 2 * ui().mFrameTable->height() + ui().mFrameNumberTable->height() +
                           ui().mPlayheadTable->height();
        EXPECT_EQ(line->isFloating(), c.floating);
        EXPECT_EQ(line->isCollapsed(), c.collapsed);
        // The open timeline view cannot be narrower than its left column beside its playback bar.
        if (c.timelineView && !c.collapsed)
            EXPECT_GE(line->minimumWidth(), c.minWidth);
        else
            EXPECT_EQ(line->minimumWidth(), c.minWidth);
        EXPECT_EQ(line->maximumWidth(), c.maxWidth);
        // Zero counts as "use H", so a row cannot state a real minimum of 0. A row with 32 is
        // compared with 32.
        EXPECT_EQ(line->minimumHeight(), c.minHeight ? c.minHeight : tables);
        EXPECT_EQ(line->maximumHeight(), c.maxHeight);
        // The panel outlives the round, so it is opened and docked again. Otherwise the next row
        // would begin from this row's collapse and placement.
        line->setCollapsed(false);
        line->setDocked(true);
    }
}

TEST_F(TimelinePanel, ExpandingRestoresTheSizeOfTheLastCollapse)
{
    showIn(true);
    line->setDocked(false); // docked, the area decides the panel's size
    line->resize(1000, 400);
    // The collapse is the moment the size is stored: 1000 by 400 here, which the expansion below
    // has to bring back.
    line->setCollapsed(true);
    EXPECT_EQ(line->height(), 45);
    line->setCollapsed(false);
    EXPECT_EQ(line->size(), QSize(1000, 400));
    // A different size for the second round tells a stored size that is renewed from one kept
    // since the first collapse, which would bring back 1000 by 400.
    line->resize(950, 350);
    line->setCollapsed(true);
    line->setCollapsed(false);
    EXPECT_EQ(line->size(), QSize(950, 350)) << "a second collapse overwrites the stored size";
}

TEST_F(TimelinePanel, ACollapsedPanelFloatedEndsAtTheFloatingHeaderHeight)
{
    showIn(true);
    line->setCollapsed(true);
    // The panel is floated after it was collapsed, the reverse of the order in the size table. The
    // docked height of 32 has to grow to the floating 45 without a new collapse.
    line->setDocked(false);
    EXPECT_TRUE(line->isFloating());
    EXPECT_EQ(line->height(), 45);
    line->setDocked(false);
    EXPECT_TRUE(line->isFloating()) << "floating again does nothing";
}

TEST_F(TimelinePanel, TheViewsShowTheirPartsAndDockInTheirAreas)
{
    // The layers view comes first, so the second half also checks a move from the side area to the
    // strip. isVisible needs the parents shown as well, which is why the views are shown and not
    // just selected.
    showIn(false);
    EXPECT_EQ(line->mDockArea, dock->side);
    EXPECT_EQ(line->windowTitle(), "Layers");
    EXPECT_FALSE(ui().mSplitter->isVisible());
    EXPECT_TRUE(ui().mLayerTable->isVisible());
    showIn(true);
    EXPECT_EQ(line->mDockArea, dock->strip);
    EXPECT_EQ(line->windowTitle(), "Timeline");
    EXPECT_TRUE(ui().mCelTable->isVisible());
    EXPECT_TRUE(ui().mFrameTable->isVisible());
}

TEST_F(TimelinePanel, OneHorizontalBarMovesTheOtherThree)
{
    showIn(true);
    QScrollBar* bars[] = {ui().mFrameNumberTable->horizontalScrollBar(), ui().mFrameTable->horizontalScrollBar(),
                          ui().mCelTable->horizontalScrollBar(), ui().mPlayheadTable->horizontalScrollBar()};
    // A scroll bar clamps its value to its range. The ranges are set by hand so that 5 and 6 can
    // be reached whatever the tables' widths give.
    for (QScrollBar* bar : bars)
        bar->setRange(0, 20);
    bars[0]->setValue(5);
    EXPECT_EQ(bars[1]->value(), 5);
    // The cel table is one step ahead of the others, since its frames begin at column 1: position
    // 5 elsewhere is 6 here.
    EXPECT_EQ(bars[2]->value(), 6);
    EXPECT_EQ(bars[3]->value(), 5);
    // The wider range separates two rules. With the usual step of one, 20 would become 21, which
    // fits into 30, so a value of 30 can come only from the rule for a bar at its end.
    bars[2]->setRange(0, 30);
    bars[1]->setValue(20);
    EXPECT_EQ(bars[2]->value(), 30) << "a bar at its maximum takes its partner to its maximum";
    EXPECT_EQ(bars[3]->value(), 20);
}

TEST_F(TimelinePanel, TheFrameTablesDragFramesButNotTheSpareColumn)
{
    showIn(true);
    QMimeData spare, frame;
    // Columns count from 0, so 23 is the last one that takes a dropped frame in this table and 24
    // is the spare one after it.
    line->getTableData(ui().mFrameTable, 0, 24, &spare);
    // The spare column still fills the data, with a marker format, whereas the playhead strip
    // below leaves it without any format.
    EXPECT_EQ(spare.formats(), QStringList{"invalid"});
    line->getTableData(ui().mFrameTable, 0, 3, &frame);
    EXPECT_TRUE(frame.hasFormat("valid"));
    EXPECT_EQ(frame.data("FrameIndex"), "3");
    // The locator is parsed back from its text and compared as an object, so the test does not
    // depend on how the text is laid out.
    EXPECT_EQ(Locator(frame.data("LocatorData").toStdString()), Locator(Locator::Frame, -1, 3, -1));
    QMimeData playhead;
    line->getTableData(ui().mPlayheadTable, 0, 3, &playhead);
    EXPECT_TRUE(playhead.formats().isEmpty()) << "the playhead strip drags nothing";
    EXPECT_TRUE(line->canDragTo(ui().mFrameTable, 0, 23, &frame));
    EXPECT_FALSE(line->canDragTo(ui().mFrameTable, 0, 24, &frame));
    // The number table accepts column 24, which the frame table has just refused for the same
    // dragged frame.
    EXPECT_TRUE(line->canDragTo(ui().mFrameNumberTable, 0, 24, &frame));
}

TEST_F(TimelinePanel, ALayerWithoutCelsDragsATransparentFramedThumbnail)
{
    showIn(true);
    // The table's row is looked up from the layer index, because the two need not be the same
    // number.
    const QImage icon = line->getDragIcon(ui().mLayerTable, line->getRowForLayer(1), 0).toImage();
    ASSERT_EQ(icon.size(), line->celIconSize());
    // The corner belongs to the opaque grey frame. At the centre just the alpha is tested, as a
    // transparent pixel's colour says nothing.
    EXPECT_EQ(icon.pixel(0, 0), qRgba(80, 80, 80, 255));
    EXPECT_EQ(qAlpha(icon.pixel(icon.width() / 2, icon.height() / 2)), 0);
    EXPECT_TRUE(line->getDragIcon(ui().mFrameNumberTable, 0, 0).isNull());
}

// The panel's tables as painted, docked in the timeline view.
class TimelinePixels : public TimelinePanel {
protected:
    void SetUp() override
    {
        TimelinePanel::SetUp();
        // With 24 frames a second, frame 12 lies at 12 / 24 = 0.500 seconds, the text that the
        // playhead test looks for.
        app().getDocData().fps = 24.0f;
        app().setLayerAndFrameDirectly(0, 12);
        dock->window.resize(1400, 800);
        showIn(true);
    }
    static QImage grab(QAbstractItemView& view)
    {
        view.viewport()->repaint();
        // The viewport alone is grabbed, so image coordinates agree with columnViewportPosition
        // and visualRect. The fixed format gives the pixel comparisons the same layout for each
        // view.
        return view.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }
    static bool near(QColor a, QColor b, int tolerance = 24)
    {
        // The channels are compared one by one and alpha is ignored. With the default tolerance,
        // 255 matches 231 but not 230.
        return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
               std::abs(a.blue() - b.blue()) <= tolerance;
    }
    // The columns of row y that show the colour.
    static std::vector<int> columnsOf(const QImage& image, int y, QColor colour)
    {
        // The columns come out in rising order, and the result is empty when the row lacks the
        // colour, so callers check for that first.
        std::vector<int> xs;
        for (int x = 0; x < image.width(); ++x)
            if (near(image.pixelColor(x, y), colour, 8))
                xs.push_back(x);
        return xs;
    }
    // Pixels that a text drawn fully covers but the grab does not show in the colour.
    int textMisses(const QImage& grabbed, QAbstractItemView& view, QPoint at, const QString& text, double pointSize, QColor colour)
    {
        QImage reference(grabbed.size(), QImage::Format_ARGB32);
        // On a transparent ground, an alpha of 255 marks pixels wholly inside a glyph. Smoothed
        // edge pixels, which blend with the background in the grab, are left out of the count.
        reference.fill(Qt::transparent);
        QPainter painter(&reference);
        // The view's own font is used with just its size changed, so the reference glyphs have the
        // shapes that the view paints.
        QFont font = view.viewport()->font();
        font.setPointSizeF(pointSize);
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(at, text);
        painter.end();
        // Zero means that the text is there, but a text that covers no pixel fully gives zero too.
        // A caller should therefore also try a text that must not match.
        int misses = 0;
        for (int y = 0; y < reference.height(); ++y)
            for (int x = 0; x < reference.width(); ++x)
                if (qAlpha(reference.pixel(x, y)) == 255 && !near(grabbed.pixelColor(x, y), colour, 40))
                    ++misses;
        return misses;
    }
};

TEST_F(TimelinePixels, ThePlayheadCrossesTheCurrentFrameWithItsTime)
{
    const QImage strip = grab(*ui().mPlayheadTable);
    // The lowest row is read because the time is written near the top, with its baseline at 10,
    // and would add columns of its own there.
    const std::vector<int> line12 = columnsOf(strip, strip.height() - 1, line->playheadColor());
    ASSERT_FALSE(line12.empty());
    const int left = ui().mPlayheadTable->columnViewportPosition(12);
    const int width = line->frameCellSize().width();
    for (int x : line12) {
        EXPECT_GE(x, left);
        EXPECT_LT(x, left + width);
    }
    // The middle of column 12, moved by the scroll offset. With a width of 30 and no scrolling it
    // is 375; scrolled by 60, left is 300 and the result is 315. The cut to a whole number comes
    // before the shift, so scrolling does not change the rounding.
    const int x = int(12.5f * float(width)) + (left - 12 * width);
    EXPECT_EQ(textMisses(strip, *ui().mPlayheadTable, QPoint(x + 8, 10), "0.500", 9, line->playheadColor()), 0);
    // The counter-check: a wrong time at the same place has to miss, which shows that the zero
    // above was not for want of pixels to compare.
    EXPECT_GT(textMisses(strip, *ui().mPlayheadTable, QPoint(x + 8, 10), "1.000", 9, line->playheadColor()), 3);
    const QImage cels = grab(*ui().mCelTable);
    EXPECT_FALSE(columnsOf(cels, cels.height() / 2, line->playheadColor()).empty()) << "the line crosses the cels";
}

TEST_F(TimelinePixels, NarrowColumnsLabelOnlyTheEvenFrames)
{
    app().setLayerAndFrameDirectly(0, 0);
    struct Case {
        int slider;
        bool evenOnly;
    };
    for (const Case c : {Case{24, true}, Case{32, false}}) {
        SCOPED_TRACE(c.slider);
        ui().mScaleSlider->setValue(c.slider);
        line->updateUI();
        QApplication::processEvents();
        const int w = line->frameCellSize().width();
        // This confirms that the two slider values really give widths on either side of the limit
        // of 23, without which the label checks would prove nothing.
        EXPECT_EQ(w <= 23, c.evenOnly);
        const QImage numbers = grab(*ui().mFrameNumberTable);
        const QColor text = ui().mFrameNumberTable->palette().color(QPalette::Text);
        for (int q = 1; q < 8; ++q) { // the playhead crosses the first
            const int left = ui().mFrameNumberTable->columnViewportPosition(q);
            int inked = 0;
            for (int y = 0; y < numbers.height(); ++y)
                for (int x = left; x < left + w && x < numbers.width(); ++x)
                    inked += near(numbers.pixelColor(x, y), text, 60) ? 1 : 0;
            // Column q carries the number q + 1, so the even labels stand in the odd columns. In
            // the narrow case, q = 1 shows 2 and q = 2 stays blank.
            EXPECT_EQ(inked > 0, !c.evenOnly || q % 2 == 1) << "label " << q + 1;
        }
    }
}

TEST_F(TimelinePixels, LoopToFirstAddsAnUnselectableColumnShowingFrameZero)
{
    app().setNumAnimationFrames(8);
    app().getDocData().propertyLooping = 1;
    app().rebuildFramesAndLayers();
    app().setLayerAndFrameDirectly(0, 0);
    const int side = 16;
    // The vector starts as zeros, so setting the first and fourth byte of each pixel gives opaque
    // red.
    std::vector<unsigned char> red(size_t(side * side * 4));
    for (size_t i = 0; i < red.size(); i += 4) {
        red[i] = 255;
        red[i + 3] = 255;
    }
    ImageData image(red.data(), side, side, true);
    image.valid = true;
    app().getKeyFrame(0).setPreviewData(image);
    line->updateUI();
    QApplication::processEvents();
    QTableWidget& frames = *ui().mFrameTable;
    // Eight frames take columns 0 to 7, and the loop adds column 8.
    ASSERT_EQ(frames.columnCount(), 9);
    EXPECT_EQ(frames.item(0, 8)->flags(), Qt::NoItemFlags);
    EXPECT_TRUE(frames.item(0, 7)->flags() & Qt::ItemIsSelectable);
    const QImage grabbed = grab(frames);
    const QRect spare = frames.visualRect(frames.model()->index(0, 8));
    const QRect first = frames.visualRect(frames.model()->index(0, 0));
    EXPECT_TRUE(near(grabbed.pixelColor(spare.left() + 3, spare.top() + 3), Qt::red)) << "frame 0's thumbnail";
    EXPECT_TRUE(near(grabbed.pixelColor(first.left() + 3, first.top() + 3), Qt::red));
    // The rewind marker over the spare column, which frame 0's cell lacks.
    int differing = 0;
    for (int y = 0; y < spare.height(); ++y)
        for (int x = 0; x < spare.width(); ++x)
            differing += grabbed.pixel(spare.left() + x, spare.top() + y) != grabbed.pixel(first.left() + x, first.top() + y);
    EXPECT_GT(differing, 20);
}

TEST_F(TimelinePixels, SubLoopBracketsAreGreyAndReversedOnesRed)
{
    for (int layer : {0, 1})
        app().justAddCel(layer, 0, Cel::FavelCel);
    // The order of start and end is kept as given: a loop from 9 to 6 is the reversed one that
    // must be drawn red.
    auto addLoop = [](int layer, int start, int end) {
        Layer::CelLoop loop;
        loop.start = int16_t(start);
        loop.end = int16_t(end);
        loop.active = 1;
        app().getLayer(layer)->mStatic.loops.push_back(loop);
    };
    addLoop(0, 2, 5);
    addLoop(1, 9, 6);
    // The loops were pushed straight into the layers, so the frames and the panel have to be
    // brought up to date before the grab.
    app().rebuildFramesAndLayers();
    line->updateUI();
    QApplication::processEvents();
    const QImage cels = grab(*ui().mCelTable);
    const int w = line->frameCellSize().width();
    const int origin = ui().mCelTable->columnViewportPosition(1);
    struct Case {
        int layer, start, end;
        QColor colour;
    };
    for (const Case& c : {Case{0, 2, 5, QColor(220, 220, 220)}, Case{1, 9, 6, QColor(250, 0, 0)}}) {
        SCOPED_TRACE(c.layer);
        const QRect row = ui().mLayerTable->visualRect(
            ui().mLayerTable->getIndexForThing(QModelIndex(), app().getLayer(c.layer), 0));
        ASSERT_TRUE(row.isValid());
        // The middle between the start's left edge and the end's right edge, where both kinds of
        // loop agree. With w = 30, frames 2 to 5 give (60 + 180) / 2 = 120, and 9 to 6 give (270 +
        // 210) / 2 = 240, also the middle of frames 6 to 9.
        const int middle = (c.start * w + (c.end + 1) * w) / 2 + origin;
        bool found = false;
        // The bracket may lie a pixel above or below the row's top edge. The first row can start
        // at 0, so y = -1 has to be skipped before a pixel is read.
        for (int y = row.top() - 1; y <= row.top() + 1 && !found; ++y)
            found = y >= 0 && near(cels.pixelColor(middle, y), c.colour, 12);
        EXPECT_TRUE(found);
    }
}

} // namespace
