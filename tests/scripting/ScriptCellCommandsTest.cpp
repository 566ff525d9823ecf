// Script commands for the paint colours, direct cell writes, the canvas and the
// answers a script asks for, on an 8 x 8 canvas of one layer with one cel: the colours
// and opacity each line leaves, the bytes of the cells written, direct writes undone
// as one step to the document's bytes before them, and lines refused with nothing
// touched.
#include "ScriptFixture.h"

#include "support/DocumentBytes.h"

#include "color/ColorMath.h"
#include "document/Layer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// SetUp renews the one-cel document and mCel for each test; the static helpers read the cell bytes
// and the foreground colour straight from the application, so they show what a script line has
// just left there.
class ScriptCellCommandsTest : public ScriptFixture {
protected:
    void SetUp() override
    {
        mCel = setUpWithToolsAndOneCel();
    }

    // Bytes r, g, b, a and the texture id of the cell.
    static std::array<int, 5> cell(int x, int y)
    {
        // Cells lie row by row: (4, 5) on the 8 wide canvas is index 4 + 5 * 8 = 44.
        const Favel f = mCel->favels()->cell(x + y * kSide);
        return {f.color[0], f.color[1], f.color[2], f.color[3], f.texID};
    }
    static QMath::Vec4 foreground() { return app().mForegroundColor; }

    // Static so that the static cell() can reach it; it is only good for the test whose SetUp
    // assigned it.
    static inline Cel* mCel = nullptr;
};

TEST_F(ScriptCellCommandsTest, ColorLinesSetTheColoursAndTheBrushOpacityClamped)
{
    struct Case {
        const char* line;
        float r, g, b, opacity;
    };
    // Components are clamped to 0-255 and divided by 255, so 300 gives 1 and -20 gives 0. The
    // optional fourth number is a percentage, 50 giving 0.5 and 250 giving 1; left out, it means
    // full opacity. A quoted triple counts as three arguments, and words that are not numbers read
    // as 0.
    const Case cases[] = {
        {"COLOR 255 128 0", 1.0f, 128 / 255.0f, 0.0f, 1.0f},
        {"SetColor 255 128 0 50", 1.0f, 128 / 255.0f, 0.0f, 0.5f},
        {"COLOR 300 -20 128", 1.0f, 0.0f, 128 / 255.0f, 1.0f},
        {"COLOR \"10 20 30\" 250", 10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1.0f},
        {"COLOR x y z 1e30", 0.0f, 0.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // No case expects 0.3, so a line that left the opacity alone would fail.
        app().mBrushOpacity = 0.3f;
        ASSERT_EQ(line(c.line).status, ScriptResultStatus::Ok);
        EXPECT_FLOAT_EQ(foreground().x, c.r);
        EXPECT_FLOAT_EQ(foreground().y, c.g);
        EXPECT_FLOAT_EQ(foreground().z, c.b);
        EXPECT_FLOAT_EQ(app().mBrushOpacity, c.opacity);
    }
    // The background command has no opacity of its own: its fourth number sets the same brush
    // opacity.
    ASSERT_EQ(line("SETBGCOLOR 0 0 0 50").status, ScriptResultStatus::Ok);
    EXPECT_FLOAT_EQ(app().mBackgroundColor.x, 0.0f);
    EXPECT_FLOAT_EQ(app().mBrushOpacity, 0.5f);
    const ScriptResult usage = line("COLOR 1 2");
    EXPECT_EQ(usage.status, ScriptResultStatus::WrongArgumentCount);
    EXPECT_EQ(usage.message, "Color <R, 0-255> <G> <B>");
    EXPECT_TRUE(records().empty()) << "colours record no undo step";
}

TEST_F(ScriptCellCommandsTest, OnAMaskLayerTheColourIsOneGrey)
{
    withoutRecords([] { app().getLayer(0)->mType = Layer::LayerMask; });
    ASSERT_TRUE(app().usingMonoChannelColors());
    ASSERT_EQ(line("COLOR 255 0 0").status, ScriptResultStatus::Ok);
    // The grey is the plain mean of the three components, without weights: 255 0 0 gives 1/3, and
    // 0 255 255 below gives 2/3.
    EXPECT_FLOAT_EQ(app().mForegroundGrey, 1.0f / 3.0f);
    ASSERT_EQ(line("SETBGCOLOR 0 255 255").status, ScriptResultStatus::Ok);
    EXPECT_FLOAT_EQ(app().mBackgroundGrey, 2.0f / 3.0f);
}

TEST_F(ScriptCellCommandsTest, SampleColorTakesTheCellsColourAndReturnsItQuoted)
{
    // The packed value holds red in its lowest byte and alpha in its highest: FF, 80, 00, CC is
    // 255, 128, 0 and 204, and 204 / 255 is an opacity of 0.8.
    paint(mCel, 3, 4, 0xCC0080FFu);
    ASSERT_EQ(line("SAMPLECOLOR 3 4").status, ScriptResultStatus::Ok);
    EXPECT_FLOAT_EQ(foreground().x, 1.0f);
    EXPECT_FLOAT_EQ(foreground().y, 128 / 255.0f);
    EXPECT_FLOAT_EQ(foreground().z, 0.0f);
    EXPECT_FLOAT_EQ(app().mBrushOpacity, 0.8f);
    // The answer uses the units COLOR reads: components of 0-255 and the opacity in percent.
    EXPECT_EQ(data().mReturnValue, "\"255 128 0 80\"");

    // Column 8 is the first one past the canvas. A coordinate that is not a number is refused
    // here, where COLOR reads such a word as 0.
    for (const char* off : {"SAMPLECOLOR 8 0", "SAMPLECOLOR -1 0", "SAMPLECOLOR x 2", "SAMPLECOLOR 1e30 1e30"}) {
        const ScriptResult result = line(off);
        EXPECT_EQ(result.status, ScriptResultStatus::OtherError) << off;
        EXPECT_EQ(result.message, "Index is off-canvas") << off;
    }
    EXPECT_EQ(line("SAMPLECOLOR 3").message, "SampleColor <x>, <y>");
}

TEST_F(ScriptCellCommandsTest, DirectWritesStoreTheBytesAndMakeOneUndoStep)
{
    const DocumentBytes before = documentBytes();
    // Without the optional arguments the cell is opaque and its texture id is 0.
    ASSERT_EQ(line("SETDIRECT 4 5 255 0 0").status, ScriptResultStatus::Ok);
    EXPECT_EQ(cell(4, 5), (std::array<int, 5>{255, 0, 0, 255, 0}));
    // 50 percent of 255 is 127.5, stored cut down to 127. The write replaces the cell and does not
    // blend with the alpha of 255 already there.
    ASSERT_EQ(line("SETDIRECT 4 5 255 0 0 50 3").status, ScriptResultStatus::Ok);
    EXPECT_EQ(cell(4, 5), (std::array<int, 5>{255, 0, 0, 127, 3}));
    ASSERT_EQ(line("BLENDDIRECT 4 5 0 0 255 50").status, ScriptResultStatus::Ok);
    // The expectation starts from the stored alpha of 127 / 255, not from 0.5, and is cut to bytes
    // in the same way. The texture id of 3 does not survive the blend: it goes back to 0.
    const QMath::Vec4 blended = blendProperly(QMath::Vec4(1, 0, 0, 127 / 255.0f), QMath::Vec4(0, 0, 1, 127 / 255.0f));
    EXPECT_EQ(cell(4, 5), (std::array<int, 5>{int(blended.x * 255), int(blended.y * 255), int(blended.z * 255),
                                              int(blended.w * 255), 0}));
    // The quoted pair is split into x and y, which makes up the five arguments needed.
    ASSERT_EQ(line("SETDIRECT \"1 1\" 9 9 9").status, ScriptResultStatus::Ok);
    EXPECT_EQ(cell(1, 1), (std::array<int, 5>{9, 9, 9, 255, 0}));
    // Off the canvas, or numbers that do not parse: nothing is written.
    const DocumentBytes written = documentBytes();
    // Unlike SAMPLECOLOR, a direct write that misses the canvas still answers Ok, so a script gets
    // no sign that nothing was written.
    for (const char* off : {"SETDIRECT 8 0 1 1 1", "SETDIRECT 0 -1 1 1 1", "BLENDDIRECT x 0 1 1 1",
                            "SETDIRECT 1e30 -1e30 1 1 1 1e30 1e30"})
        EXPECT_EQ(line(off).status, ScriptResultStatus::Ok) << off;
    EXPECT_EQ(firstDifference(written, documentBytes()), "");
    EXPECT_EQ(line("SETDIRECT 1 2 3 4").message, "SetDirect <x> <y> <r> <g> <b> (<a>) (<texID>)");

    // Direct writes gather in one open step until a different command runs, so the record can be
    // counted only after this line. The four writes that reached a cell share it.
    ASSERT_EQ(line("REFRESH").status, ScriptResultStatus::Ok) << "another command closes the step";
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].name, "Set Cells Directly");
    app().undo(false);
    EXPECT_EQ(firstDifference(before, documentBytes()), "");
    app().redo(false);
    EXPECT_EQ(firstDifference(written, documentBytes()), "");
}

TEST_F(ScriptCellCommandsTest, ClearDirectEmptiesTheWholeCelAsAStepOfItsOwn)
{
    paint(mCel, 0, 0, 0xFF102030u);
    paint(mCel, 7, 7, 0x80FFFFFFu);
    ASSERT_EQ(line("SETDIRECT 2 2 1 2 3").status, ScriptResultStatus::Ok);
    // Taken after the write, so a single undo must bring back the cell at (2, 2) along with the
    // two painted ones.
    const DocumentBytes before = documentBytes();
    // Any other command would do here: it closes the step of SETDIRECT before the clearing opens
    // another.
    ASSERT_EQ(line("COLOR 1 2 3").status, ScriptResultStatus::Ok);
    ASSERT_EQ(line("CLEARDIRECT").status, ScriptResultStatus::Ok);
    // Alpha 0 is what counts as empty here; the byte comparison after redo covers the rest of the
    // cel.
    for (const auto& at : {std::array<int, 2>{0, 0}, {7, 7}, {2, 2}})
        EXPECT_EQ(cell(at[0], at[1])[3], 0);
    const DocumentBytes cleared = documentBytes();
    ASSERT_EQ(records().size(), 2u) << "the write before COLOR, then the clearing";
    app().undo(false);
    EXPECT_EQ(firstDifference(before, documentBytes()), "");
    app().redo(false);
    EXPECT_EQ(firstDifference(cleared, documentBytes()), "");
}

TEST_F(ScriptCellCommandsTest, WithoutCellsTheCellCommandsRefuseAndTouchNothing)
{
    // The removal must leave no undo record of its own, because the test ends by expecting none at
    // all.
    withoutRecords([] {
        app().removeCel(0);
        app().setCel(0, 0);
    });
    ASSERT_EQ(app().getCurrentCel(), nullptr);
    const DocumentBytes before = documentBytes();
    // Each line has the arguments it needs, so the refusal can only come from the missing cel and
    // not from a usage check.
    for (const char* refused : {"SAMPLECOLOR 1 1", "SETDIRECT 1 1 1 1 1", "BLENDDIRECT 1 1 1 1 1", "CLEARDIRECT"}) {
        const ScriptResult result = line(refused);
        EXPECT_EQ(result.status, ScriptResultStatus::OtherError) << refused;
        EXPECT_EQ(result.message, "The current cel has no cells") << refused;
    }
    EXPECT_EQ(firstDifference(before, documentBytes()), "");
    EXPECT_TRUE(records().empty());
}

TEST_F(ScriptCellCommandsTest, CanvasSizeIsClampedToTheGridAndUndoneAsADocumentSetting)
{
    const DocumentBytes before = documentBytes();
    // The smallest side is 2 and the largest is the grid's own kSide: 1 becomes 2, and 99999
    // becomes 8.
    ASSERT_EQ(line("CANVASSIZE 1 1").status, ScriptResultStatus::Ok);
    EXPECT_EQ(app().getDocData().canvasWidth(), 2);
    EXPECT_EQ(app().getDocData().canvasHeight(), 2);
    ASSERT_EQ(line("CANVASSIZE 99999 99999").status, ScriptResultStatus::Ok);
    EXPECT_EQ(app().getDocData().canvasWidth(), kSide);
    EXPECT_EQ(app().getDocData().canvasHeight(), kSide);
    // Only the status is checked for values out of range or not a number; whatever size results,
    // the undo steps below must lead back from it.
    ASSERT_EQ(line("CANVASSIZE 1e30 nan").status, ScriptResultStatus::Ok);
    EXPECT_EQ(line("CANVASSIZE 4").message, "CanvasSize <size> <size>");
    // One undo for each of the three accepted lines; the one with a missing argument adds no step.
    for (int i = 0; i < 3; ++i)
        app().undo(false);
    EXPECT_EQ(firstDifference(before, documentBytes()), "");
}

TEST_F(ScriptCellCommandsTest, CdAppendsRelativeFoldersAndTakesAbsoluteOnes)
{
    data().mScriptDirectory = "/a/b";
    ASSERT_EQ(line("CD c").status, ScriptResultStatus::Ok);
    // Command names match in either case. The quotes keep "d e" together as one folder name, where
    // SETDIRECT splits its quoted pair; the unquoted "a b" below counts as two arguments and is
    // refused.
    ASSERT_EQ(line("cd \"d e\"").status, ScriptResultStatus::Ok);
    EXPECT_EQ(data().mScriptDirectory, "/a/b/c/d e");
    ASSERT_EQ(line("CD /x").status, ScriptResultStatus::Ok);
    EXPECT_EQ(data().mScriptDirectory, "/x");
    const ScriptResult usage = line("CD a b");
    EXPECT_EQ(usage.status, ScriptResultStatus::WrongArgumentCount);
    EXPECT_EQ(usage.message, "cd \"<directory>\"");
}

TEST_F(ScriptCellCommandsTest, TheNumberDialogReturnsTheAnswerOrTheUntouchedDefault)
{
    {
        // The answerer has to exist before the line runs, because the dialog is modal and line()
        // returns only once it is answered. Each block has its own, so the number set here cannot
        // reach the next dialog.
        testsupport::ModalAnswerer answer(QMessageBox::Ok);
        answer.setNumber(7.25);
        ASSERT_EQ(line("SHOWNUMBERDIALOG \"How <b>many</b>?\" 5 0 10").status, ScriptResultStatus::Ok);
        EXPECT_EQ(data().mReturnValue, "7.25");
        ASSERT_EQ(answer.texts().size(), 1);
        // The script's text is escaped before it is shown, so its tags appear as characters and do
        // not format the dialog.
        EXPECT_TRUE(answer.texts()[0].contains("How &lt;b&gt;many&lt;/b&gt;?")) << "shown as written";
    }
    {
        testsupport::ModalAnswerer answer(QMessageBox::Ok);
        ASSERT_EQ(line("ASKFORNUMBER \"How many?\" 5 0 10").status, ScriptResultStatus::Ok);
        // No number was set, so accepting the dialog returns the default, written as "5" without
        // padding to the two decimals.
        EXPECT_EQ(data().mReturnValue, "5");
    }
    {
        testsupport::ModalAnswerer answer(QMessageBox::Ok);
        // Infinite limits, a minimum that is not below the maximum and an absurd number of
        // decimals must still end in an answered dialog; the value returned is left open.
        EXPECT_EQ(line("ASKFORNUMBER \"Any\" 1e999 -1e999 nan 1e9").status, ScriptResultStatus::Ok);
    }
    EXPECT_EQ(line("ShowNumberDialog \"x\" 1 2").message,
              "SHOWNUMBERDIALOG\"text\" <defaultValue> <minValu> <maxValue> [decimals=2]");
}

TEST_F(ScriptCellCommandsTest, GetColumnWidthGivesTheClassicModesWidth)
{
    // The drawer is chosen first so that the width does not depend on whichever one was current.
    app().setCurrentDrawer(0);
    ASSERT_EQ(line("GETCOLUMNWIDTH").status, ScriptResultStatus::Ok);
    EXPECT_EQ(data().mReturnValue, "1.154701");
}

} // namespace
