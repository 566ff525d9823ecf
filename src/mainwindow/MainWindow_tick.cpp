// The 10 ms tick: the model, the dialogs, docks and panels advance, and the window
// follows the model's state and the program's focus.
#include "mainwindow/MainWindow.h"

#include "color/ColorPicker.h"
#include "color/RGBPicker.h"
#include "color/ScreenPickWidget.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "foundation/Settings.h"
#include "foundation/UtilDesktop.h"
#include "panels/FloaterContainer.h"
#include "panels/NewFileDialog.h"
#include "panels/ProTipsWindow.h"
#include "panels/SampleDialog.h"
#include "panels/TykDockArea.h"
#include "animation/Timeline.h"
#include "layers/LayerPicker.h"
#include "render/GLWidget.h"
#include "ui_MainWindow.h"

#include <QScrollArea>
#include <QScrollBar>

#include <cstdio>

namespace {

// Thumbnails rendered per tick.
constexpr int kPreviewBudget = 10;
// Seconds between refreshes of the screen dropper's picture.
constexpr float kScreenPickerInterval = 0.03f;
// Accepts null, so dialogs that have not been created yet need no separate test.
template <typename Widget> bool isShown(const Widget* widget) { return widget && widget->isVisible(); }

} // namespace

// Remembers that the picker was hidden because the program lost the focus, so that regaining it
// does not open a picker the user had closed.
bool gCPTempHidden = false;

// Hides QWidget::update, so calling update() on the window runs a whole tick instead of requesting
// a repaint.
void MainWindow::update()
{
    ScopedBlock block("update");
    const float now = Loggin::getCurrentTime();
    // Static, so the time of the last picture is kept from tick to tick. At 10 ms a tick, the
    // dropper is renewed about every third or fourth one.
    static float lastScreenPick = 0.0f;
    if (isShown(mScreenPicker) && Util::weAreFrontApp() && now - lastScreenPick > kScreenPickerInterval) {
        mScreenPicker->updateImage();
        lastScreenPick = now;
    }
    quickprof::Profiler::instance().endCycle();
    const TickClock::Step step = mTickClock.next(now);
    if (step.third)
        fixEditMenu();
    FavelApp& app = FavelApp::instance();
    // A step of zero skips the dialogs, the model and the docks, while following the model and
    // stepping the panels still take place below.
    if (step.dt != 0.0f) {
        ScopedBlock inner("Mainwondow::update_2", 2);
        bool alwaysRedraw = false;
        // The variable starts at false, which stands if the setting is not found.
        Settings::instance().getValue("alwaysDoPartialRedraw", alwaysRedraw);
        stepDialogs(step.dt);
        runGuardedUpdate([&] {
            // A script's export renders inside the update, in the canvas's context.
            if (mGLWidget->isValid())
                mGLWidget->makeCurrent();
            // app.update has to stay on the left: with the operands swapped, alwaysRedraw would
            // short-circuit the test and the model would no longer advance.
            if (app.update(step.elapsed) || alwaysRedraw)
                mGLWidget->setNeedsRepaint();
            // The thumbnails render in the canvas's context, a tick's worth at a time.
            if (mGLWidget->isValid()) {
                // Made current again because the update above may have left another context
                // current.
                mGLWidget->makeCurrent();
                app.updatePreviews(kPreviewBudget);
            }
        });
        ScopedBlock docks("Mainwondow::update_4", 2);
        if (mLayerPicker)
            mLayerPicker->update(step.dt);
        if (mTimeline)
            mTimeline->update(step.dt);
        // Tested after the layer picker and the timeline, so a repaint they ask for is served in
        // the same tick.
        if (mGLWidget->needsRepaint())
            mGLWidget->update();
        if (gNeedsSPU)
            updateSamplePreviews();
        if (isShown(mTipsWindow))
            mTipsWindow->update(step.dt);
    }
    // Placed after the model's update, so the title mark and the cursor show the state reached in
    // this tick.
    followModel();
    handBrushPreview();
    stepPanels(step.elapsed);
    mUpdateChecker.update();
}

// Only visible dialogs advance; a hidden one stands still and receives no catch-up time when it is
// shown again.
void MainWindow::stepDialogs(float dt)
{
    ScopedBlock block("Mainwondow::update_3", 2);
    if (isShown(mSampleDialog))
        mSampleDialog->update(dt);
    if (isShown(mNewFileDialog))
        mNewFileDialog->update(dt);
    if (isShown(mColorPicker))
        mColorPicker->update(dt);
}

void MainWindow::followModel()
{
    FavelApp& app = FavelApp::instance();
    if (isWindowModified() != app.needsSave())
        setWindowModified(app.needsSave());
    const bool front = Util::weAreFrontApp();
    // mWeAreFront holds the answer of the previous tick, so each handler runs once per change of
    // focus and not on every tick.
    if (front && !mWeAreFront)
        FavelsGotFocus();
    else if (!front && mWeAreFront)
        FavelsLostFocus();
    mWeAreFront = front;
    QScrollArea& column = *ui->tykscrollArea;
    const QScrollBar* bar = column.verticalScrollBar();
    // The column is just wide enough for the picker and a visible scroll bar: 200 and 16 give 216.
    // With nothing docked and no bar it is 0, and the column can shrink away.
    const int width = (mRGBPicker && ui->mDockArea->hasStuff() ? mRGBPicker->minimumWidth() : 0) +
                      (bar->isVisible() ? bar->width() : 0);
    if (column.minimumWidth() != width)
        column.setMinimumWidth(width);
    if (column.isVisible() != ui->mDockArea->isVisible()) {
        std::printf("update scrollarea visibility to %i\n", ui->mDockArea->isVisible() ? 1 : 0);
        column.setVisible(ui->mDockArea->isVisible());
    }
    const int cursor = app.getCursor();
    // The number indexes mCursors, so one outside 0 to kCursorCount - 1 is ignored and the last
    // cursor stays.
    if (cursor != mCurrentCursor && cursor >= 0 && cursor < kCursorCount) {
        std::printf("Switch from cursor %i to %i\n", mCurrentCursor, cursor);
        mCurrentCursor = cursor;
        mGLWidget->setCursor(mCursors[cursor]);
    }
}

void MainWindow::FavelsGotFocus()
{
    Loggin::instance()(LOG_ECHO, "Got focus!\n");
    if (mColorPicker && mColorPicker->isHidden() && gCPTempHidden)
        mColorPicker->show();
    focusOnFavels();
    emit gotFocus();
}

void MainWindow::FavelsLostFocus()
{
    Loggin::instance()(LOG_ECHO, "Lost focus!\n");
    FavelApp& app = FavelApp::instance();
    // Full screen is left first, so that the window does not keep covering the program the user
    // has switched to.
    if (isFullScreen()) {
        showNormal();
        app.keyboard(9, true, false);
    }
    // Has to be read before hide(), after which it would be false in every case.
    gCPTempHidden = isShown(mColorPicker);
    if (gCPTempHidden)
        mColorPicker->hide();
    if (isShown(mScreenPicker))
        mScreenPicker->hide();
    app.lostFocus();
    emit lostFocus();
}

void MainWindow::fixEditMenu() { ui->menuTedit->setTitle(" Edit"); }

void MainWindow::focusInEvent(QFocusEvent* event)
{
    std::printf("main window focus in\n");
    QMainWindow::focusInEvent(event);
}
