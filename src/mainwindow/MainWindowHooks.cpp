/*
 * Answers the Util GUI hooks on behalf of the main window. Panels are looked up through the window
 * at the time of a call and not kept, so one may appear or go between calls. Where the timeline,
 * canvas or panel is missing, commands do nothing and queries give null, false, an empty string or
 * a zero size. Both layer selection calls share table(), which picks the tree they work on.
 */
#include "mainwindow/MainWindowHooks.h"

#include "animation/Timeline.h"
#include "document/Favels.h"
#include "layers/LayerPicker.h"
#include "layers/ZwLayerTree.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/Startup.h"
#include "modes/RenderOptions.h"
#include "render/GLWidget.h"

#include <cstdio>

MainWindowHooks::MainWindowHooks(MainWindow& window) : mWindow(window) { Util::installGUIHooks(this); }

MainWindowHooks::~MainWindowHooks()
{
    // Withdraws only its own registration: if other hooks have been installed since, they stay in
    // place.
    if (Util::installedGUIHooks() == this)
        Util::installGUIHooks(nullptr);
}

Timeline* MainWindowHooks::timeline() const { return mWindow.getTimeline(); }

ZwLayerTree* MainWindowHooks::table(bool celTable) const
{
    Timeline* line = timeline();
    if (!line)
        return nullptr;
    // The flag chooses between two trees of the same timeline, so a locator string must go back to
    // the tree it was read from.
    return celTable ? line->getCelTable() : line->getLayerTable();
}

QWidget* MainWindowHooks::window() const { return &mWindow; }

void MainWindowHooks::repaintCanvas(bool immediate) { mWindow.repaintGL(immediate); }

float MainWindowHooks::secondsSinceCanvasPainted() const { return mWindow.getTimeSinceRedraw(); }

QPainter* MainWindowHooks::canvasPainter() const
{
    GLWidget* canvas = mWindow.getGLWidget();
    return canvas ? canvas->currentPainter() : nullptr;
}

void MainWindowHooks::playPause()
{
    if (Timeline* line = timeline())
        line->playPause(false);
}

void MainWindowHooks::stopAnimation()
{
    Timeline* line = timeline();
    // playPause toggles, so it may be called only while playing; without this test, stopping a
    // stopped animation would start it.
    if (line && line->isPlaying())
        line->playPause(false);
}

void MainWindowHooks::playAnimation()
{
    Timeline* line = timeline();
    // The reverse of the test in stopAnimation: toggling an animation that already plays would
    // pause it.
    if (!line || line->isPlaying())
        return;
    line->playPause(false);
    std::printf("play??\n");
}

bool MainWindowHooks::animationIsPlaying() const
{
    Timeline* line = timeline();
    return line && line->isPlaying();
}

void MainWindowHooks::fileWasLoaded() { mWindow.fileWasLoaded(); }

void MainWindowHooks::toolWasChanged(int tool, bool temporary) { mWindow.toolChanged(tool, temporary); }

void MainWindowHooks::recentFilesChanged() { mWindow.recentFilesChanged(); }

void MainWindowHooks::updateScrollBars() { mWindow.updateScrollBars(); }

void MainWindowHooks::keyWasPressed() { mWindow.keyWasPressed(); }
void MainWindowHooks::updateInterfaceForCurrentVersion() { mWindow.updateInterfaceForCurrentVersion(); }

void MainWindowHooks::fileOpenRequested() { mWindow.gotFileOpenRequest(); }

bool MainWindowHooks::askToSave() { return mWindow.askToSave(); }

void MainWindowHooks::showBrushPresetsMenuAtMouse() { mWindow.showBrushPresetsMenuAtMouse(); }

void MainWindowHooks::focusCanvas() { mWindow.focusOnFavels(); }

// The leading :: is needed: without it the name would find this method again and recurse without
// end.
void MainWindowHooks::hideSplashScreen() { ::hideSplashScreen(); }

void MainWindowHooks::rendererChanged()
{
    RenderOptions* panel = mWindow.getRenderOptions();
    if (!panel)
        return;
    const int mode = FavelApp::instance().getCurrentDrawerIndex();
    // An index of -1 leaves the panel's drawer as it was, but the rest of the panel is still
    // refreshed below.
    if (mode != -1)
        panel->setDrawer(mode);
    panel->updateGUI();
}

void MainWindowHooks::reloadGUIValues(bool full) { mWindow.reloadGUIValues(full); }

void MainWindowHooks::setLayerSelection(const std::string& selection, bool celTable)
{
    if (ZwLayerTree* tree = table(celTable))
        tree->setSelectionFromLocatorString(selection);
}

std::string MainWindowHooks::getLayerSelection(bool celTable) const
{
    ZwLayerTree* tree = table(celTable);
    return tree ? tree->getCurrentSelectionAsLocatorString() : std::string();
}

void MainWindowHooks::updateCelPreviewInUI(int cel)
{
    // A cel's icon is refreshed in the layer picker, a frame's icon in the timeline.
    if (LayerPicker* picker = mWindow.getLayerPicker())
        picker->updateIconForCel(cel);
}

void MainWindowHooks::updateFramePreviewInUI(int frame)
{
    if (Timeline* line = timeline())
        line->updateIconForFrame(frame);
}

QMath::IVec2 MainWindowHooks::layerIconSize() const
{
    Timeline* line = timeline();
    // Without a timeline the size is 0 by 0, so callers should check it before dividing by either
    // side.
    return line ? line->layerIconSize() : QMath::IVec2(0, 0);
}
