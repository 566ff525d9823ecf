#include "foundation/UtilGUIHooks.h"

#include "animation/Timeline.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "layers/LayerPicker.h"
#include "layers/ZwLayerTree.h"
#include "mainwindow/MainWindow.h"
#include "modes/RenderOptions.h"

#include <cstdio>

namespace Util {
namespace {

bool __GUIUpdatesSuspended = false;
std::string __celTableSelectionString;
std::string __layerTableSelectionString;
// Nothing sets it: input is never held back on this system.
bool __qinput = false;

constexpr float kOccasionalRedrawSeconds = 0.1f;

Timeline* timeline()
{
    MainWindow* mainWindow = MainWindow::getMW();
    return mainWindow ? mainWindow->getTimeline() : nullptr;
}

ZwLayerTree* table(bool celTable)
{
    Timeline* line = timeline();
    if (!line)
        return nullptr;
    return celTable ? line->getCelTable() : line->getLayerTable();
}

void applyKeptSelection(const std::string& kept, bool celTable)
{
    if (!kept.empty())
        setLayerSelection(kept, celTable);
}

} // namespace

void redrawMainViewport(const std::string& reason, bool post, bool immediate)
{
    if (post)
        FavelApp::instance().postRedraw(reason, true);
    if (MainWindow* mainWindow = MainWindow::getMW())
        mainWindow->repaintGL(immediate);
}

void forceOccasionalRedraw(const std::string& reason)
{
    MainWindow* mainWindow = MainWindow::getMW();
    if (mainWindow && mainWindow->getTimeSinceRedraw() > kOccasionalRedrawSeconds)
        redrawMainViewport(reason, true, true);
}

void queueInputEvents() {}

bool blockEvents() { return __qinput; }

void playPause()
{
    if (Timeline* line = timeline())
        line->playPause(false);
}

void stopAnimation()
{
    Timeline* line = timeline();
    if (line && line->isPlaying())
        line->playPause(false);
}

void playAnimation()
{
    Timeline* line = timeline();
    if (!line || line->isPlaying())
        return;
    line->playPause(false);
    std::printf("play??\n");
}

bool animationIsPlaying()
{
    Timeline* line = timeline();
    return line && line->isPlaying();
}

void fileWasLoaded()
{
    if (MainWindow* mainWindow = MainWindow::getMW())
        mainWindow->fileWasLoaded();
}

void toolWasChanged(int tool, bool temporary)
{
    if (MainWindow* mainWindow = MainWindow::getMW())
        mainWindow->toolChanged(tool, temporary);
}

void recentFilesChanged()
{
    if (MainWindow* mainWindow = MainWindow::getMW())
        mainWindow->recentFilesChanged();
}

void updateScrollBars()
{
    ScopedBlock block("updateScrollBars");
    if (MainWindow* mainWindow = MainWindow::getMW())
        mainWindow->updateScrollBars();
}

void rendererChanged()
{
    MainWindow* mainWindow = MainWindow::getMW();
    RenderOptions* panel = mainWindow ? mainWindow->getRenderOptions() : nullptr;
    if (!panel)
        return;
    const int mode = FavelApp::instance().getCurrentDrawerIndex();
    if (mode != -1)
        panel->setDrawer(mode);
    panel->updateGUI();
}

void updateGUIValues(bool full)
{
    if (__GUIUpdatesSuspended || FavelApp::instance().isBlocked())
        return;
    ScopedBlock block("updateGUIValues");
    if (MainWindow* mainWindow = MainWindow::getMW())
        mainWindow->reloadGUIValues(full);
}

void setGUIUpdateSuspended(bool suspended)
{
    if (suspended == __GUIUpdatesSuspended)
        return;
    __GUIUpdatesSuspended = suspended;
    if (suspended)
        return;
    updateGUIValues(true);
    if (MainWindow* mainWindow = MainWindow::getMW())
        mainWindow->toolChanged(FavelApp::instance().getCurrentToolSlot(), false);
    applyKeptSelection(__celTableSelectionString, true);
    applyKeptSelection(__layerTableSelectionString, false);
    __celTableSelectionString.clear();
    __layerTableSelectionString.clear();
}

bool GUIUpdatesSuspended() { return __GUIUpdatesSuspended; }

GUISuspender::GUISuspender() : mWasSuspended(__GUIUpdatesSuspended) { __GUIUpdatesSuspended = true; }

GUISuspender::~GUISuspender()
{
    if (mWasSuspended)
        return;
    __GUIUpdatesSuspended = false;
    std::printf("update GUI values after suspend\n");
    updateGUIValues(true);
    std::printf("update values done\n");
}

void setLayerSelection(const std::string& selection, bool celTable)
{
    if (__GUIUpdatesSuspended) {
        (celTable ? __celTableSelectionString : __layerTableSelectionString) = selection;
        return;
    }
    if (ZwLayerTree* tree = table(celTable))
        tree->setSelectionFromLocatorString(selection);
}

std::string getLayerSelection(bool celTable)
{
    ZwLayerTree* tree = table(celTable);
    return tree ? tree->getCurrentSelectionAsLocatorString() : std::string();
}

void updateCelPreview(const std::string& reason, int cel)
{
    FavelApp& app = FavelApp::instance();
    const int first = cel == -1 ? 0 : cel;
    const int last = cel == -1 ? app.getCelCount() - 1 : cel;
    if (first < 0 || last >= app.getCelCount())
        return;
    for (int i = first; i <= last; ++i)
        if (Cel* target = app.getCelAtIndex(i))
            target->mPreviewNote = reason;
}

void updateCelPreviewInUI(int cel)
{
    ScopedBlock block("updateCelPreviewInUI");
    MainWindow* mainWindow = MainWindow::getMW();
    if (LayerPicker* picker = mainWindow ? mainWindow->getLayerPicker() : nullptr)
        picker->updateIconForCel(cel);
}

void updateFramePreviewInUI(int frame)
{
    ScopedBlock block("updateFramePreviewInUI");
    if (Timeline* line = timeline())
        line->updateIconForFrame(frame);
}

void updateFloatingPreview() {}

} // namespace Util
