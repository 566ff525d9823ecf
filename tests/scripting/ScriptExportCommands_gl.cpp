// Script commands that import pictures and export, render and compare them, after the
// program's own start-up: each export is written before the command returns, its zoom
// and render offset are the line's, the script's input file is not overwritten unasked,
// and renders become a bottom layer or animation frames.
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "io/ImageFiles.h"
#include "io/ImageProcessing.h"
#include "support/GridSize.h"
#include "support/LogTail.h"
#include "support/ModalAnswerer.h"
#include "support/StartedApp.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Runs script commands against a started application and judges them by what they leave behind:
// the returned ScriptResult, the pictures read back from the temporary home, and the state in
// mExport and mScripting. SetUp paints eight differently coloured cells, so that a wrong size,
// shift or scale shows up in a comparison. Most checks send single commands through line(), which
// hands back the command's own result, while runScript() goes through the queue and shows only the
// effects. Script state is cleared on both sides of a test, because the input file, the overwrite
// permission and the rendered frames live there between commands.
class ScriptExportTest : public testsupport::StartedApp {
protected:
    void SetUp() override
    {
        StartedApp::SetUp();
        app().newFile();
        testsupport::setCanvas(0, 0, 4, 2);
        exactPixelRender(1);
        app().getDocData().vectorMode = 1;
        const FavelCells cells = app().getCurrentCel()->favels();
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so nothing
        // writes through null cells.
        ASSERT_TRUE(cells);
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 4; ++column) {
                // Every cell gets its own colour: column 3 of row 1 has 60 * 3 = 180 in the lowest
                // byte and 120 in the next, which is 0xFF0078B4. Column and row both matter, so a
                // shift in either direction changes the picture.
                const uint32_t rgba = 0xFF000000u | uint32_t(60 * column) | uint32_t(120 * row) << 8;
                // Rows lie FAVEL_WIDTH cells apart in the buffer, not the canvas width of 4, so
                // the first cell of row 1 is at index FAVEL_WIDTH.
                std::memcpy(cells[column + row * FavelApp::FAVEL_WIDTH].color, &rgba, 4);
            }
        app().clearUndo();
        scripting().mLines.clear();
        scripting().reset();
    }
    void TearDown() override
    {
        scripting().mLines.clear();
        scripting().reset();
        app().cancelExport();
        app().newFile();
    }

    static ScriptingData& scripting() { return app().mScripting; }
    static ScriptResult line(const std::string& text) { return app().doAction(ScriptLine(text)); }
    // Runs the text as a script at delay 0 to its end.
    static void runScript(const std::string& text)
    {
        app().runScript(text, 0.0f, {});
        // The count of ticks is bounded so that a script which never empties its queue fails the
        // check below instead of hanging the run.
        for (int i = 0; i < 100 && !scripting().mLines.empty(); ++i)
            app().updateScripting(1.0f);
        EXPECT_TRUE(scripting().mLines.empty());
    }
    static std::string file(const char* name) { return QDir(testsupport::tempHome()).filePath(name).toStdString(); }
    // A picture that cannot be loaded is a null QImage of width 0, so the size checks also fail
    // when no file was written.
    static QImage picture(const std::string& path) { return QImage(QString::fromStdString(path)); }
    static QByteArray bytes(const std::string& path)
    {
        QFile in(QString::fromStdString(path));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    // Answers OK for the length of a test and keeps the questions, so texts().size() is a running
    // count. A question taken by an answerer in an inner block is not counted here.
    testsupport::ModalAnswerer mAnswerer{QMessageBox::Ok};
};

TEST_F(ScriptExportTest, ExportIsWrittenAtTheLinesClampedZoomBeforeTheCommandReturns)
{
    struct Case {
        const char* zoom;
        float used;
    };
    // One cell exported, so that the largest zoom stays one tile.
    const QMath::Vec4 canvas = app().getCanvasArea();
    // The frame is one cell wide and high, with y running downwards to smaller values. The
    // picture's width in pixels is therefore the zoom itself, cut to a whole number: 2.5 gives 2.
    app().getDocData().focusFrame = DocData::FocusFrame{canvas.x, canvas.x + 1.0f, canvas.y, canvas.y - 1.0f};
    for (const Case& c : {Case{"3", 3.0f}, Case{"5000", 1024.0f}, Case{"2.5", 2.5f}}) {
        SCOPED_TRACE(c.zoom);
        const std::string out = file("still.png");
        // The cases share one file name, so the old picture is removed first and the one measured
        // below can only come from this command.
        QFile::remove(QString::fromStdString(out));
        EXPECT_EQ(line("EXPORTIMAGE " + out + " " + c.zoom).status, ScriptResultStatus::Ok);
        EXPECT_EQ(app().mExport.settings.zoom, c.used);
        EXPECT_EQ(app().mExport.settings.aaFactor, 2);
        EXPECT_EQ(picture(out).width(), int(c.used)) << "written before the next line";
    }
    // Zoom 0 becomes the smallest zoom, which has no pixel to write.
    EXPECT_EQ(line("EXPORT " + file("tiny.png") + " 0").status, ScriptResultStatus::OtherError);
    // The clamped zoom stays in the settings even though the export failed. One cell at 0.01 is a
    // hundredth of a pixel wide, which leaves an empty picture.
    EXPECT_FLOAT_EQ(app().mExport.settings.zoom, 0.01f);
    EXPECT_EQ(line("EXPORTIMAGE " + file("plain.png") + " 2 noaa").status, ScriptResultStatus::Ok);
    EXPECT_EQ(app().mExport.settings.aaFactor, 1);
}

TEST_F(ScriptExportTest, PixelModeExportsAtTheDocumentsOwnResolution)
{
    app().getDocData().pixelsPerCell = 3;
    // With vectorMode 0 the line's zoom of 5 is ignored and pixelsPerCell decides: 4 columns * 3 =
    // 12 pixels. With vectorMode 1 the zoom counts: 4 * 5 = 20.
    for (const auto& [vectorMode, width] : {std::pair{0, 4 * 3}, std::pair{1, 4 * 5}}) {
        SCOPED_TRACE(vectorMode);
        app().getDocData().vectorMode = uint8_t(vectorMode);
        const std::string out = file(vectorMode ? "vector.png" : "pixel.png");
        EXPECT_EQ(line("EXPORTIMAGE " + out + " 5").status, ScriptResultStatus::Ok);
        EXPECT_EQ(picture(out).width(), width);
    }
}

TEST_F(ScriptExportTest, AnSVGNameGoesToTheVectorExportInAnyCase)
{
    const std::string out = file("drawing.SVG");
    EXPECT_EQ(line("EXPORTIMAGE " + out + " 2").status, ScriptResultStatus::Ok);
    const QByteArray written = bytes(out);
    EXPECT_TRUE(written.contains("<svg")) << "written by the vector export";
    // These four bytes open every PNG file. The hex escape ends before the P, which is no hex
    // digit.
    EXPECT_FALSE(written.startsWith("\x89PNG")) << "not by the raster export";
}

TEST_F(ScriptExportTest, AFailedWriteIsAFailedLineAndTooFewArgumentsAreSaid)
{
    EXPECT_EQ(line("EXPORTIMAGE " + file("no folder/x.png") + " 2").status, ScriptResultStatus::OtherError);
    // Each line is one argument short of the least its command takes. The import needs its scale
    // even for OneToOne, which makes no use of it.
    const std::pair<const char*, const char*> usages[] = {
        {"EXPORTIMAGE a.png", "ExportImage <filename> <zoom> [noAA]"},
        {"IMPORTIMAGE a.png Scaled", "ImportImage <filenameInQuotes> <mode:  OneToOne, Scaled, Sampled> <Scale, "
                                     "needed but unused w/OneToOne>"},
        {"RENDERTOCANVASBACKGROUND", "RenderToCanvasBackground <zoom> [noAA]"},
        {"RENDERANIMATIONFRAME", "RenderAnimationFrame <zoom> [noAA]"},
        {"SAVEANIMATION", "SaveAnimation <filename--PNG or GIF> [<frame rate for GIF or row count for spritesheet>]"},
        {"COMPAREIMAGES a.png", "CompareImages <filename> <filename>"},
    };
    for (const auto& [text, usage] : usages) {
        const ScriptResult result = line(text);
        EXPECT_EQ(result.status, ScriptResultStatus::WrongArgumentCount) << text;
        EXPECT_EQ(result.message, usage);
    }
}

TEST_F(ScriptExportTest, TheInputFileIsOverwrittenOnlyWhenTheUserOrTheScriptAllowsIt)
{
    const std::string input = file("input.png");
    ASSERT_EQ(line("EXPORTIMAGE " + input + " 1").status, ScriptResultStatus::Ok);
    // Importing is what makes a path the script's input file, so the picture has to be exported
    // first and then read back in.
    ASSERT_EQ(line("IMPORTIMAGE " + input + " OneToOne 1").status, ScriptResultStatus::Ok);
    ASSERT_EQ(scripting().mInputFile, input);
    const QByteArray before = bytes(input);
    {
        // This answerer takes over from the fixture's only until the block ends; later questions
        // go to mAnswerer again.
        testsupport::ModalAnswerer cancel(QMessageBox::Cancel);
        EXPECT_EQ(line("EXPORTIMAGE " + input + " 3").status, ScriptResultStatus::Canceled);
        ASSERT_EQ(cancel.texts().size(), 1);
        EXPECT_TRUE(cancel.texts()[0].contains("Replace input file " + QString::fromStdString(input)));
    }
    EXPECT_EQ(bytes(input), before);
    EXPECT_EQ(line("EXPORTIMAGE " + input + " 3").status, ScriptResultStatus::Ok);
    EXPECT_EQ(mAnswerer.texts().size(), 1) << "OK overwrites";
    const QByteArray overwritten = bytes(input);
    EXPECT_NE(overwritten, before);
    // The script imports the picture itself, so the input file is set whatever state the start of
    // a script leaves behind. Zoom 2 differs from the 3 used before, so a real overwrite must
    // change the bytes.
    runScript("ImportImage " + input + " OneToOne 1\nSetOverwrite\nExportImage " + input + " 2");
    EXPECT_EQ(mAnswerer.texts().size(), 1) << "no question after SetOverwrite";
    EXPECT_NE(bytes(input), overwritten);
    scripting().reset();
    EXPECT_EQ(line("EXPORTIMAGE " + input + " 1").status, ScriptResultStatus::Ok);
    EXPECT_EQ(mAnswerer.texts().size(), 1) << "no input file, no question";
}

TEST_F(ScriptExportTest, TheRenderOffsetHoldsForItsOwnExportOnly)
{
    const std::string plain = file("plain.png"), shifted = file("shifted.png"), four = file("four.png");
    ASSERT_EQ(line("EXPORTIMAGE " + plain + " 4").status, ScriptResultStatus::Ok);
    // The x only fills the place of noAA, so that 2 and 3 land in the fourth and fifth places,
    // which hold the offset. In the shorter line further down, the 2 falls into the noAA place and
    // shifts nothing.
    ASSERT_EQ(line("EXPORTIMAGE " + shifted + " 4 x 2 3").status, ScriptResultStatus::Ok);
    EXPECT_GT(Util::compareImages(plain, shifted), 0.0f);
    // The offset lives in the shared export state, so it must be back at zero when the command
    // returns, or the next export would be shifted too.
    EXPECT_EQ(app().mExport.pixelOffsetX, 0.0f);
    EXPECT_EQ(app().mExport.pixelOffsetY, 0.0f);
    ASSERT_EQ(line("EXPORTIMAGE " + four + " 4 2").status, ScriptResultStatus::Ok);
    EXPECT_EQ(Util::compareImages(plain, four), 0.0f) << "four arguments give no offset";
    // A later export from the menus comes out unshifted.
    ASSERT_EQ(line("EXPORTIMAGE " + shifted + " 4 x 2 3").status, ScriptResultStatus::Ok);
    const std::string menu = file("menu.png");
    ExportSettings settings;
    settings.path = menu;
    settings.zoom = 4.0f;
    ASSERT_TRUE(app().exportImage(settings));
    // Outside a script, exportImage only starts the work. The loop drives it to the end, waiting
    // for the writer whenever exportNextPiece reports that more is to come, and only then is the
    // file ready to compare.
    while (app().exportNextPiece())
        app().mExport.waitForWriter();
    EXPECT_EQ(Util::compareImages(plain, menu), 0.0f);
}

TEST_F(ScriptExportTest, ImportModeWordsAreReadWithoutCaseAndQuotedOnesAreOneToOne)
{
    const std::string image = file("source.png");
    ASSERT_EQ(line("EXPORTIMAGE " + image + " 2").status, ScriptResultStatus::Ok);
    // An empty second text stands for a one-to-one import, which logs neither mode. The quoted
    // word keeps its quotes and so matches no mode, and an unknown word falls back the same way
    // without an error.
    const std::pair<const char*, const char*> cases[] = {
        {"sampled", "(sampled)"},   {"SCALED", "(scaled to"}, {"OneToOne", ""},
        {"\"Sampled\"", ""},       {"Bogus", ""},
    };
    for (const auto& [word, logged] : cases) {
        SCOPED_TRACE(word);
        // A new tail for each case sees only what is logged from here on, so a mode logged by an
        // earlier case cannot satisfy this one.
        const LogTail tail;
        ASSERT_EQ(line("IMPORTIMAGE " + image + " " + word + " 1").status, ScriptResultStatus::Ok);
        // This line proves that the import was logged at all; without it the check for absent mode
        // words could pass on an empty log.
        ASSERT_TRUE(tail.has("importing to size:"));
        if (*logged)
            EXPECT_TRUE(tail.has(logged)) << tail.text();
        else
            EXPECT_FALSE(tail.has("(sampled)") || tail.has("(scaled to")) << tail.text();
    }
    const ScriptResult missing = line("IMPORTIMAGE " + file("none.png") + " Scaled 1");
    EXPECT_EQ(missing.status, ScriptResultStatus::FileOpenError);
    EXPECT_EQ(missing.message, file("none.png"));
}

TEST_F(ScriptExportTest, CompareImagesStoresTheMeasureAsText)
{
    const std::string image = file("a.png");
    ASSERT_EQ(line("EXPORTIMAGE " + image + " 2").status, ScriptResultStatus::Ok);
    const LogTail tail;
    EXPECT_EQ(line("COMPAREIMAGES " + image + " \"" + image + "\"").status, ScriptResultStatus::Ok);
    EXPECT_EQ(scripting().mReturnValue, "0");
    // The log repeats the names as written, quotes included, and gives the measure with two
    // decimals, while the return value is the bare "0".
    EXPECT_TRUE(tail.has("Scripting Image diff:  " + image + " and \"" + image + "\":  0.00"));
    // A picture that cannot be read does not fail the line: the status stays Ok, and a script
    // learns of it only from the -1.
    EXPECT_EQ(line("COMPAREIMAGES " + image + " " + file("missing.png")).status, ScriptResultStatus::Ok);
    EXPECT_EQ(scripting().mReturnValue, "-1");
}

TEST_F(ScriptExportTest, ARenderToTheBackgroundIsMadeAtAWholeZoomAndScaledAsOneStep)
{
    // The zoom is split into a whole part to render at and a factor to scale the result by: 2.5 is
    // 2 * 1.25. Below 1 the whole part stays 1, so 0.5 is 1 * 0.5.
    struct Case {
        const char* zoom;
        int whole;
        float scale;
    };
    testsupport::setCanvas(0, 0, 8, 8);
    for (const Case& c : {Case{"0.5", 1, 0.5f}, Case{"2.5", 2, 1.25f}}) {
        SCOPED_TRACE(c.zoom);
        // A frame rendered at the whole zoom serves as the measure: its size is what the
        // background render has before scaling. Only width and height are used, so the different
        // anti-aliasing does not matter.
        ASSERT_EQ(line("RENDERANIMATIONFRAME " + std::to_string(c.whole)).status, ScriptResultStatus::Ok);
        const ImageData whole = scripting().mRenderedImages.back();
        const int layers = app().getLayerCount();
        ASSERT_EQ(line(std::string("RENDERTOCANVASBACKGROUND ") + c.zoom + " noaa").status, ScriptResultStatus::Ok);
        EXPECT_EQ(app().mExport.settings.zoom, float(c.whole));
        EXPECT_EQ(app().mExport.settings.aaFactor, 1);
        EXPECT_EQ(app().getLayerCount(), layers + 1);
        EXPECT_EQ(app().getUndoName(), "Load Image Cel");
        EXPECT_EQ(app().mExport.pixelOffsetX, 0.0f);
        // The pictures of the layers, the new one's among them.
        std::vector<QSize> pictures;
        // All layers are searched, so the check does not depend on where the new layer was
        // inserted. Empty cel slots and cels without pixels are passed over.
        for (int n = 0; n < app().getLayerCount(); ++n)
            for (Cel* cel : app().getLayer(n)->mCels)
                if (cel && cel->image() && cel->image()->hasPixels())
                    pictures.emplace_back(cel->image()->width, cel->image()->height);
        // The scaled size is cut to whole pixels; a frame 16 pixels wide at scale 1.25 becomes 20.
        const QSize scaled(int(whole.width * c.scale), int(whole.height * c.scale));
        EXPECT_NE(std::find(pictures.begin(), pictures.end(), scaled), pictures.end());
    }
}

TEST_F(ScriptExportTest, RenderedFramesAreSavedAsASpriteSheetOfAtMostOneRowAFrame)
{
    const std::string sheet = file("sheet.png");
    runScript("RenderAnimationFrame 2\nRenderAnimationFrame 2\nRenderAnimationFrame 2\nSaveAnimation \"" + sheet +
              "\" 10");
    // One more frame is rendered just to learn the size of a single frame. The frames are cleared
    // after that, so that the next sheet holds exactly two.
    ASSERT_EQ(line("RENDERANIMATIONFRAME 2").status, ScriptResultStatus::Ok);
    const QSize frame(scripting().mRenderedImages.back().width, scripting().mRenderedImages.back().height);
    // The script asked for 10 rows, but three frames fill at most three, so the sheet is one frame
    // wide and three high.
    EXPECT_EQ(picture(sheet).size(), QSize(frame.width(), frame.height() * 3)) << "three rows of one frame";
    ASSERT_EQ(line("CLEARANIMATIONFRAMES").status, ScriptResultStatus::Ok);
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(line("RENDERANIMATIONFRAME 2").status, ScriptResultStatus::Ok);
    EXPECT_EQ(scripting().mRenderedImages.size(), 2u);
    EXPECT_EQ(line("SAVEANIMATION " + sheet).status, ScriptResultStatus::Ok);
    EXPECT_EQ(picture(sheet).size(), QSize(frame.width() * 2, frame.height())) << "one row by default";
    // A name ending in gif, in any case, goes to the animated GIF writer, not the sheet's.
    const ScriptResult gif = line("SAVEANIMATION " + file("moving.GIF") + " 100");
    // Either outcome is accepted from the GIF writer; a failure only has to carry that writer's
    // own message, which shows that the name led there.
    if (gif.failed())
        EXPECT_EQ(gif.message, "Error saving animated GIF!");
    EXPECT_EQ(line("CLEARANIMATIONFRAMES").status, ScriptResultStatus::Ok);
    const ScriptResult none = line("SAVEANIMATION " + sheet);
    EXPECT_EQ(none.status, ScriptResultStatus::OtherError);
    EXPECT_EQ(none.message, "No frames to save");
}

TEST_F(ScriptExportTest, AFrameThatCannotBeRenderedIsNotAppended)
{
    // A zoom below one pixel a cell renders nothing.
    EXPECT_EQ(line("RENDERANIMATIONFRAME 0.01").status, ScriptResultStatus::FileOpenError);
    // SaveAnimation lays out what this list holds, so a failed render must not leave an entry in
    // it.
    EXPECT_TRUE(scripting().mRenderedImages.empty());
}

} // namespace
