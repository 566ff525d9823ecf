#pragma once
// A small document with the action system fresh: no bindings read yet, nothing
// held, the profiler clock stepped by the test, and a recorder in the main window's
// place that lists what the actions asked of it.
#include "commands/ActionWindow.h"
#include "commands/Akt.h"
#include "foundation/Loggin.h"
#include "support/SmallDocument.h"
#include "support/SteppingClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ActionRecorder : public ActionWindow {
public:
    ActionRecorder() { Akt::setActionWindow(this); }
    ~ActionRecorder() override { Akt::setActionWindow(nullptr); }

    std::vector<std::string> calls;
    bool layerDialogAccepts = false;
    std::map<std::string, std::string> reserved;

    void showForegroundColorPicker() override { calls.push_back("colorPicker"); }
    void showSettingsTab(int tab) override { calls.push_back("tab " + std::to_string(tab)); }
    void exportAs(bool again) override { calls.push_back(again ? "exportAs again" : "exportAs"); }
    void exportAnimation(bool again) override { calls.push_back(again ? "exportAnimation again" : "exportAnimation"); }
    bool showLayerPropertiesWindow() override
    {
        calls.push_back("layerProperties");
        return layerDialogAccepts;
    }
    void updateShortcuts() override { calls.push_back("updateShortcuts"); }
    std::map<std::string, std::string> reservedShortcuts() const override { return reserved; }
};

class ActionFixture : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        Akt::resetShortcutState();
    }
    void TearDown() override
    {
        for (int a = 0; a < Akt::kActionCount; ++a)
            Akt::releaseAction(Akt::Action(a), false);
        Akt::resetShortcutState();
        SmallDocument::TearDown();
    }

    // Starts well after 0 s, so that no press counts as following the initial one.
    testsupport::SteppingClock mClock{100.0};
    ActionRecorder mWindow;
};

// The actions run since it was made, by identifier, read from the log.
class RunLog {
public:
    RunLog() : mStart(Loggin::instance().fullLog().size()) {}
    std::vector<std::string> actions() const
    {
        std::vector<std::string> ran;
        const std::string text = Loggin::instance().fullLog().substr(mStart);
        const std::string mark = "do action ";
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
            const size_t from = at + mark.size();
            ran.push_back(text.substr(from, text.find(' ', from) - from));
        }
        return ran;
    }

private:
    size_t mStart;
};
