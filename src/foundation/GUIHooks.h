#pragma once
// The two sides that the interface hooks (UtilGUIHooks.h) forward to, which this
// layer cannot see: the user interface, installed by the main window, and the
// document model, installed by the application object when it is made. Each is
// optional: without the interface the hooks do what they do without a window, and
// without the model they read it as empty and idle. GUI thread only.
#include "foundation/QMath.h"

#include <string>

class QPainter;
class QWidget;

namespace Util {

// What the model asks of the window and its panels.
class GUIHooks {
public:
    virtual ~GUIHooks() = default;

    // The main window: the parent of dialogs and what full screen applies to.
    virtual QWidget* window() const = 0;

    // Queues a canvas repaint; immediate paints at once unless events are blocked.
    virtual void repaintCanvas(bool immediate) = 0;
    virtual float secondsSinceCanvasPainted() const = 0;
    // The canvas's painter while it paints; null otherwise.
    virtual QPainter* canvasPainter() const = 0;

    // Playback on the timeline.
    virtual void playPause() = 0;
    virtual void stopAnimation() = 0;
    virtual void playAnimation() = 0;
    virtual bool animationIsPlaying() const = 0;

    virtual void fileWasLoaded() = 0;
    virtual void toolWasChanged(int tool, bool temporary) = 0;
    virtual void recentFilesChanged() = 0;
    virtual void updateScrollBars() = 0;
    virtual void rendererChanged() = 0;
    // What the interface shows changed (the experimental features were turned on or off).
    virtual void updateInterfaceForCurrentVersion() = 0;
    // A key went down anywhere in the program (the window tracks held keys).
    virtual void keyWasPressed() = 0;
    // The desktop asked the program to open files.
    virtual void fileOpenRequested() = 0;
    // Whether the open document's unsaved work may be given up: the user is asked
    // (Save, Discard or Cancel) when there is any; false when the user keeps it.
    virtual bool askToSave() = 0;
    virtual void showBrushPresetsMenuAtMouse() = 0;
    // Gives the canvas the keyboard focus.
    virtual void focusCanvas() = 0;
    // Hides the start-up splash screen when it is shown.
    virtual void hideSplashScreen() = 0;
    // Re-reads the controls from the model; full also the timeline and colour pickers.
    virtual void reloadGUIValues(bool full) = 0;

    // The selection of the timeline's cel table (celTable) or the layer tree.
    virtual void setLayerSelection(const std::string& selection, bool celTable) = 0;
    virtual std::string getLayerSelection(bool celTable) const = 0;

    virtual void updateCelPreviewInUI(int cel) = 0;
    virtual void updateFramePreviewInUI(int frame) = 0;
    // The size of the layers' thumbnails in the timeline; (0, 0) without a timeline.
    virtual QMath::IVec2 layerIconSize() const = 0;
};

// What the hooks ask of the document model.
class ModelHooks {
public:
    virtual ~ModelHooks() = default;

    // A canvas redraw at the next tick.
    virtual void postRedraw(const std::string& reason) = 0;
    // Set while an export or other modal work owns the document.
    virtual bool isBlocked() const = 0;
    virtual int currentToolSlot() const = 0;
    // Marks cel number cel (-1: every cel) for the preview pass, with the reason.
    virtual void markCelPreviews(const std::string& reason, int cel) = 0;
};

// Null removes them. The caller keeps what it installs alive while it is installed.
void installGUIHooks(GUIHooks* hooks);
GUIHooks* installedGUIHooks();
void installModelHooks(ModelHooks* hooks);
ModelHooks* installedModelHooks();

// The main window, or null without one.
QWidget* mainWindow();

} // namespace Util
