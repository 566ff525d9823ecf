// The program's scripted self-test of the script commands, run as the debug menu runs
// it, at delay 0: every part runs without an error or an alert, and every export
// matches the picture the document generator drew for it.
#include "mainwindow/SelfTests.h"

#include "document/Favels.h"
#include "support/LogTail.h"
#include "support/ModalAnswerer.h"
#include "support/StartedApp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using ScriptSelfTest = testsupport::StartedApp;

// The measures of the "Scripting Image diff:  <a> and <b>:  <measure>" lines, in order.
std::vector<std::pair<std::string, float>> differences(const std::string& log)
{
    std::vector<std::pair<std::string, float>> found;
    const std::string mark = "Scripting Image diff:  ";
    for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
        const size_t end = log.find('\n', at);
        const std::string text = log.substr(at + mark.size(), end - at - mark.size());
        const size_t measure = text.rfind(":  ");
        found.emplace_back(text.substr(0, measure), std::strtof(text.c_str() + measure + 3, nullptr));
    }
    return found;
}

TEST_F(ScriptSelfTest, EveryPartRunsAndEachExportMatchesItsReference)
{
    testsupport::ModalAnswerer answerer{QMessageBox::Ok};
    SelfTests tests;
    LogTail tail;
    ASSERT_TRUE(tests.runScriptTests(FAVELS_SOURCE_DIR "/Resources/tests/scripting/DoUnitTest.fvs"));
    const ScriptingData& scripting = app().mScripting;
    EXPECT_TRUE(scripting.mLines.empty()) << "delay 0 runs the script to its end";
    EXPECT_EQ(scripting.mLastError, "");
    EXPECT_TRUE(answerer.texts().isEmpty()) << answerer.texts().join("\n").toStdString();
    const auto measures = differences(tail.text());
    EXPECT_EQ(measures.size(), 6u);
    for (const auto& [files, measure] : measures) {
        EXPECT_GE(measure, 0.0f) << files << ": both files read";
        EXPECT_LT(measure, 0.5f) << files;
    }
    EXPECT_FALSE(tail.has("NoSuchCommand")) << "nothing runs after the stop";
}

} // namespace
