#include "mainwindow/MainWindow.h"

#include "document/Favels.h"
#include "foundation/ModalHook.h"
#include "foundation/UtilAlerts.h"
#include "panels/DocumentSettingsWidget.h"
#include "panels/FeedbackForm.h"
#include "panels/FloaterContainer.h"
#include "panels/GlowWidget.h"
#include "panels/GridWidget.h"
#include "panels/InfoTab.h"
#include "panels/ZwFloatingWindow.h"
#include "render/GLWidget.h"

#include <QColorDialog>
#include <QMenuBar>

#include <initializer_list>

namespace {

uint32_t pickColour(QWidget* parent, uint32_t rgba, bool alpha)
{
    QColorDialog dialog(QColor(int(rgba & 0xFF), int(rgba >> 8 & 0xFF), int(rgba >> 16 & 0xFF), int(rgba >> 24)),
                        parent);
    dialog.setOption(QColorDialog::ShowAlphaChannel, alpha);
    if (Util::runModal(dialog) != QDialog::Accepted)
        return rgba;
    const QColor c = dialog.selectedColor();
    return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16 |
           uint32_t(alpha ? c.alpha() : int(rgba >> 24)) << 24;
}

} // namespace

void MainWindow::createPages()
{
    PanelHost::Hooks& hooks = mPanels.hooks();
    hooks.changeGridColor = [this] { changeGridColor(); };
    hooks.changeCanvasColor = [this] { changeCanvasColor(); };
    hooks.importMultipleImages = [this](const std::vector<std::string>& paths) {
        importMultipleImages(paths, false, false);
    };
    mGridWidget = new GridWidget(mPanels, this);
    mGlowWidget = new GlowWidget(mPanels, this);
    mInfoTab = new InfoTab(this);
    auto* floater = new ZwFloatingWindow(mPanels);
    for (FFGItem* page : std::initializer_list<FFGItem*>{mGridWidget, mGlowWidget, mInfoTab}) {
        mPanels.addPage(page);
        floater->addItem(page, int(floater->mPages.size()));
    }
    FloaterContainer* container = mPanels.addFloatingWindow(floater);
    container->updateInterfaceForCurrentVersion();
    container->finishInit();
    container->move(geometry().topRight() - QPoint(300, -40));
    container->show();
    mGlowWidget->updateGlowImage();
    QMenu* help = menuBar()->addMenu(tr("Help"));
    help->addAction(tr("Document Properties..."), this, &MainWindow::openCanvasSizeWindow);
    help->addAction(tr("Send Feedback..."), this, [this] { showFeedbackForm(true); });
}

void MainWindow::updateInfoTab()
{
    if (mInfoTab && mInfoTab->isVisible())
        mInfoTab->updateUI();
}

void MainWindow::openCanvasSizeWindow() { (new DocumentSettingsWidget(this))->show(); }

void MainWindow::showFeedbackForm(bool modal)
{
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

void MainWindow::changeGridColor()
{
    DocData& doc = FavelApp::instance().getDocData();
    doc.gridColor = pickColour(this, doc.gridColor, true);
    FavelApp::instance().createDocDataUndoState(false, false);
    reloadGUIValues(false);
}

void MainWindow::changeCanvasColor()
{
    DocData& doc = FavelApp::instance().getDocData();
    doc.canvasColor = pickColour(this, doc.canvasColor, false);
    FavelApp::instance().createDocDataUndoState(false, false);
    reloadGUIValues(false);
}

void MainWindow::importMultipleImages(const std::vector<std::string>& paths, bool, bool)
{
    if (!paths.empty())
        Util::showAlert("Importing images as layers isn't available yet; nothing was imported.");
}
