// Script commands that ask the user, answered through the modal hook: the message as
// written, the file dialogs' caption, folder and filter, the chosen path kept quoted
// as one argument of later lines, cancels stopping the script, and the export
// settings asked for again after a cancelled dialog.
#include "ScriptFixture.h"

#include <gtest/gtest.h>

namespace {

using ScriptDialogCommandsTest = ScriptFixture;

// The message reaches the alert as escaped HTML, so a script can't put markup into the box: <b>
// arrives as &lt;b&gt;. The quotes only group the words into one argument and are gone by the time
// the text is shown.
TEST_F(ScriptDialogCommandsTest, ShowAlertShowsItsFirstArgumentAsWritten)
{
    ASSERT_EQ(line("SHOWALERT \"Two <b>words</b>\"").status, ScriptResultStatus::Ok);
    ASSERT_EQ(line("ShowAlert Two words").status, ScriptResultStatus::Ok);
    // Stops here if an alert is absent, since the lines below index the list.
    ASSERT_EQ(alerts.texts().size(), 2);
    EXPECT_TRUE(alerts.texts()[0].contains("Two &lt;b&gt;words&lt;/b&gt;")) << alerts.texts()[0].toStdString();
    EXPECT_FALSE(alerts.texts()[0].contains("\""));
    EXPECT_TRUE(alerts.texts()[1].contains("Two"));
    EXPECT_FALSE(alerts.texts()[1].contains("words")) << "unquoted, only the first word";
    const ScriptResult usage = line("SHOWALERT");
    EXPECT_EQ(usage.status, ScriptResultStatus::WrongArgumentCount);
    EXPECT_EQ(usage.message, "ShowAlert: <\"message\">");
}

TEST_F(ScriptDialogCommandsTest, AChosenFileIsKeptQuotedForTheLinesAfter)
{
    data().mScriptDirectory = "/scripts/here";
    testsupport::ModalAnswerer files(QMessageBox::Ok);
    // The one path answers both prompts below, so the selected file is the same after either.
    files.setFiles({"/pictures/my picture.png"});
    ASSERT_EQ(line("PROMPTFOROPENFILE \"Pick one\" \"Images (*.png *.jpg)\"").status, ScriptResultStatus::Ok);
    // Without arguments the prompt falls back on its own caption and filter, checked on the second
    // request.
    ASSERT_EQ(line("PromptForSaveFile").status, ScriptResultStatus::Ok);
    ASSERT_EQ(files.fileRequests().size(), 2u);
    const Util::FileDialogRequest& open = files.fileRequests()[0];
    EXPECT_EQ(open.kind, Util::FileDialogRequest::Open);
    EXPECT_EQ(open.caption, "Pick one");
    EXPECT_EQ(open.path, "/scripts/here");
    EXPECT_EQ(open.filters, "Images (*.png *.jpg)");
    const Util::FileDialogRequest& save = files.fileRequests()[1];
    EXPECT_EQ(save.kind, Util::FileDialogRequest::Save);
    EXPECT_EQ(save.caption, "Select a file");
    EXPECT_EQ(save.filters, "All files (*.*)");
    EXPECT_EQ(data().mSelectedFile, "\"/pictures/my picture.png\"");

    // The path holds a blank. Without the stored quotes ShowAlert would take only "/pictures/my",
    // as it takes only the first word of an unquoted message.
    runKeepingState("SHOWALERT $SELECTED_FILE");
    ASSERT_EQ(files.texts().size(), 1);
    EXPECT_TRUE(files.texts()[0].contains("/pictures/my picture.png")) << "one argument, blanks and all";
}

TEST_F(ScriptDialogCommandsTest, AChosenFolderIsKeptQuotedInItsOwnBytes)
{
    data().mScriptDirectory = "/scripts/here";
    testsupport::ModalAnswerer folders(QMessageBox::Ok);
    // C3 B6 is the UTF-8 form of one letter. A hex escape runs on over every hex digit after it,
    // so the text must go on with a letter outside a to f, as the l does here.
    folders.setFiles({QString::fromUtf8("/pictures/my f\xC3\xB6lder")});
    // The second argument is a filter as the file prompts take it; a folder prompt accepts the
    // line and drops it.
    ASSERT_EQ(line("PROMPTFORDIRECTORY \"Where to?\" \"Images (*.png)\"").status, ScriptResultStatus::Ok);
    ASSERT_EQ(line("PromptForDirectory").status, ScriptResultStatus::Ok);
    ASSERT_EQ(folders.fileRequests().size(), 2u);
    const Util::FileDialogRequest& asked = folders.fileRequests()[0];
    EXPECT_EQ(asked.kind, Util::FileDialogRequest::Folder);
    EXPECT_EQ(asked.caption, "Where to?");
    EXPECT_EQ(asked.path, "/scripts/here");
    EXPECT_EQ(asked.filters, "") << "a folder prompt has no filter";
    EXPECT_EQ(folders.fileRequests()[1].caption, "Select a file");
    EXPECT_EQ(data().mSelectedFile, "\"/pictures/my f\xC3\xB6lder\"");
}

TEST_F(ScriptDialogCommandsTest, ACancelledFileDialogStopsTheScriptWithoutTheErrorHeading)
{
    // An earlier choice is put in place so that a cancel which emptied or overwrote it would show.
    data().mSelectedFile = "\"kept\"";
    for (const char* prompt : {"PROMPTFOROPENFILE", "PROMPTFORSAVEFILE \"Save as\" \"Text (*.txt)\"",
                               "PROMPTFORDIRECTORY \"Where to?\""}) {
        const ScriptResult result = line(prompt);
        EXPECT_EQ(result.status, ScriptResultStatus::Canceled) << prompt;
        EXPECT_EQ(result.message, "File selection was canceled") << prompt;
    }
    EXPECT_EQ(data().mSelectedFile, "\"kept\"");
    // Run as a script this time, with a line left to go: the cancel has to drop that line too,
    // which the empty line list shows.
    run("PROMPTFOROPENFILE\n# never", 0.0f);
    ASSERT_EQ(alerts.texts().size(), 1);
    // Searching backwards from position 0 can match only at the start, so this checks how the
    // alert begins.
    EXPECT_EQ(alertText(0).rfind("Script Canceled:  File selection was canceled", 0), 0u) << alertText(0);
    EXPECT_TRUE(data().mLines.empty());
}

TEST_F(ScriptDialogCommandsTest, CancelledExportSettingsAreKeptAndAskedForAgain)
{
    // Opened before the first prompt, so that the log text read below holds both cancels.
    LogTail tail;
    ASSERT_EQ(line("PROMPTFOREXPORTSETTINGS").status, ScriptResultStatus::Ok);
    // Unlike a file prompt, a cancelled settings prompt returns Ok and only marks the settings as
    // unconfirmed. The script stops later, when a line uses the variable and the second question
    // is cancelled as well.
    EXPECT_TRUE(data().mExportSettings.unconfirmed);
    runKeepingState("SHOWALERT $SELECTED_EXPORT_SETTINGS");
    EXPECT_EQ(data().mLastErrorStatus, int(ScriptResultStatus::Canceled)) << "asked again and cancelled again";
    const std::string log = tail.text();
    const std::string asked = "no export settings were chosen";
    const size_t first = log.find(asked);
    ASSERT_NE(first, std::string::npos);
    // The search starts one past the first hit, so only a second entry in the log can satisfy it.
    EXPECT_NE(log.find(asked, first + 1), std::string::npos) << "the variable asks again";
}

} // namespace
