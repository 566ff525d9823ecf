#pragma once
// Stands in for the main window while it lives: it installs itself as the interface
// hooks and records every call as a line such as "reloadGUIValues(true)", in order.
// Recorders nest: the newest records until it ends, then the one before it again.
// It has no window, so dialogs open on their own; its timeline plays when told to and
// its tables keep the selection they were given.
#include "foundation/GUIHooks.h"

#include <string>
#include <vector>

namespace testsupport {

class GUIHookRecorder : public Util::GUIHooks {
public:
    GUIHookRecorder();
    ~GUIHookRecorder() override;
    GUIHookRecorder(const GUIHookRecorder&) = delete;
    GUIHookRecorder& operator=(const GUIHookRecorder&) = delete;

    const std::vector<std::string>& calls() const { return mCalls; }
    // The calls so far, and a fresh start.
    std::vector<std::string> takeCalls();
    // What secondsSinceCanvasPainted answers.
    void setSecondsSincePaint(float seconds) { mSecondsSincePaint = seconds; }
    // The timeline's layer thumbnail size it reports; (0, 0) stands for no timeline.
    void setLayerIconSize(QMath::IVec2 size) { mLayerIconSize = size; }

    QWidget* window() const override { return nullptr; }
    void repaintCanvas(bool immediate) override;
    float secondsSinceCanvasPainted() const override { return mSecondsSincePaint; }
    QPainter* canvasPainter() const override { return nullptr; }
    void playPause() override;
    void stopAnimation() override;
    void playAnimation() override;
    bool animationIsPlaying() const override { return mPlaying; }
    void fileWasLoaded() override;
    void toolWasChanged(int tool, bool temporary) override;
    void recentFilesChanged() override;
    void updateScrollBars() override;
    void rendererChanged() override;
    void updateInterfaceForCurrentVersion() override;
    void keyWasPressed() override;
    void fileOpenRequested() override;
    // Records "askToSave()" and answers as set (true: the user goes on).
    bool askToSave() override;
    void setSaveAnswer(bool goOn) { mSaveAnswer = goOn; }
    void showBrushPresetsMenuAtMouse() override;
    void focusCanvas() override;
    void hideSplashScreen() override;
    void reloadGUIValues(bool full) override;
    void setLayerSelection(const std::string& selection, bool celTable) override;
    std::string getLayerSelection(bool celTable) const override;
    void updateCelPreviewInUI(int cel) override;
    void updateFramePreviewInUI(int frame) override;
    QMath::IVec2 layerIconSize() const override { return mLayerIconSize; }

private:
    void record(const std::string& call) { mCalls.push_back(call); }

    std::vector<std::string> mCalls;
    float mSecondsSincePaint = 0.0f;
    bool mPlaying = false;
    QMath::IVec2 mLayerIconSize{48, 48};
    bool mSaveAnswer = true;
    std::string mSelection[2]; // the layer tree's, the cel table's
    Util::GUIHooks* mPrevious = nullptr;
};

} // namespace testsupport
