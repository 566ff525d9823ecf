// The built program runs a script named on its command line after a document: its
// lines are filled in as they run, and its failing line stops it with one alert that
// names the file, the line and its text.
#include "support/ProgramOnDisplay.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using ScriptProgram = testsupport::ProgramTest;

TEST_F(ScriptProgram, AScriptAfterADocumentRunsAndItsFailingLineIsAlerted)
{
    const QString document = testsupport::tempHome() + "/art.fvd";
    ASSERT_TRUE(QFile::copy(FAVELS_FIXTURES_DIR "/fvd/rich.fvd", document));
    const std::string script = testfiles::inHome("batch job.fvs");
    ASSERT_TRUE(testfiles::writeFile(script, "  # sum $Math(2+3*4) for $SequencedName(shot.png)\n"
                                             "\n"
                                             "For $i in a b\n"
                                             "  # pass $i\n"
                                             "End\n"
                                             "NoSuchCommand 7\n"
                                             "  # never\n"));
    start({document, QString::fromStdString(script)});
    ASSERT_TRUE(mDisplay.waitForOutput("script line 1 becomes:    # sum 14.00 for shot001.png")) << output();
    EXPECT_TRUE(mDisplay.waitForOutput("script line 3 becomes:    # pass a")) << output();
    EXPECT_TRUE(mDisplay.waitForOutput("script line 3 becomes:    # pass b")) << output();
    const QString alert = QString::fromStdString("Favels Scripting Error:<BR>Unknown command In: " + script +
                                                 " <BR>Line: 5:<BR>NoSuchCommand 7");
    EXPECT_TRUE(mDisplay.waitForOutput(alert)) << output();
    mDisplay.readFor(500);
    EXPECT_EQ(mDisplay.output().indexOf("# never"), -1) << output();
    EXPECT_EQ(mDisplay.output().count("Favels Scripting Error"), 1) << output();
}

} // namespace
