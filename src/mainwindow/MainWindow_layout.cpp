// The window's arrangement, floating windows and timeline docking, style sheets and
// cursors: each forwards to the object that owns that state.
#include "mainwindow/MainWindow.h"

#include "animation/Timeline.h"
#include "color/RGBPicker.h"
#include "document/Favels.h"
#include "foundation/ImageData.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "color/PaletteWindow.h"
#include "panels/FloaterContainer.h"
#include "panels/StyleSheetEditor.h"
#include "panels/ZwFloatingWindow.h"
#include "render/GLWidget.h"
#include "textures/TextureTab.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

// Passes requests for style sheets, cursors, window positions, floating windows and timeline
// docking to the objects that hold that state. The style sheet object is made on first use
// together with its editor, so callers go through styleSheets() and not the member. Some results
// are copied back into window members, such as the cursors and the timeline pointer, for the
// window's other code to read. Changing a mini window's tab resizes the floating windows and
// refreshes the canvas and GUI.
void MainWindow::reloadStyleSheet()
{
    styleSheets().reload(Prefs::instance().UIColorScheme, mRGBPicker);
}

void MainWindow::setPlatformStylesheet(const std::string& qss) { styleSheets().setPlatformStylesheet(qss); }
void MainWindow::setColorStylesheet(const std::string& qss) { styleSheets().setColorStylesheet(qss); }
void MainWindow::setMainStylesheet(const std::string& qss) { styleSheets().setMainStylesheet(qss); }
void MainWindow::setStyleSheetFromComponents() { styleSheets().setStyleSheetFromComponents(); }
QMath::Vec4 MainWindow::getDefinedColor(std::string name) { return styleSheets().getDefinedColor(name); }

// Made with the editor, whose table holds the named colours.
StyleSheets& MainWindow::styleSheets()
{
    // The editor has to exist first, since the StyleSheets constructor takes a reference to it. An
    // editor that is already there is reused.
    if (!mStyleSheets) {
        if (!mStyleSheetEditor)
            mStyleSheetEditor = new StyleSheetEditor(*this, this);
        FavelApp& app = FavelApp::instance();
        mStyleSheets = std::make_unique<StyleSheets>(*this, *mStyleSheetEditor,
                                                     StyleSheets::Colours{app.mCanvasMaskColor, mHighlightColor},
                                                     [] { FavelApp::instance().postRedraw("Stylesheet reloaded", false); });
    }
    return *mStyleSheets;
}

void MainWindow::setupCursors()
{
    // Must come before the loop, which copies the cursors out of the table that this fills.
    mCursorTable.setup();
    for (int id = 0; id < kCursorCount; ++id)
        mCursors[id] = mCursorTable.cursor(id);
}

void MainWindow::drawCursorToBuffer(ImageData& image)
{
    FavelApp& app = FavelApp::instance();
    const QMath::Vec3 mouse = app.getRawMousePos();
    // The conversion to int drops the fraction: a mouse at (10.9, 20.2) draws the cursor at (10,
    // 20).
    mCursorTable.drawToBuffer(image, app.getCursor(), QPoint(int(mouse.x), int(mouse.y)));
}

void MainWindow::restoreWindowState() { mLayout.restoreWindowState(); }
void MainWindow::saveWindowState() { mLayout.saveWindowState(); }

// The layer picker is no window of its own yet: it has no place to keep.
void MainWindow::saveWindowPositionsAndSuch() { mLayout.saveWindowPositionsAndSuch(nullptr, mPaletteWindow); }

// Meant to run as a slot: sender() tells which button was hit and is null on a direct call.
void MainWindow::hitMiniWindowButton() { mMiniButtons.hit(sender()); }

void MainWindow::showTimeline(bool justMake)
{
    mTimelineDocking.showTimeline(justMake);
    // Copied after the call, which may have just made the timeline; read earlier, the pointer
    // could be stale or null.
    mTimeline = mTimelineDocking.timeline();
}

void MainWindow::setTimelineDocked(bool docked) { mTimelineDocking.setTimelineDocked(docked); }
void MainWindow::adjustSizeForDock() { mTimelineDocking.adjustSizeForDock(); }

int MainWindow::baseMinimumHeight() const
{
    // A fixed 36 pixels are added to the two areas' own minimums, so 100 and 400 give 536.
    return ui->mTopArea->minimumHeight() + ui->CenterCenter->minimumHeight() + 36;
}

FloaterContainer* MainWindow::addFloatingWindow(const std::string& tabName, QPoint pos)
{
    return mPanels.addFloatingWindow(tabName, pos);
}

void MainWindow::showSettingsTab(const int& tab) { mPanels.showSettingsTab(tab); }

void MainWindow::resizeFloatingWindow()
{
    ScopedBlock block("resizeFloatingWindow");
    for (FloaterContainer* container : mFloatingWindows)
        container->updateSize(nullptr);
}

void MainWindow::miniWindowTabChanged(const int&)
{
    // During quitting nothing below may run, as it touches the canvas and panels and leaves a
    // timer behind.
    if (gQuitting)
        return;
    mGLWidget->setNeedsRepaint();
    // Sizes are updated twice, at once and again after 100 ms, when layout changes still pending
    // now have had time to take effect.
    QTimer::singleShot(100, this, &MainWindow::resizeFloatingWindow);
    resizeFloatingWindow();
    reloadGUIValues(false);
    if (mTextureTab)
        mTextureTab->repaint();
}

void MainWindow::maybeFixFloaty()
{
    ScopedBlock block("maybeFixFloaty");
    std::printf("maybe fix floating window!\n");
    // The grab must be released right after it, because a grab left in place would send the
    // keyboard input to this window and keep it from the other widgets.
    grabKeyboard();
    releaseKeyboard();
}

void MainWindow::temporarilyHideFloatingWindows() { mPanels.temporarilyHideFloatingWindows(); }
void MainWindow::restoreHiddenFloatingWindows() { mPanels.restoreHiddenFloatingWindows(); }
