#pragma once
// A tool that records, in order, the calls the input routing makes on it, and
// answers as the test sets it; installRecorders puts one in both columns of every
// tool slot (the application's next start-up puts the real tools back).
#include "document/Favels.h"
#include "tools/ToolBase.h"

#include <string>
#include <vector>

class ToolRecorder : public ToolBase {
public:
    explicit ToolRecorder(std::string toolName) : mName(std::move(toolName)) {}

    void mouseDown(QMath::Vec3 p, bool) override
    {
        mCalls.push_back("mouseDown");
        mLastPoint = p;
    }
    void mouseUp(QMath::Vec3 p, bool) override
    {
        mCalls.push_back("mouseUp");
        mLastPoint = p;
    }
    void mouseDrag(QMath::Vec3, QMath::Vec3 to) override
    {
        mCalls.push_back("mouseDrag");
        mLastPoint = to;
    }
    void nudge(QMath::IVec2 d) override { mCalls.push_back("nudge " + std::to_string(d.x) + " " + std::to_string(d.y)); }
    std::string name() override { return mName; }
    bool interrupt(Interrupt reason) override
    {
        mCalls.push_back("interrupt " + std::to_string(int(reason)));
        return mInterruptAnswer;
    }
    int getTabletEraserTool() override { return mTabletEraserTool; }
    void switchTo(bool) override { mCalls.push_back("switchTo"); }
    void switchAway(bool) override { mCalls.push_back("switchAway"); }
    bool update(float) override
    {
        ++mUpdates;
        return mWantsRedraw;
    }
    bool canAutoSave() override { return mAllowsAutosave; }

    std::vector<std::string> mCalls;
    // Where the last press, release or drag arrived, in layer space.
    QMath::Vec3 mLastPoint;
    int mUpdates = 0;
    bool mWantsRedraw = false;
    bool mAllowsAutosave = true;
    // False: the tool used the interrupting key itself.
    bool mInterruptAnswer = true;
    int mTabletEraserTool = -1;

    // Replaces every slot's tools by recorders that keep the real tools' companion
    // slots, cursors and toolbar answer.
    static void installRecorders()
    {
        FavelApp& app = FavelApp::instance();
        for (int slot = 0; slot < FavelApp::NUM_CLICK_MODES; ++slot) {
            ToolBase* real = app.getTool(slot, false);
            auto* recorder = new ToolRecorder(FavelApp::nameForTool(FavelApp::ClickMode(slot)));
            recorder->mAltTool = real->altTool();
            recorder->mShiftTool = real->shiftTool();
            recorder->mQTool = real->qTool();
            recorder->mCursor = real->mCursor;
            recorder->mPreciseCursor = real->mPreciseCursor;
            recorder->mHideTopLeftToolbar = real->mHideTopLeftToolbar;
            app.placeTool(slot, recorder, recorder);
        }
    }
    static ToolRecorder& at(int slot) { return *static_cast<ToolRecorder*>(FavelApp::instance().getTool(slot, false)); }

private:
    std::string mName;
};
