// What the timeline's tables and view chooser tell it: the current layer and frame
// follow their selections and clicks, frames dragged within a frame table move, and
// the chooser switches the view or folds the panel. While the panel fills its own
// widgets (mIgnoreSignals) none of them acts.
#include "animation/Timeline.h"

#include "animation/TimelineDrags.h"
#include "animation/ZwScrubTable.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "files/UndoLinker.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "layers/LayerModel.h"
#include "layers/LayerRow.h"
#include "layers/ZwLayerTree.h"
#include "mainwindow/MainWindow.h"
#include "ui_Timeline.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

FavelApp& app() { return FavelApp::instance(); }

// Starting value of mChooserCooldown, in the same unit as the dt that coolChooser subtracts.
constexpr float kChooserCooldown = 0.35f;

std::string nameOf(const QObject* object) { return object ? object->objectName().toStdString() : std::string(); }

// The frame a table's column shows, or -1 past the frames.
int frameOf(int column)
{
    // The frame table can have one more column than there are frames (see refreshTables). With 12
    // frames, column 12 gives -1, so callers leave the current frame alone.
    return column >= 0 && column < app().getNumAnimationFrames() ? column : -1;
}

} // namespace

void Timeline::selectionChanged()
{
    if (mIgnoreSignals)
        return;
    // sender() is null when this is called directly instead of by a signal. Neither branch runs
    // then, and only the preview and the repaint follow.
    QObject* from = sender();
    if (from == mUI->mPlayheadTable) {
        // During a scrub the mouse handlers of the strip set the playback frame, and the release
        // picks the current one, so selection changes on the way are dropped.
        if (isScrubbing())
            return;
        playheadSelectionChanged();
    } else if (from == mUI->mFrameTable || from == mUI->mFrameNumberTable) {
        const QModelIndexList selected = static_cast<QTableWidget*>(from)->selectionModel()->selectedIndexes();
        // Only a single selected cell moves the current frame. Selecting several frames, for
        // example to drag them together, leaves it where it is.
        const int frame = selected.size() == 1 ? frameOf(selected.front().column()) : -1;
        if (frame >= 0)
            app().setFrame(frame);
    }
    updateFramePreview(-1.0f);
    repaint();
}

void Timeline::playheadSelectionChanged()
{
    const QModelIndexList selected = mUI->mPlayheadTable->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    FavelApp& f = app();
    const int frame = std::min(selected.front().column(), f.getNumAnimationFrames() - 1);
    if (frame == f.getCurrentFrame())
        return;
    f.setFrame(frame);
    std::printf("Clicked col %i on the frame table\n", frame);
}

void Timeline::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (mIgnoreSignals)
        return;
    std::printf("Timeline current index changed from (%i, %i) to (%i, %i)\n", previous.row(), previous.column(),
                current.row(), current.column());
    FavelApp& f = app();
    // Comes before the early returns below, so audition mode redraws even when several cells are
    // selected or a modifier is held.
    if (f.layerAuditionMode())
        f.postRedraw("Timeline selection changed in Audition Mode", true);
    const auto* model = qobject_cast<const QItemSelectionModel*>(sender());
    if (model && model->selectedIndexes().size() > 1)
        return;
    if (QApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        std::printf("skipping because modifiers are held\n");
        return;
    }
    if (LayerRow* row = LayerModel::rowOf(current)) {
        if (Layer* layer = row->getLayer())
            f.setLayer(layer->mNumber);
        // Column 0 belongs to the layer itself and the frames start at column 1, so column 5 is
        // frame 4. A click in column 0 changes only the layer.
        const int frame = frameOf(current.column() - 1);
        if (current.column() > 0 && frame >= 0)
            f.setFrame(frame);
    }
    mUI->mCelTable->refresh(false);
    updateUI();
}

void Timeline::clicked(int row, int column)
{
    if (mIgnoreSignals)
        return;
    Loggin::instance()(LOG_ECHO, "single clicked on %i, %i in %s\n", row, column, nameOf(sender()).c_str());
    const int frame = frameOf(column);
    if (frame >= 0 && frame != app().getCurrentFrame())
        app().setFrame(frame);
    repaint();
}

void Timeline::itemClicked(QListWidgetItem*)
{
    if (mIgnoreSignals)
        return;
    if (chooserReady()) {
        // Row 1 of the chooser is the timeline view. The choice is stored in the document as 1 or
        // 0, and updateUI later uses that number as the chooser's row.
        const bool timeline = mUI->mFloaterTabBar->currentRow() == 1;
        FavelApp& f = app();
        f.getDocData().showTimeline = timeline ? 1 : 0;
        setShowTimeline(timeline);
        f.createDocDataUndoState(false, false);
        if (isCollapsed()) {
            setCollapsed(false);
            // A double click also reports a single click first. Restarting the cooldown here keeps
            // the double click that follows from folding the panel that was just opened.
            mChooserCooldown = kChooserCooldown;
        }
    }
    if (MainWindow* window = MainWindow::getMW())
        window->focusOnFavels();
}

void Timeline::itemDoubleClicked(QListWidgetItem*)
{
    if (mIgnoreSignals || !chooserReady())
        return;
    std::printf("DOUBLE CLICK!\n");
    // Set before folding, so the click reported when the second press is released does not unfold
    // the panel again.
    mChooserCooldown = kChooserCooldown;
    setCollapsed(!isCollapsed());
}

// Runs on every tick from update. With dt 0.1, a cooldown of 0.35 drops below zero on the fourth
// tick, and the floor of -1 stops it from falling further.
void Timeline::coolChooser(float dt) { mChooserCooldown = std::max(-1.0f, mChooserCooldown - dt); }

// A copy drag moves as a plain one: the frame tables hold no copies.
void Timeline::orderChanged(QTableWidget* table, QPoint from, QPoint to, bool copy)
{
    Loggin::instance()(LOG_ECHO, "Order changed in %s, from (%i, %i) to (%i, %i), copy = %s\n", nameOf(table).c_str(),
                       from.x(), from.y(), to.x(), to.y(), copy ? "true" : "false");
    // A negative target cell moves nothing. The panel is only refreshed, twice and after a delay;
    // passing this as the context cancels the timers if the panel is destroyed first.
    if (to.x() < 0 || to.y() < 0) {
        for (int ms : {100, 200})
            QTimer::singleShot(ms, this, [this] { updateUI(); });
        return;
    }
    // The drag gives a distance, not a target: from column 3 to column 5 is a delta of 2, applied
    // to the whole selection. Other tables only get the redraw and refresh below.
    if (table == mUI->mFrameTable || table == mUI->mFrameNumberTable)
        moveSelectedFrames(*table, to.x() - from.x());
    Util::redrawMainViewport("Dragging in Timeline", true, true);
    flagCanvasRedraw();
    updateUI();
}

void Timeline::moveSelectedFrames(QTableWidget& table, int delta)
{
    FavelApp& f = app();
    // The columns are copied out first, so the moves are worked out from the selection as it was
    // before any frame changed place.
    std::vector<int> columns;
    for (const QModelIndex& index : table.selectionModel()->selectedIndexes())
        columns.push_back(index.column());
    {
        // The linker spans all the moves, and the inner block ends its life before the window is
        // asked to refresh.
        UndoLinker linker(f, "Move Frames", false);
        for (const TimelineDrags::FrameMove& move : TimelineDrags::frameMoves(columns, delta, f.getNumAnimationFrames())) {
            Loggin::instance()(LOG_ECHO, "Moving frame %i to position %i\n", move.from, move.to);
            f.moveFrame(move.from, move.to, false);
        }
    }
    MainWindow* window = MainWindow::getMW();
    if (&table == mUI->mFrameNumberTable && window)
        window->refreshGUIInAMoment(100, false);
}

// What a dropped image should add to a frame is not settled: the cel table takes
// image files, the frame tables only report them.
void Timeline::dropFile(QTableWidget* table, QPoint cell, const std::string& path)
{
    Loggin::instance()(LOG_ECHO, "%s dropped %s onto row %i, column %i\n", nameOf(table).c_str(), path.c_str(), cell.y(),
                       cell.x());
}
