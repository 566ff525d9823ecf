// The nine panel pages in their two floating containers, the shared colour picker,
// and the dialogs the pages lead to.
#include "mainwindow/MainWindow.h"

#include "animation/PreviewWindow.h"
#include "brush/BrushEditorWidget.h"
#include "color/ColorPicker.h"
#include "color/PaletteWindow.h"
#include "color/RGBPicker.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/ModalHook.h"
#include "foundation/UtilAlerts.h"
#include "modes/RenderOptions.h"
#include "panels/DocumentSettingsWidget.h"
#include "panels/FeedbackForm.h"
#include "panels/FloaterContainer.h"
#include "panels/GlowWidget.h"
#include "panels/GridWidget.h"
#include "panels/InfoTab.h"
#include "panels/ZwFloatingWindow.h"
#include "render/GLWidget.h"
#include "textures/TextureTab.h"

#include <initializer_list>

namespace {

// Fills the container's one floating window with the pages, tabs in the given order.
void fill(FloaterContainer& container, std::initializer_list<FFGItem*> pages)
{
    // The container must already hold a floating window, because front() on an empty list is
    // undefined.
    ZwFloatingWindow& floater = *container.mFloaters.front();
    // The position passed is the page count at that moment, which asks for the end of the tab row:
    // 0 for the first page of an empty window, then 1, and so on.
    for (FFGItem* page : pages)
        floater.addItem(page, int(floater.mPages.size()));
}

} // namespace

// Runs once the canvas exists, since RenderOptions takes mGLWidget. The pages are built without a
// parent, registered with the panel host, and only then spread over the two containers.
void MainWindow::createPages()
{
    PanelHost::Hooks& hooks = mPanels.hooks();
    hooks.changeGridColor = [this] { changeGridColor(); };
    hooks.changeCanvasColor = [this] { changeCanvasColor(); };
    hooks.importMultipleImages = [this](const std::vector<std::string>& paths) {
        importMultipleImages(paths, false, false);
    };
    mRenderOptions = new RenderOptions(nullptr, &mPanels, &mColorPickers, mGLWidget);
    mRenderOptions->hide();
    mRGBPicker = new RGBPicker(nullptr);
    mTextureTab = new TextureTab(nullptr);
    mGlowWidget = new GlowWidget(mPanels, nullptr);
    // Both lambdas are asked at the moment of use, so a change of mHasTablet after the editor is
    // built still counts.
    mBrushEditor = new BrushEditorWidget(nullptr, FavelApp::instance(),
                                         {[this] { return mHasTablet; }, [this] { focusOnFavels(); }});
    mInfoTab = new InfoTab(nullptr);
    mGridWidget = new GridWidget(mPanels, nullptr);
    mPaletteWindow = new PaletteWindow(nullptr, mColorPickers);
    mPreviewWindow = new PreviewWindow(nullptr);
    // The list type is spelled out because the pointers have different classes and no common type
    // could be deduced from them.
    for (FFGItem* page : std::initializer_list<FFGItem*>{mRGBPicker, mRenderOptions, mGlowWidget, mGridWidget,
                                                         mTextureTab, mPaletteWindow, mPreviewWindow, mBrushEditor,
                                                         mInfoTab})
        mPanels.addPage(page);
    // The first container is shifted 300 pixels to the right of where it was put, while the second
    // keeps its given place.
    FloaterContainer* first = addFloatingWindow(nullptr);
    first->move(first->pos() + QPoint(300, 0));
    fill(*first, {mRGBPicker, mRenderOptions, mGlowWidget, mPreviewWindow, mBrushEditor});
    fill(*addFloatingWindow(nullptr), {mGridWidget, mTextureTab, mPaletteWindow, mInfoTab});
}

// The first call creates the picker and connects it; every later call takes the branch that shows
// it.
void MainWindow::showColorPicker(bool showAlpha, bool mono)
{
    ScopedBlock block("showColorPicker");
    Loggin& log = Loggin::instance();
    if (mColorPicker) {
        log(LOG_INFO, "showcolor picker()?!?!  Presently it's %i\n", mColorPicker->isHidden() ? 0 : 1);
        FavelApp::instance().releaseKeys();
        mColorPickers.showColorPicker(showAlpha, mono);
        return;
    }
    log(LOG_INFO, "Creating color dialog\n");
    // The first call only makes the picker, hidden, and listens to it.
    mColorPicker = mColorPickers.getColorPicker();
    // This path does not go through showColorPicker of mColorPickers, so the two options are set
    // on the picker directly.
    mColorPicker->setShowAlphaChannel(showAlpha);
    mColorPicker->mMonoChannel = mono;
    // Connected only on the call that creates the picker, since a second connection would run each
    // slot twice per signal. Both the running colour and the final choice arrive in colorChanged.
    connect(mColorPicker, &ColorPicker::currentColorChanged, this, &MainWindow::colorChanged);
    connect(mColorPicker, &ColorPicker::rejected, this, &MainWindow::colorRejected);
    connect(mColorPicker, &ColorPicker::colorSelected, this, &MainWindow::colorChanged);
    connect(mColorPicker, &ColorPicker::accepted, this, &MainWindow::colorAccepted);
    mColorPicker->setFocus(Qt::OtherFocusReason);
}

void MainWindow::updateInfoTab()
{
    // A hidden tab is not brought up to date here, so whatever shows it must refresh it or wait
    // for the next call.
    if (mInfoTab && mInfoTab->isVisible())
        mInfoTab->updateUI();
}

void MainWindow::openCanvasSizeWindow() { (new DocumentSettingsWidget(this))->show(); }

void MainWindow::showFeedbackForm(bool modal)
{
    // The form is built once and reused. Its check makes the canvas context current before
    // reporting whether the canvas is valid, so calling it changes the current context.
    if (!mFeedbackForm)
        mFeedbackForm = new FeedbackForm(this, [this] {
            mGLWidget->makeCurrent();
            return mGLWidget->isValid();
        });
    if (modal)
        Util::runModal(*mFeedbackForm);
    else
        mFeedbackForm->show();
}

