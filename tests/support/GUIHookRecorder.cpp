/*
 * Turns interface calls into text lines that tests can compare, in the order they arrived. The
 * constructor puts the recorder in place of the installed hooks and the destructor puts those
 * back. Besides recording, the play calls and setLayerSelection update a little state, which the
 * query methods answer from without adding a line.
 */
#include "support/GUIHookRecorder.h"

namespace testsupport {
namespace {

const char* flag(bool on) { return on ? "true" : "false"; }

std::string table(bool celTable) { return celTable ? "cel table" : "layer tree"; }

} // namespace

GUIHookRecorder::GUIHookRecorder() : mPrevious(Util::installedGUIHooks()) { Util::installGUIHooks(this); }

// Nested recorders must end in reverse order of creation, since each one reinstalls the hooks it
// found.
GUIHookRecorder::~GUIHookRecorder() { Util::installGUIHooks(mPrevious); }

std::vector<std::string> GUIHookRecorder::takeCalls()
{
    // The swap leaves mCalls empty, so the next call starts a new list.
    std::vector<std::string> calls;
    calls.swap(mCalls);
    return calls;
}

void GUIHookRecorder::repaintCanvas(bool immediate) { record(std::string("repaintCanvas(") + flag(immediate) + ")"); }

void GUIHookRecorder::playPause()
{
    record("playPause()");
    // Toggles, unlike the two calls below: after playAnimation() it leaves the timeline stopped.
    mPlaying = !mPlaying;
}

void GUIHookRecorder::stopAnimation()
{
    record("stopAnimation()");
    mPlaying = false;
}

void GUIHookRecorder::playAnimation()
{
    record("playAnimation()");
    mPlaying = true;
}

void GUIHookRecorder::fileWasLoaded() { record("fileWasLoaded()"); }

void GUIHookRecorder::toolWasChanged(int tool, bool temporary)
{
    record("toolWasChanged(" + std::to_string(tool) + ", " + flag(temporary) + ")");
}

void GUIHookRecorder::recentFilesChanged() { record("recentFilesChanged()"); }

void GUIHookRecorder::updateScrollBars() { record("updateScrollBars()"); }

void GUIHookRecorder::rendererChanged() { record("rendererChanged()"); }
void GUIHookRecorder::updateInterfaceForCurrentVersion() { record("updateInterfaceForCurrentVersion()"); }
void GUIHookRecorder::keyWasPressed() { record("keyWasPressed()"); }
void GUIHookRecorder::fileOpenRequested() { record("fileOpenRequested()"); }

bool GUIHookRecorder::askToSave()
{
    record("askToSave()");
    // The answer is true unless setSaveAnswer changed it.
    return mSaveAnswer;
}
void GUIHookRecorder::showBrushPresetsMenuAtMouse() { record("showBrushPresetsMenuAtMouse()"); }
void GUIHookRecorder::focusCanvas() { record("focusCanvas()"); }
void GUIHookRecorder::hideSplashScreen() { record("hideSplashScreen()"); }

void GUIHookRecorder::reloadGUIValues(bool full) { record(std::string("reloadGUIValues(") + flag(full) + ")"); }

void GUIHookRecorder::setLayerSelection(const std::string& selection, bool celTable)
{
    record("setLayerSelection(" + selection + ", " + table(celTable) + ")");
    // The bool is the index: false is 0, the layer tree, and true is 1, the cel table. With "3"
    // and true, the line reads "setLayerSelection(3, cel table)" and only mSelection[1] changes.
    mSelection[celTable] = selection;
}

std::string GUIHookRecorder::getLayerSelection(bool celTable) const { return mSelection[celTable]; }

void GUIHookRecorder::updateCelPreviewInUI(int cel) { record("updateCelPreviewInUI(" + std::to_string(cel) + ")"); }

void GUIHookRecorder::updateFramePreviewInUI(int frame)
{
    record("updateFramePreviewInUI(" + std::to_string(frame) + ")");
}

} // namespace testsupport
