#pragma once
// The application with a small document, an empty script queue and a stepped clock;
// alerts are answered and kept, and what the runner filled in is read from the log.
#include "support/LogTail.h"
#include "support/ModalAnswerer.h"
#include "support/SmallDocument.h"
#include "support/SteppingClock.h"

#include "foundation/Settings.h"
#include "scripting/ScriptRunner.h"

#include <string>
#include <vector>

class ScriptFixture : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        makeDocument(1, 1);
        clearScripting();
    }
    // The real tools, the canvas over the whole grid and one cell cel, current; the
    // history starts after them.
    Cel* setUpWithToolsAndOneCel()
    {
        setUpWithTools();
        clearScripting();
        Cel* cel = nullptr;
        withoutRecords([&cel] {
            canvasOnWholeGrid();
            cel = app().justAddCel(0, 0, Cel::FavelCel);
            app().setCel(0, 0);
        });
        return cel;
    }
    // No script queued, its state fresh, no error kept.
    static void clearScripting()
    {
        data().mLines.clear();
        data().reset();
        data().mLastError.clear();
        data().mLastErrorStatus = 0;
    }
    void TearDown() override
    {
        data().mLines.clear();
        data().reset();
        SmallDocument::TearDown();
    }

    static ScriptingData& data() { return app().mScripting; }
    static ScriptResult run(const std::string& text, float delay, const std::vector<std::string>& arguments = {})
    {
        return app().runScript(text, delay, arguments);
    }
    static void tick(float seconds) { app().updateScripting(seconds); }
    // Runs the text as a script that keeps the state scripts left so far.
    static void runKeepingState(const std::string& text)
    {
        run("# SkipScriptReset\n" + text, 0.0f);
        for (int i = 0; i < 2 && !data().mLines.empty(); ++i)
            tick(1.0f);
        EXPECT_TRUE(data().mLines.empty());
    }
    // Runs one line outside any script: its command's own result.
    static ScriptResult line(const std::string& text) { return app().doAction(ScriptLine(text)); }
    // The queued texts, front first.
    static std::vector<std::string> queued()
    {
        std::vector<std::string> texts;
        for (const ScriptLine& line : data().mLines)
            texts.push_back(line.text);
        return texts;
    }
    // The lines the runner filled in since the tail began ("#" lines excepted), in order,
    // without their leading blanks.
    static std::vector<std::string> filled(const LogTail& tail)
    {
        std::vector<std::string> lines;
        const std::string text = tail.text();
        const std::string mark = "becomes:  ";
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
            at += mark.size();
            lines.push_back(cleanUp(text.substr(at, text.find('\n', at) - at)));
        }
        return lines;
    }

    // The i-th alert's text as written (the alert breaks its lines with <BR>).
    std::string alertText(int i) const { return QString(alerts.texts().at(i)).replace("<BR>", "\n").toStdString(); }

    testsupport::SteppingClock clock{100.0};
    testsupport::ModalAnswerer alerts{QMessageBox::Ok};
};
