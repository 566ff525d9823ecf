#pragma once
// The hooks through which the document model asks the user interface to redraw and
// refresh, without knowing its widgets: each forwards to the installed interface
// (GUIHooks.h), and does nothing while none is installed. GUI thread only.
#include "foundation/QMath.h"

#include <string>

namespace Util {

// Redraws. With post the model asks for a redraw at the next tick; the canvas widget
// is queued for a repaint, or with immediate painted at once.
void redrawMainViewport(const std::string& reason, bool post, bool immediate);
// For long operations that show progress: at most one immediate repaint per 0.1 s.
void forceOccasionalRedraw(const std::string& reason);
void queueInputEvents();
// Whether input and painting are held back; never, on this system.
bool blockEvents();

// Playback on the timeline; without one nothing plays.
void playPause();
void stopAnimation();
void playAnimation();
bool animationIsPlaying();

// Window notifications.
void fileWasLoaded();
// temporary: only while a key is held, so the tool buttons stay as they are.
void toolWasChanged(int tool, bool temporary);
void recentFilesChanged();
void updateScrollBars();
// The display mode changed: the mode panel shows the current one.
void rendererChanged();
// The experimental features were turned on or off: the window shows or hides their parts.
void updateInterfaceForCurrentVersion();
void keyWasPressed();
// The desktop asked to open files; false without a window to take the request.
bool fileOpenRequested();
// Whether the open document's unsaved work may be given up: the window asks the user
// when there is any, and saves when told to; false when the user keeps the document.
// Without a window there is no one to ask: true.
bool askToSave();
// A file to open once the window is shown: the newest one queued.
void queueFileForOpen(const std::string& path);
std::string queuedFile();
void showBrushPresetsMenuAtMouse();
void focusCanvas();
void hideSplashScreen();

// Panel values. Nothing while updates are suspended or the application is blocked.
void updateGUIValues(bool full);
// Turning suspension off refreshes the panels in full, tells the window the tool,
// and applies the table selections kept meanwhile.
void setGUIUpdateSuspended(bool suspended);
bool GUIUpdatesSuspended();

// Holds panel refreshes back for a batch edit. Guards nest: only the one that
// suspended updates ends the suspension, refreshing the panels once.
class GUISuspender {
public:
    GUISuspender();
    ~GUISuspender();
    GUISuspender(const GUISuspender&) = delete;
    GUISuspender& operator=(const GUISuspender&) = delete;

private:
    bool mWasSuspended;
};

// The selection of the timeline's cel table (celTable) or layer tree, as 32-character
// locator texts one after another; empty for none. While updates are suspended a
// selection is kept, the newest per table, until suspension ends.
void setLayerSelection(const std::string& selection, bool celTable);
std::string getLayerSelection(bool celTable);

// Previews. Marks cel number cel (-1: every cel) for the preview pass, with the reason.
void updateCelPreview(const std::string& reason, int cel);
void updateCelPreviewInUI(int cel);
void updateFramePreviewInUI(int frame);
// The size of the layers' thumbnails in the timeline; (0, 0) without one.
QMath::IVec2 layerIconSize();
void updateFloatingPreview();

} // namespace Util
