/*
 * Passes requests from the document model on to whichever interface and model hooks are installed,
 * looking them up afresh at each call and skipping the request, or returning a neutral answer,
 * when there are none. Most functions are that single guarded call. The exceptions share a
 * suspension flag: while it is set, panel refreshes are dropped and table selections are stored
 * instead of forwarded. Turning it off through setGUIUpdateSuspended refreshes the panels and then
 * replays the stored selections.
 */
#include "foundation/UtilGUIHooks.h"

#include "foundation/GUIHooks.h"
#include "foundation/Loggin.h"

#include <cstdio>

namespace Util {
namespace {

bool __GUIUpdatesSuspended = false;
std::string __celTableSelectionString;
std::string __layerTableSelectionString;
// Nothing sets it: input is never held back on this system.
bool __qinput = false;

constexpr float kOccasionalRedrawSeconds = 0.1f;

// The function-local static is built on first use, so a path can be queued even before this file's
// other globals are initialised. The reference lets queueFileForOpen overwrite the one slot.
std::string& queuedFileStore()
{
    static std::string path;
    return path;
}

GUIHooks* gui() { return installedGUIHooks(); }
ModelHooks* model() { return installedModelHooks(); }

// An empty string stands for nothing kept and leaves the table alone. Call it only once the
// suspension flag is false, or setLayerSelection would just store the text again.
void applyKeptSelection(const std::string& kept, bool celTable)
{
    if (!kept.empty())
        setLayerSelection(kept, celTable);
}

} // namespace

void redrawMainViewport(const std::string& reason, bool post, bool immediate)
{
    if (post && model())
        model()->postRedraw(reason);
    if (gui())
        gui()->repaintCanvas(immediate);
}

void forceOccasionalRedraw(const std::string& reason)
{
    // The comparison is strict: 0.05 s after the last paint nothing happens, while at 0.25 s the
    // model is asked for a redraw and the canvas is painted at once.
    if (gui() && gui()->secondsSinceCanvasPainted() > kOccasionalRedrawSeconds)
        redrawMainViewport(reason, true, true);
}

void queueInputEvents() {}

bool blockEvents() { return __qinput; }

void playPause()
{
    if (gui())
        gui()->playPause();
}

void stopAnimation()
{
    if (gui())
        gui()->stopAnimation();
}

void playAnimation()
{
    if (gui())
        gui()->playAnimation();
}

bool animationIsPlaying() { return gui() && gui()->animationIsPlaying(); }

void fileWasLoaded()
{
    if (gui())
        gui()->fileWasLoaded();
}

void toolWasChanged(int tool, bool temporary)
{
    if (gui())
        gui()->toolWasChanged(tool, temporary);
}

void recentFilesChanged()
{
    if (gui())
        gui()->recentFilesChanged();
}

void updateScrollBars()
{
    ScopedBlock block("updateScrollBars");
    if (gui())
        gui()->updateScrollBars();
}

void rendererChanged()
{
    if (gui())
        gui()->rendererChanged();
}

void updateInterfaceForCurrentVersion()
{
    if (gui())
        gui()->updateInterfaceForCurrentVersion();
}

void keyWasPressed()
{
    if (gui())
        gui()->keyWasPressed();
}

bool fileOpenRequested()
{
    if (!gui())
        return false;
    gui()->fileOpenRequested();
    return true;
}

// The short circuit gives true without an interface, so callers can carry on when no window
// exists.
bool askToSave() { return !gui() || gui()->askToSave(); }

void queueFileForOpen(const std::string& path)
{
    Loggin::instance()(LOG_ECHO, "Queued file %s\n", path.c_str());
    queuedFileStore() = path;
}

std::string queuedFile() { return queuedFileStore(); }

void showBrushPresetsMenuAtMouse()
{
    if (gui())
        gui()->showBrushPresetsMenuAtMouse();
}

void focusCanvas()
{
    if (gui())
        gui()->focusCanvas();
}

void hideSplashScreen()
{
    if (gui())
        gui()->hideSplashScreen();
}

void updateGUIValues(bool full)
{
    if (__GUIUpdatesSuspended || (model() && model()->isBlocked()))
        return;
    ScopedBlock block("updateGUIValues");
    if (gui())
        gui()->reloadGUIValues(full);
}

void setGUIUpdateSuspended(bool suspended)
{
    // Repeating the current state does nothing, so a second call with false causes no second
    // refresh.
    if (suspended == __GUIUpdatesSuspended)
        return;
    // The flag has to change before the calls below, because updateGUIValues returns early while
    // it is set.
    __GUIUpdatesSuspended = suspended;
    if (suspended)
        return;
    updateGUIValues(true);
    if (gui() && model())
        gui()->toolWasChanged(model()->currentToolSlot(), false);
    applyKeptSelection(__celTableSelectionString, true);
    applyKeptSelection(__layerTableSelectionString, false);
    __celTableSelectionString.clear();
    __layerTableSelectionString.clear();
}

bool GUIUpdatesSuspended() { return __GUIUpdatesSuspended; }

// Remembers the state it found, which is what makes nesting work: an outer guard stores false and
// an inner one stores true, so the inner destructor returns early and the outer one clears the
// flag and refreshes.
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
    // The conditional picks which string to assign to. Assignment replaces the text, so selecting
    // A and then B for the same table while suspended keeps only B.
    if (__GUIUpdatesSuspended) {
        (celTable ? __celTableSelectionString : __layerTableSelectionString) = selection;
        return;
    }
    if (gui())
        gui()->setLayerSelection(selection, celTable);
}

std::string getLayerSelection(bool celTable) { return gui() ? gui()->getLayerSelection(celTable) : std::string(); }

void updateCelPreview(const std::string& reason, int cel)
{
    if (model())
        model()->markCelPreviews(reason, cel);
}

void updateCelPreviewInUI(int cel)
{
    ScopedBlock block("updateCelPreviewInUI");
    if (gui())
        gui()->updateCelPreviewInUI(cel);
}

void updateFramePreviewInUI(int frame)
{
    ScopedBlock block("updateFramePreviewInUI");
    if (gui())
        gui()->updateFramePreviewInUI(frame);
}

QMath::IVec2 layerIconSize() { return gui() ? gui()->layerIconSize() : QMath::IVec2(0, 0); }

void updateFloatingPreview() {}

} // namespace Util
