#pragma once
// What the canvas asks of the program around it: whether the quit has begun, the
// end of the splash screen, and the shortcuts of the keys typed on it. The main
// window installs its side (MainWindowCanvas); a canvas without a host paints
// until it goes and hands every key to the application object.
#include <string>

class CanvasHost {
public:
    virtual ~CanvasHost() = default;

    // Once the quit has begun the canvas shows no more pictures.
    virtual bool quitting() const = 0;
    // Called after every paint once the first frames are on screen.
    virtual void firstFramesShown() = 0;
    // Runs the action bound to the keys (Util::QTKeyToString's names) as they are
    // pressed or released; false when no action takes them, and the canvas keeps them.
    virtual bool runShortcut(const std::string& keys, bool pressed, bool autoRepeat) = 0;
};
