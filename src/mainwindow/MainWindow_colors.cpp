// The colour boxes and the window's use of the shared floating picker: every change in
// the picker reaches the model at once, so the canvas follows it live, and Cancel
// restores the colour the picker opened on. The picker also edits the document's grid
// and canvas colours for the Document page.
#include "mainwindow/MainWindow.h"

#include "color/ColorPicker.h"
#include "color/Palette.h"
#include "color/PaletteWindow.h"
#include "color/RGBPicker.h"
#include "color/ScreenPickWidget.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilWidgets.h"
#include "panels/GridWidget.h"
#include "render/GLWidget.h"
#include "textures/TextureTab.h"

#include <QToolButton>

#include <cstdio>

namespace {

using QMath::Vec4;

// A painting colour as shown, with opacity 1: on mask layers the grey in all three channels.
Vec4 shownColor(const FavelApp& app, bool background)
{
    if (app.usingMonoChannelColors()) {
        const float grey = background ? app.mBackgroundGrey : app.mForegroundGrey;
        return Vec4(grey, grey, grey, 1.0f);
    }
    const Vec4& c = background ? app.mBackgroundColor : app.mForegroundColor;
    return Vec4(c.x, c.y, c.z, 1.0f);
}

QColor toQColor(Vec4 c) { return QColor::fromRgbF(c.x, c.y, c.z, c.w); }

// The picker's colour into a painting colour; alpha is not the box's to take.
void setPaintingColor(FavelApp& app, bool background, const QColor& c)
{
    if (app.usingMonoChannelColors()) {
        (background ? app.mBackgroundGrey : app.mForegroundGrey) = float(c.redF() + c.greenF() + c.blueF()) / 3.0f;
        return;
    }
    Vec4& colour = background ? app.mBackgroundColor : app.mForegroundColor;
    colour = Vec4(float(c.redF()), float(c.greenF()), float(c.blueF()), colour.w);
}

} // namespace

void MainWindow::clickColorBoxForeground() { colorBox(mColorButton); }
void MainWindow::clickColorBoxBackground() { colorBox(mBGColorButton); }
void MainWindow::showForegroundColorPicker() { colorBox(mColorButton); }

void MainWindow::colorBox(QToolButton* box)
{
    ScopedBlock block("colorBox");
    FavelApp& app = FavelApp::instance();
    mEditingGridColor = false;
    mEditingCanvasColor = false;
    mOldColor = toQColor(shownColor(app, box == mBGColorButton));
    mCurrentColorBox = box;
    mColorTarget = this;
    showColorPicker(false, app.usingMonoChannelColors());
    mColorPicker->setCurrentColor(mOldColor, true);
    Loggin::instance()(LOG_INFO, "clicked color box\n");
    reloadGUIValues(true);
    mGLWidget->setNeedsRepaint();
    mGLWidget->update();
}

void MainWindow::changeGridColor()
{
    mOldColor = toQColor(unpackRGBA8(FavelApp::instance().getDocData().gridColor));
    mColorTarget = this;
    mEditingGridColor = true;
    mCurrentColorBox = nullptr;
    showColorPicker(true, false);
    mColorPicker->setCurrentColor(mOldColor, true);
}

void MainWindow::changeCanvasColor()
{
    mOldColor = toQColor(unpackRGBA8(FavelApp::instance().getDocData().canvasColor));
    mColorTarget = this;
    mEditingGridColor = false;
    mEditingCanvasColor = true;
    mCurrentColorBox = nullptr;
    mColorPicker->setCurrentColor(mOldColor, true);
    showColorPicker(false, false);
}

void MainWindow::colorChanged(const QColor& colour)
{
    ScopedBlock block("colorChanged");
    if (mColorTarget != this)
        return;
    QColor c = colour;
    if (!c.isValid()) {
        c = mOldColor;
        Loggin::instance()(LOG_INFO, "going back to olllld color\n");
    }
    FavelApp& app = FavelApp::instance();
    if (mEditingGridColor) {
        // A change arriving after the picker closed ends the grid editing.
        if (mColorPicker->isHidden())
            mEditingGridColor = false;
        app.setGridColor(Vec4(float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF())));
        mGridWidget->updateUI();
        Util::redrawMainViewport("Mainwindow grid color changed", true, false);
    } else if (mEditingCanvasColor) {
        std::printf("Changing canvas color!\n");
        const Vec4 canvas(float(c.redF()), float(c.greenF()), float(c.blueF()), 1.0f);
        if (packRGBA8(canvas) == packRGBA8(unpackRGBA8(app.getDocData().canvasColor)))
            return;
        app.setCanvasColor(canvas);
        mGridWidget->updateUI();
        Util::updateCelPreview("Mainwindow canvas Color changed", -1);
        mGLWidget->setNeedsRepaint();
        mGLWidget->repaint();
    } else {
        if (mCurrentColorBox == mColorButton || mCurrentColorBox == mBGColorButton)
            setPaintingColor(app, mCurrentColorBox == mBGColorButton, c);
        updateColorPreviews();
        app.updateToolActionPreview();
    }
}

void MainWindow::colorAccepted()
{
    Loggin::instance()(LOG_ECHO, "Color accepted!\n");
    if (mEditingGridColor || mEditingCanvasColor)
        FavelApp::instance().createDocDataUndoState(false, false);
}

void MainWindow::colorRejected()
{
    ScopedBlock block("colorRejected");
    // Losing the application's focus hides the picker; that restores nothing.
    if (gCPTempHidden || mColorTarget != this)
        return;
    Loggin::instance()(LOG_ECHO, "Color Rejected!\n");
    colorChanged(QColor());
}

void MainWindow::updateColorPreviews()
{
    ScopedBlock block("updateColorPreviews");
    const FavelApp& app = FavelApp::instance();
    const Vec4 foreground = shownColor(app, false);
    Util::setWidgetBG(mColorButton, foreground);
    // The Color page paints its field at once, in the canvas's context: a hidden page
    // waits for the refresh after it shows, and start-up makes no framebuffer for it.
    if (mRGBPicker && mRGBPicker->isVisible())
        mRGBPicker->setColor(QColor(int(foreground.x * 255.0f), int(foreground.y * 255.0f),
                                    int(foreground.z * 255.0f), 255));
    Util::setWidgetBG(mBGColorButton, shownColor(app, true));
}

// The colour part of the refresh: the palette's mark, the picker while the window uses
// it for a colour box, the boxes and the Texture page.
void MainWindow::refreshColors()
{
    const FavelApp& app = FavelApp::instance();
    if (mPaletteWindow)
        mPaletteWindow->selectCurrentFavelsColor();
    const bool editingDocument = mEditingGridColor || mEditingCanvasColor;
    if (mColorPicker && mColorTarget == this && mColorPicker->isVisible() && !editingDocument) {
        mColorPicker->setRGB(shownColor(app, mCurrentColorBox == mBGColorButton));
        mColorPicker->generateVariants();
    }
    updateColorPreviews();
    if (mTextureTab)
        mTextureTab->updateUI();
}

void MainWindow::activateScreenPicker()
{
    if (!mScreenPicker)
        mScreenPicker = new ScreenPickWidget(QMath::IVec2(16, 16), true, this, &FavelApp::instance().screenPickers());
    mScreenPicker->show();
}

void MainWindow::deactivateScreenPicker(bool)
{
    if (mScreenPicker && mScreenPicker->isVisible())
        mScreenPicker->acceptColor(true);
}
