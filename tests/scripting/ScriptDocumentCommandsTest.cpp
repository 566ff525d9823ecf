// Script commands on the document and on files: the glow strength in 512ths, the
// canvas image dropped from each canvas mode, the settings record replaced byte by
// byte (and refused whole when it can't be right), new and opened documents behind
// the save question, a file copied over another, and the export folder shown.
#include "ScriptFixture.h"

#include "support/DesktopCatcher.h"
#include "support/DocumentBytes.h"
#include "support/GUIHookRecorder.h"
#include "support/TestFiles.h"

#include "foundation/Loggin.h"

#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using ScriptDocumentCommandsTest = ScriptFixture;

// The script's number is divided by 512 before it is stored: 51.2 becomes 0.1. Zero is allowed,
// while negative numbers, words, nan and numbers too large for a float are refused with one
// message.
TEST_F(ScriptDocumentCommandsTest, GlowAmountIsGivenIn512thsAndRefusedBelowZero)
{
    struct Case {
        const char* line;
        ScriptResultStatus status;
        float glow;
    };
    // Refused rows expect 0.5, the value set before each line. 1e39 is a valid double but lies
    // beyond the largest float, about 3.4e38.
    const Case cases[] = {
        {"GLOWAMOUNT 51.2", ScriptResultStatus::Ok, 0.1f},
        {"GlowStrength 0", ScriptResultStatus::Ok, 0.0f},
        {"GLOWAMOUNT -1", ScriptResultStatus::OtherError, 0.5f},
        {"GLOWAMOUNT glow", ScriptResultStatus::OtherError, 0.5f},
        {"GLOWAMOUNT nan", ScriptResultStatus::OtherError, 0.5f},
        {"GLOWAMOUNT 1e39", ScriptResultStatus::OtherError, 0.5f},
    };
    for (const Case& c : cases) {
        // Set anew for each row, so that a refused line is seen to leave the amount alone and no
        // row leans on the one before.
        app().getDocData().glowAmount = 0.5f;
        const ScriptResult result = line(c.line);
        EXPECT_EQ(result.status, c.status) << c.line;
        if (result.failed()) {
            EXPECT_EQ(result.message, "Invalid glow amount") << c.line;
        }
        EXPECT_FLOAT_EQ(app().getDocData().glowAmount, c.glow) << c.line;
    }
    EXPECT_EQ(line("GLOWAMOUNT").message, "GlowAmount <amount>");
    // Neither the accepted nor the refused lines leave an undo record.
    EXPECT_TRUE(records().empty());
}

TEST_F(ScriptDocumentCommandsTest, ClearCanvasBackgroundKeepsTheColourOrTransparency)
{
    // Indexed by the mode before the command. Modes 2 and 3 fall back to 0 and 1, modes 0 and 1
    // have nothing to drop, and 4, which is outside the known modes, stays as it is.
    const int after[] = {0, 1, 0, 1, 4};
    for (int mode = 0; mode < 5; ++mode) {
        app().getDocData().canvasMode = uint8_t(mode);
        ASSERT_EQ(line("CLEARCANVASBACKGROUND").status, ScriptResultStatus::Ok);
        EXPECT_EQ(app().getDocData().canvasMode, after[mode]) << mode;
    }
}

// The settings record on a grid of 128 x 128 cells, wide enough for a script's
// default 48 x 48 canvas.
class ScriptSettingsTest : public ScriptFixture {
protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        mWideGrid.set(128);
        withoutRecords([] {});
    }
    void TearDown() override
    {
        // The grid goes back to its own size before the base class takes the rest down, the
        // reverse of the order in SetUp.
        mWideGrid.restore();
        ScriptFixture::TearDown();
    }

    // "SETDOCDATA" with count values: those given, else the edges of a 48 x 48 canvas,
    // 16 pixels per cell at scale 1 and 0.
    static std::string setDocData(int count, const std::map<int, std::string>& values)
    {
        // The keys are byte positions in the record, and multi-byte numbers start with their low
        // byte: 4 is the right edge, 12 the bottom edge, 183 the pixels per cell and 185 the
        // scale. Zeros in these places would be refused, so a test that is after another field
        // needs them filled.
        std::map<int, std::string> all = {{4, "48"}, {12, "48"}, {183, "16"}, {185, "1"}};
        for (const auto& [at, value] : values)
            all[at] = value;
        std::string text = "SETDOCDATA";
        // Positions from count on are left out of the line, defaults included: a count of 5 with
        // 60000 at 4 gives "SETDOCDATA 0 0 0 0 60000". The command takes the bytes not given from
        // a new record.
        for (int i = 0; i < count; ++i)
            text += " " + (all.count(i) ? all.at(i) : std::string("0"));
        return text;
    }
    // Relies on the settings being the last part of the document's bytes.
    static std::string settingsBytes() { return documentBytes().back().second; }

    testsupport::GridSize mWideGrid;
};

// The bytes are laid over a fresh record, not over the current settings, so a short line also
// resets what it doesn't mention. The in-memory image and pattern fields are the exception and are
// carried over from the document.
TEST_F(ScriptSettingsTest, SetDocDataLaysTheScriptsBytesOverANewRecord)
{
    DocData& doc = app().getDocData();
    doc.glowPatternWidth = 5;
    doc.CIBufferWidth = 9;
    doc.canvasMode = 2;

    // With no values at all the command is still valid and gives the plain defaults.
    ASSERT_EQ(line("SETDOCDATA").status, ScriptResultStatus::Ok);
    EXPECT_EQ(doc.x0, 0);
    EXPECT_EQ(doc.x1, 48);
    EXPECT_EQ(doc.y1, 48);
    EXPECT_EQ(doc.gridColor, 0xFF2B2B2Bu);
    EXPECT_EQ(doc.canvasColor, 0xFF000000u);
    EXPECT_FLOAT_EQ(doc.glowAmount, 0.1f);
    EXPECT_FLOAT_EQ(doc.glowRadius, 6.0f);
    EXPECT_FLOAT_EQ(doc.outlineWidth, 0.05f);
    EXPECT_FLOAT_EQ(doc.fps, 8.0f);
    EXPECT_EQ(doc.pixelsPerCell, 16);
    EXPECT_EQ(doc.pixelScale, 1);
    EXPECT_EQ(doc.canvasMode, 0);
    EXPECT_EQ(doc.glowPatternWidth, 5) << "the canvas image and glow pattern stay in memory";
    EXPECT_EQ(doc.CIBufferWidth, 9);
    const std::vector<Record> one = {{UndoField::ModifyDocData, "Change Document Settings", false, ""}};
    EXPECT_EQ(records(), one);

    // Each value is its lowest byte once cut: the fifth is the low byte of the right edge.
    ASSERT_EQ(line(setDocData(5, {{4, "60000"}})).status, ScriptResultStatus::Ok);
    // 60000 is 0xEA60, and its low byte 0x60 is 96. The bottom edge isn't in the line and keeps
    // the default 48.
    EXPECT_EQ(doc.x1, 96);
    EXPECT_EQ(doc.y1, 48);
    // Bytes 16 to 19 are the grid colour, lowest first: -56 wraps to C8, 300 is cut to 2C, the
    // word x gives FF and 7.9 is cut to 07. Together they read 0x07FF2CC8.
    ASSERT_EQ(line(setDocData(20, {{4, "200"}, {16, "-56"}, {17, "300"}, {18, "x"}, {19, "7.9"}})).status,
              ScriptResultStatus::Ok);
    EXPECT_EQ(doc.x1, 128) << "clamped to the grid";
    EXPECT_EQ(doc.gridColor, 0x07FF2CC8u);
    // The script's pointers and sizes never reach the document.
    ASSERT_EQ(line(setDocData(90, {{56, "77"}, {80, "66"}})).status, ScriptResultStatus::Ok);
    EXPECT_EQ(doc.glowPatternWidth, 5);
    EXPECT_EQ(doc.CIBufferWidth, 9);
    // One record for each of the four accepted lines.
    EXPECT_EQ(records().size(), 4u);
}

// The record is checked as a whole before it takes the place of the old one: a single bad field
// leaves the settings bytes unchanged and makes no undo record. The reason names the values as the
// script gave them.
TEST_F(ScriptSettingsTest, SetDocDataRefusesARecordThatCannotBeRightAndChangesNothing)
{
    struct Case {
        std::string line;
        const char* reason;
    };
    // Bytes combine before the check. "SETDOCDATA 60000" sets the left edge to 96, right of the
    // default 48. Pixels per cell is one signed byte, so 255 reads as -1. In the picture's width a
    // 9 at byte 189 is 9 * 256 = 2304, while an 8 there is 2048 and just fits. In its height, 1 at
    // byte 192 and 128 at 195 make 0x80000001, which is -2147483647.
    const Case cases[] = {
        {setDocData(5, {{0, "10"}, {4, "10"}}), "the canvas 10..10 x 0..48 holds no cell"},
        {setDocData(13, {{8, "30"}, {12, "20"}}), "the canvas 0..48 x 30..20 holds no cell"},
        {setDocData(5, {{0, "200"}, {4, "250"}}), "the canvas 200..250 x 0..48 holds no cell"},
        {"SETDOCDATA 60000", "the canvas 96..48 x 0..48 holds no cell"},
        {setDocData(41, {{40, "4"}}), "canvas mode 4 is not one of 0 to 3"},
        {setDocData(184, {{183, "0"}}), "0 pixels per cell is outside 1 to 100"},
        {setDocData(184, {{183, "101"}}), "101 pixels per cell"},
        {setDocData(184, {{183, "255"}}), "-1 pixels per cell"},
        {setDocData(186, {{185, "0"}}), "pixel scale 0 is below 1"},
        {setDocData(190, {{188, "0"}, {189, "9"}}), "a picture of 2304 x 0 pixels is beyond the grid's 2048 x 2048"},
        {setDocData(196, {{192, "1"}, {195, "128"}}), "a picture of 0 x -2147483647 pixels"},
    };
    for (const Case& c : cases) {
        // Cut short because a line can hold nearly two hundred values.
        SCOPED_TRACE(c.line.substr(0, 60));
        const std::string before = settingsBytes();
        const ScriptResult result = line(c.line);
        EXPECT_EQ(result.status, ScriptResultStatus::OtherError);
        // Only the start of the message is compared, so a row may give just the first part of its
        // reason.
        EXPECT_EQ(result.message.rfind(std::string("The document settings were left as they were: ") + c.reason, 0),
                  0u)
            << result.message;
        EXPECT_EQ(settingsBytes(), before);
    }
    EXPECT_TRUE(records().empty());
    // The largest picture the grid allows is taken.
    EXPECT_EQ(line(setDocData(196, {{188, "0"}, {189, "8"}, {192, "0"}, {193, "8"}})).status,
              ScriptResultStatus::Ok);
}

TEST_F(ScriptSettingsTest, ALoggedSettingsChangeReplaysToTheSameSettings)
{
    DocData& doc = app().getDocData();
    doc.x1 = 40;
    doc.y1 = 24;
    doc.glowRadius = 3.5f;
    doc.canvasColor = 0x80402010u;
    // Writes the settings to the script log as a SetDocData line, the text replayed below.
    app().createDocDataUndoState(false, false);
    const std::string log = data().log();
    // The last such entry is the one just made. It is cut at its line end, so that it can be run
    // as a single command.
    const size_t at = log.rfind("SetDocData ");
    ASSERT_NE(at, std::string::npos) << log;
    const std::string logged = log.substr(at, log.find('\n', at) - at);
    const std::string changed = settingsBytes();

    ASSERT_EQ(line("SETDOCDATA").status, ScriptResultStatus::Ok);
    // The defaults must differ from the changed settings, or the replay would pass without
    // restoring anything.
    ASSERT_NE(settingsBytes(), changed);
    ASSERT_EQ(line(logged).status, ScriptResultStatus::Ok);
    EXPECT_EQ(settingsBytes(), changed);
}

// New and opened documents, a file copied over another, the export folder and the
// save flag; a new document needs the started application.
class ScriptFileCommandsTest : public ScriptFixture {
protected:
    void SetUp() override
    {
        setUpWithTools();
        clearScripting();
        canvasOnWholeGrid();
    }
    // A document with a changed layer name: one the save question is asked about.
    static void changeDocument(const std::string& name)
    {
        // The layer name tells the tests which document is loaded: it survives a refused or
        // cancelled command and is gone once another document takes over.
        app().getLayer(0)->mStatic.name = name;
        app().setNeedsSave();
    }
};

TEST_F(ScriptFileCommandsTest, DontSaveClearsOnlyTheUnsavedFlag)
{
    // Marks the document both as unsaved and as due for an autosave; the command may take back
    // only the first.
    app().setNeedsSave();
    ASSERT_EQ(line("DONTSAVE").status, ScriptResultStatus::Ok);
    EXPECT_FALSE(app().needsSave());
    EXPECT_TRUE(app().autosavePending()) << "the autosave is still owed";
}

TEST_F(ScriptFileCommandsTest, ACancelledSaveQuestionKeepsTheDocumentAndStopsTheScript)
{
    testsupport::GUIHookRecorder window;
    // Plays a user who cancels the save question.
    window.setSaveAnswer(false);
    for (const char* text : {"NEWFILE", "OPEN elsewhere.fvd", "ASKTOSAVE"}) {
        SCOPED_TRACE(text);
        changeDocument("Mine");
        // Open has to wait for the answer before it stores its path, or a cancelled line would
        // change the input file.
        data().mInputFile = "kept";
        LogTail tail;
        const ScriptResult result = line(text);
        EXPECT_EQ(result.status, ScriptResultStatus::Canceled);
        EXPECT_EQ(result.message, "");
        EXPECT_EQ(app().getLayer(0)->mStatic.name, "Mine");
        EXPECT_TRUE(app().needsSave());
        EXPECT_EQ(data().mInputFile, "kept");
        // Taking the calls also empties the list, so each round sees just its own question.
        EXPECT_EQ(window.takeCalls(), std::vector<std::string>{"askToSave()"});
        // The three commands return the same empty cancel; only AskToSave writes this line to the
        // log.
        EXPECT_EQ(tail.has("Script canceled by asking to save!"), std::string(text) == "ASKTOSAVE");
    }
    run("ASKTOSAVE\n# never", 0.0f);
    ASSERT_EQ(alerts.texts().size(), 1);
    EXPECT_EQ(alertText(0).rfind("Script Canceled In: ", 0), 0u) << "without the error heading: " << alertText(0);
}

TEST_F(ScriptFileCommandsTest, AskToSaveGoneOnFromLeavesNothingToAskAgain)
{
    testsupport::GUIHookRecorder window;
    changeDocument("Mine");
    ASSERT_EQ(line("ASKTOSAVE").status, ScriptResultStatus::Ok);
    // Going on counts as settled whatever the user chose, so a later command in the script finds
    // no unsaved changes to ask about.
    EXPECT_FALSE(app().needsSave()) << "even when the user discarded the changes";
    EXPECT_EQ(app().getLayer(0)->mStatic.name, "Mine");
}

TEST_F(ScriptFileCommandsTest, NewFileKeepsTheVariablesUnlessItEndsTheScript)
{
    testsupport::GUIHookRecorder window;
    changeDocument("Mine");
    data().mVariables["$KEPT"] = "kept";
    // A line is still to come when the new document is made, so the variables have to last for it.
    runKeepingState("NEWFILE\nSHOWALERT $KEPT");
    EXPECT_EQ(data().mLastErrorStatus, 0) << data().mLastError;
    ASSERT_EQ(alerts.texts().size(), 1);
    EXPECT_TRUE(alerts.texts()[0].contains("kept")) << alerts.texts()[0].toStdString();
    EXPECT_NE(app().getLayer(0)->mStatic.name, "Mine") << "a new document";
    EXPECT_FALSE(app().needsSave());

    // As the script's only line it also ends the script, and the variables go with it.
    runKeepingState("NEWFILE");
    EXPECT_TRUE(data().mVariables.empty());
    const std::vector<std::string> calls = window.takeCalls();
    // The window gets the question both times, although the document had no unsaved changes at the
    // second NewFile.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "askToSave()"), 2);
}

TEST_F(ScriptFileCommandsTest, OpenReadsTheDocumentOrFailsWithItsPath)
{
    const std::string folder = testfiles::inHome("open");
    const std::string document = folder + "/saved art.fvd";
    changeDocument("Saved");
    // Puts the folder in place before the document is saved into it.
    ASSERT_TRUE(testfiles::writeFile(folder + "/keep", ""));
    ASSERT_TRUE(app().save(document).ok());
    // Stands for a picture opened earlier. A successful Open has to replace this path, or a later
    // save would go by the wrong one.
    app().setOpenedFrom(testfiles::inHome("picture.png"));
    changeDocument("Changed");
    // Relative paths start from the script's folder, and the ../ is resolved in the path itself:
    // from open/scripts it leads back to open.
    data().mScriptDirectory = folder + "/scripts";

    const ScriptResult missing = line("OPEN \"../missing file.fvd\"");
    EXPECT_EQ(missing.status, ScriptResultStatus::FileOpenError);
    EXPECT_EQ(missing.message, folder + "/missing file.fvd");
    // The input file is set even though the open fails, while the document in memory stays.
    EXPECT_EQ(data().mInputFile, folder + "/missing file.fvd");
    EXPECT_EQ(app().getLayer(0)->mStatic.name, "Changed");

    const ScriptResult opened = line("Open \"../saved art.fvd\"");
    EXPECT_EQ(opened.status, ScriptResultStatus::Ok);
    EXPECT_EQ(opened.message, document);
    EXPECT_EQ(app().getLayer(0)->mStatic.name, "Saved");
    EXPECT_EQ(app().getOpenedFrom(), document) << "Save writes the document, not the picture opened before";

    // The document read starts afresh, but a script with lines to go keeps its input file.
    changeDocument("Changed");
    // Set again because the document read above has reset the scripting state.
    data().mScriptDirectory = folder + "/scripts";
    // The input file is kept without quotes, unlike the file chosen in a dialog, so the script has
    // to quote the variable to keep the blank in "saved art" inside one argument.
    runKeepingState("OPEN \"../saved art.fvd\"\nSHOWALERT \"$INPUT_FILE\"");
    EXPECT_EQ(data().mLastErrorStatus, 0) << data().mLastError;
    ASSERT_EQ(alerts.texts().size(), 1);
    EXPECT_TRUE(alerts.texts()[0].contains(QString::fromStdString(document))) << alerts.texts()[0].toStdString();
    EXPECT_EQ(app().getLayer(0)->mStatic.name, "Saved");

    const ScriptResult usage = line("OPEN");
    EXPECT_EQ(usage.status, ScriptResultStatus::WrongArgumentCount);
    EXPECT_EQ(usage.message, "Open <filename>");
}

TEST_F(ScriptFileCommandsTest, ReplaceFileCopiesOverTheDestinationOrFailsLeavingIt)
{
    const std::string source = testfiles::inHome("replace/source.txt");
    const std::string destination = testfiles::inHome("replace/destination.txt");
    ASSERT_TRUE(testfiles::writeFile(source, "new bytes"));
    ASSERT_TRUE(testfiles::writeFile(destination, "old"));

    // One path is quoted and the other plain; both forms name a file. The plain ones here count on
    // a test folder whose path has no blanks.
    EXPECT_EQ(line("REPLACEFILE \"" + source + "\" " + destination).status, ScriptResultStatus::Ok);
    EXPECT_EQ(testfiles::readFile(destination), "new bytes");

    // Puts the old text back, so that the failing copy below has something it could damage.
    ASSERT_TRUE(testfiles::writeFile(destination, "old"));
    const ScriptResult missing = line("REPLACEFILE " + source + ".gone " + destination);
    EXPECT_EQ(missing.status, ScriptResultStatus::FileOpenError);
    EXPECT_EQ(missing.message, "Couldn't copy " + source + ".gone over " + destination);
    EXPECT_EQ(testfiles::readFile(destination), "old");

    const std::string folder = testfiles::inHome("replace");
    EXPECT_EQ(line("REPLACEFILE " + source + " " + folder).status, ScriptResultStatus::FileOpenError)
        << "a folder is no file to write";
    // Folders that don't exist aren't created for the copy; the line fails.
    EXPECT_EQ(line("REPLACEFILE " + source + " " + folder + "/no/such/folder/file.txt").status,
              ScriptResultStatus::FileOpenError);
    // The failed copies must leave the source whole too.
    EXPECT_EQ(testfiles::readFile(source), "new bytes");

    const ScriptResult usage = line("REPLACEFILE " + source);
    EXPECT_EQ(usage.status, ScriptResultStatus::WrongArgumentCount);
    EXPECT_EQ(usage.message, "Replace file <source> <destination>");
}

TEST_F(ScriptFileCommandsTest, OpenCacheDirectoryShowsTheExportFolderByItsPath)
{
    // Has to exist before the command runs, so that the folder's URL is caught here and not handed
    // to the desktop.
    testsupport::DesktopCatcher desktop;
    ASSERT_EQ(line("OPENCACHEDIRECTORY").status, ScriptResultStatus::Ok);
    ASSERT_EQ(desktop.opened.size(), 1u);
    // The folder name is joined on without a separator, so the log directory has to end in one.
    EXPECT_EQ(desktop.opened[0], QUrl::fromLocalFile(QString::fromStdString(Loggin::logDirectory() + "export")));
}

} // namespace
