#include "mainwindow/MiniWindowButtons.h"

#include "commands/Akt.h"
#include "document/Favels.h"
#include "foundation/Profiler.h"
#include "foundation/UtilGUIHooks.h"
#include "panels/FFGItem.h"
#include "panels/PanelHost.h"

#include <QAbstractButton>
#include <QAction>

namespace {

constexpr int kGlowTab = 2;
constexpr int kDocumentTab = 3;

double now() { return double(quickprof::Profiler::instance().getTimeMicroseconds()) / 1e6; }

void updatePage(PanelHost& panels, int tab)
{
    if (FFGItem* page = panels.getFFGItem(PanelHost::kSettingsTabs[tab]))
        page->updateUI();
}

} // namespace

void MiniWindowButtons::hit(QObject* sender)
{
    if (mRefreshing || !sender)
        return;
    mRefreshing = true;
    if (sender == mButtons.grid)
        hitGrid();
    else if (sender == mButtons.pixelGrid)
        Akt::doAction(Akt::TogglePixelGrid, 1.0f);
    else if (sender == mButtons.glow)
        hitGlow();
    else if (sender == mButtons.exportOptions)
        hitExportOptions();
    mRefreshing = false;
}

// A second click soon after the first opens the Document page and leaves the grid as
// the first click set it.
void MiniWindowButtons::hitGrid()
{
    FavelApp& app = FavelApp::instance();
    const bool shown = mButtons.grid->isChecked();
    if (shown != (app.getDocData().gridDisabled != 0))
        return;
    const double time = now();
    if (time - mLastGridClick < kDoubleClick) {
        mPanels.showSettingsTab(kDocumentTab);
    } else {
        app.getDocData().gridDisabled = shown ? 0 : 1;
        app.postRedraw("Grid shown or hidden", false);
        if (mButtons.gridAction)
            mButtons.gridAction->setChecked(shown);
        app.createDocDataUndoState(false, false);
    }
    mLastGridClick = time;
    updatePage(mPanels, kDocumentTab);
    Util::redrawMainViewport("Mainwindow grid button hit", true, false);
}

// Every click toggles the glow; a second one soon after also opens the Glow page.
void MiniWindowButtons::hitGlow()
{
    FavelApp& app = FavelApp::instance();
    app.getDocData().glowOff = mButtons.glow->isChecked() ? 0 : 1;
    app.createDocDataUndoState(false, false);
    updatePage(mPanels, kGlowTab);
    const double time = now();
    if (time - mLastGlowClick < kDoubleClick)
        mPanels.showSettingsTab(kGlowTab);
    mLastGlowClick = time;
}

// The button stays checked while the framing tool is the tool in use.
void MiniWindowButtons::hitExportOptions()
{
    mRefreshing = false;
    FavelApp& app = FavelApp::instance();
    if (mButtons.exportOptions->isChecked())
        app.setTool(FavelApp::FRAMING);
    mButtons.exportOptions->setChecked(app.getCurrentToolSlot() == FavelApp::FRAMING);
}
