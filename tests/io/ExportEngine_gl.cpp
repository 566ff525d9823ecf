// The export engine on the application's document: the export area and size, the
// render jobs of each export type, tiled renders assembled into the written image, and
// exports that are refused or cancelled.
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "render/GLCaps.h"
#include "support/GridSize.h"
#include "support/ModalAnswerer.h"
#include "support/StartedApp.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Each cell a colour of its own.
uint32_t cellColour(int column, int row) { return 0xFF000000u | uint32_t(40 + 30 * column) | uint32_t(20 + 40 * row) << 8 | 0x500000u; }

// Runs real exports on a canvas of 6 by 4 coloured cells with the crop set to 6 by 3 units, so a
// zoom of 25 gives 150 by 75 pixels and a zoom of 10 gives 60 by 30. Tests lower the renderbuffer
// limit to force several tiles, start an export with exportImage and then step it with
// exportNextPiece.
class ExportEngineTest : public testsupport::StartedApp {
protected:
    void SetUp() override
    {
        StartedApp::SetUp();
        app().newFile();
        testsupport::setCanvas(0, 0, 6, 4);
        exactPixelRender(1);
        // Unsnapped unless a test asks for the pixel grid: the snap follows the view's zoom.
        app().getDocData().vectorMode = 1;
        const FavelCells cells = app().getCurrentCel()->favels();
        ASSERT_TRUE(cells);
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 6; ++column) {
                const uint32_t rgba = cellColour(column, row);
                // The colours differ from cell to cell, so a tile put in the wrong place changes
                // the picture.
                std::memcpy(cells[column + row * FavelApp::FAVEL_WIDTH].color, &rgba, 4);
            }
        // Read before a test lowers the limit, so that TearDown can put it back.
        mLimit = GLCaps::maxRenderbufferSize();
        // An export area of 6 x 3 units in the canvas's top-left corner.
        const QMath::Vec4 canvas = app().getCanvasArea();
        // The ends are left, right, top, bottom. Canvas y falls towards the bottom, so the lower
        // edge is the top minus 3.
        app().getDocData().focusFrame = DocData::FocusFrame{canvas.x, canvas.x + 6.0f, canvas.y, canvas.y - 3.0f};
    }
    void TearDown() override
    {
        GLCaps::setMaxRenderbufferSize(mLimit);
        // A test may end with an export half done; it must not go on in the next test, and it is
        // dropped before its document is replaced.
        app().cancelExport();
        app().newFile();
    }

    static std::string file(const char* name) { return (QDir(testsupport::tempHome()).filePath(name)).toStdString(); }

    static ExportSettings png(const std::string& path, float zoom)
    {
        ExportSettings settings;
        settings.path = path;
        settings.zoom = zoom;
        // One sample a pixel, so that the sizes of tiles and images follow from the zoom alone.
        settings.aaFactor = 1;
        return settings;
    }

    // Steps the export to its end, as the scripts and the quick export do.
    static int runToTheEnd()
    {
        int steps = 0;
        // The call that renders the last tile still returns true and the one after it false, so
        // the count is the number of pieces rendered.
        while (app().exportNextPiece()) {
            // Waits for the writer after every piece, so the file is finished and the result flag
            // settled when the loop ends.
            app().mExport.waitForWriter();
            ++steps;
        }
        return steps;
    }

    static std::vector<std::string> queuedNames()
    {
        std::vector<std::string> names;
        // The queue shows what will be rendered and in which order, so it is read right after the
        // export is started, before any piece runs.
        for (const RenderData& job : app().mExport.queue)
            names.push_back(job.name);
        return names;
    }

    // Used if SetUp stops at its assertion before the real limit is read, because TearDown runs
    // even then.
    int mLimit = 4096;
    testsupport::ModalAnswerer mAnswerer{QMessageBox::Ok};
};

// The export area and its size

TEST_F(ExportEngineTest, TheCropModesFitTheFixedRatioInsideAroundOrByStretching)
{
    // The frame is 200 by 100 units against a fixed ratio of 1:1. Mode 1 takes the centred square
    // inside, from x = 10 + (200 - 100) / 2 = 60; mode 2 takes the square around, from y = 50 + 50
    // = 100; mode 3 keeps the frame and halves the horizontal scale.
    DocData& doc = app().getDocData();
    doc.exportWidth = 100.0f;
    doc.exportHeight = 100.0f;
    struct Case {
        int mode;
        QMath::Vec4 area;
        float factor;
    } cases[] = {
        {0, {10, 50, 200, 100}, 1.0f},
        {1, {60, 50, 100, 100}, 1.0f},
        {2, {10, 100, 200, 200}, 1.0f},
        {3, {10, 50, 200, 100}, 0.5f},
    };
    for (const Case& c : cases) {
        doc.exportCropMode = uint8_t(c.mode);
        for (const bool bottomFirst : {false, true}) {
            // The same frame with top and bottom exchanged must give the same area, whose y is the
            // upper edge.
            doc.focusFrame = bottomFirst ? DocData::FocusFrame{10, 210, -50, 50} : DocData::FocusFrame{10, 210, 50, -50};
            const QMath::Vec4 a = app().getCroppedExportArea();
            EXPECT_FLOAT_EQ(a.x, c.area.x) << c.mode;
            EXPECT_FLOAT_EQ(a.y, c.area.y) << c.mode;
            EXPECT_FLOAT_EQ(a.z, c.area.z) << c.mode;
            EXPECT_FLOAT_EQ(a.w, c.area.w) << c.mode;
            EXPECT_FLOAT_EQ(app().getExportScaleFactorX(), c.factor) << c.mode;
        }
    }
    doc.focusFrame = DocData::FocusFrame();
    const QMath::Vec4 canvas = app().getCanvasArea(), area = app().getCroppedExportArea();
    EXPECT_EQ(std::vector<float>({area.x, area.y, area.z, area.w}),
              std::vector<float>({canvas.x, canvas.y, canvas.z, canvas.w}))
        << "no crop: the whole canvas";
}

TEST_F(ExportEngineTest, ThePixelSizeTruncatesAndTakesTheMultiplierOnlyInPixelMode)
{
    DocData& doc = app().getDocData();
    doc.exportCropMode = 0;
    // 10.2 units at 4 pixels are 40.8, cut to 40. The multiplier comes after the cut: 3 times 40
    // is 120, where 3 times 40.8 would have given 122.
    doc.focusFrame = DocData::FocusFrame{0.0f, 10.2f, 5.0f, 0.0f};
    doc.pixelsPerCell = 4;
    doc.pixelScale = 3;
    doc.vectorMode = 0;
    EXPECT_EQ(app().getExportPixelSize(false, false), QMath::IVec2(40, 20));
    EXPECT_EQ(app().getExportPixelSize(true, false), QMath::IVec2(120, 60));
    doc.vectorMode = 1;
    EXPECT_EQ(app().getExportPixelSize(true, false), QMath::IVec2(40, 20));
    // No pixels to a cell gives a size of zero in both directions.
    doc.pixelsPerCell = 0;
    EXPECT_EQ(app().getExportPixelSize(true, false), QMath::IVec2(0, 0));
}

TEST_F(ExportEngineTest, FrameCountsFollowTweensAndLooping)
{
    DocData& doc = app().getDocData();
    app().setNumAnimationFrames(10);
    doc.tweening = 1;
    // One tween between neighbours gives 10 + 9 = 19 frames. Looping mode 1 adds a tween after the
    // last frame for 20, and mode 2 has one frame fewer than no looping.
    const std::pair<int, int> cases[] = {{0, 19}, {1, 20}, {2, 18}};
    for (const auto& [loop, count] : cases) {
        doc.propertyLooping = uint8_t(loop);
        EXPECT_EQ(app().getTotalExportedFrameCount(), count) << loop;
    }
    // Looping is still at mode 2 here, for which twice the count less one would be 0; a single
    // frame must count as 1.
    app().setNumAnimationFrames(1);
    EXPECT_EQ(app().getTotalExportedFrameCount(), 1);
}

TEST_F(ExportEngineTest, ProgressIsTheSavingMarkerWhileNothingRenders)
{
    // Values up to 1 are a share of the tiles, so 2 cannot be mistaken for progress.
    EXPECT_FLOAT_EQ(app().getExportProgress(), 2.0f);
    GLCaps::setMaxRenderbufferSize(128);
    ASSERT_TRUE(app().exportImage(png(file("progress.png"), 25.0f)));
    // Tiles of 47 pixels cover 150 by 75 in 4 columns and 2 rows. The tile about to be rendered is
    // already counted, hence 1/8 before the first step.
    EXPECT_FLOAT_EQ(app().getExportProgress(), 1.0f / 8.0f);
    EXPECT_TRUE(app().exportNextPiece());
    EXPECT_FLOAT_EQ(app().getExportProgress(), 2.0f / 8.0f);
    app().cancelExport();
    EXPECT_FLOAT_EQ(app().getExportProgress(), 2.0f);
}

// Tiles

// In vector mode and in pixel mode, whose pixels are snapped to the document's pixel grid.
TEST_F(ExportEngineTest, TiledExportEqualsOneUntiledRender)
{
    // Vector flag and expected tile side: 47 gives 4 by 2 tiles, and 25 gives 6 by 3.
    const std::pair<int, int> modes[] = {{1, 47}, {0, 25}};
    for (const auto& [vector, tile] : modes) {
        SCOPED_TRACE(vector ? "vector mode" : "pixel mode");
        app().getDocData().vectorMode = uint8_t(vector);
        GLCaps::setMaxRenderbufferSize(128);
        const std::string path = file("tiled.png");
        ASSERT_TRUE(app().exportImage(png(path, 25.0f)));
        EXPECT_EQ(app().mExport.tileWidth, tile) << "at most the largest square the renderer takes under 128";
        const int tiles = app().mExport.tilesX * app().mExport.tilesY;
        // Divides rounding up, since a partly filled tile at the right or bottom edge needs a
        // render too.
        EXPECT_EQ(tiles, ((150 + tile - 1) / tile) * ((75 + tile - 1) / tile));
        EXPECT_EQ(runToTheEnd(), tiles) << "one call per tile";
        EXPECT_TRUE(app().mExport.written);
        // This format stores red, green, blue, alpha bytes, the order the rendered image has, so
        // rows can be compared byte by byte.
        const QImage written = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGBA8888);
        ASSERT_EQ(written.size(), QSize(150, 75));

        // The whole picture is 150 pixels wide and would not fit under the lowered limit of 128.
        GLCaps::setMaxRenderbufferSize(mLimit);
        RenderData whole(150, 75, 25.0f, 0.5f, 0.5f);
        // These fields have to match what the export's tiles use, or the two renders would differ
        // for reasons other than the tiling.
        whole.oversampling = whole.supersampling = 1;
        whole.fullRender = whole.exactPan = true;
        whole.frame = 0.0f;
        whole.pixelSnapScale = app().getCurrentRenderData().pixelSnapScale;
        whole.name = "Untiled";
        const ImageData image = app().drawToBuffer(whole, false);
        ASSERT_TRUE(image.hasPixels());
        int differing = 0;
        // The rendered image starts with its bottom row and QImage with its top one, so row y is
        // compared with row 74 - y. The count is of differing rows.
        for (int y = 0; y < 75; ++y)
            differing += std::memcmp(written.constScanLine(y), image.pixels + int64_t(74 - y) * 150 * 4, 150 * 4) != 0;
        EXPECT_EQ(differing, 0);
        // Two blank pictures would also be equal; differing colours at two far corners rule that
        // out.
        EXPECT_NE(written.pixel(10, 10), written.pixel(140, 70)) << "the painted cells show";
    }
}

TEST_F(ExportEngineTest, TilesAreHalfTheLimitAtMostWhatTheRendererTakesInMultiplesOfTheFactor)
{
    ExportSettings settings = png(file("tiles.png"), 25.0f);
    // With two samples a side a tile must span an even number of pixels.
    settings.aaFactor = 2;
    // Half of 1500 is 750, but the renderer takes squares of at most 562 under that limit.
    const std::pair<int, int> cases[] = {{1500, 562}, {1000, 374}, {8192, 1024}};
    for (const auto& [limit, tile] : cases) {
        GLCaps::setMaxRenderbufferSize(limit);
        ASSERT_TRUE(app().exportImage(settings));
        // For a limit of 1000 half would be 500, but the renderer takes 374; for 8192 the tile
        // stops at 1024 although half the limit is 4096.
        EXPECT_EQ(app().mExport.tileWidth, tile) << limit;
        EXPECT_EQ(app().mExport.tileWidth % 2, 0) << limit;
        app().cancelExport();
    }
}

// Jobs

TEST_F(ExportEngineTest, ALayeredExportQueuesItsPartsInDrawingOrder)
{
    Layer* first = app().getLayer(app().getCurrentLayer());
    first->mStatic.name = "Sky";
    Layer* second = app().addLayer(Layer::LayerPlain);
    second->mStatic.name = "Hill";
    for (Layer* layer : {first, second}) {
        Cel* cel = layer->getCelAtFrame(0);
        ASSERT_NE(cel, nullptr) << layer->mStatic.name;
        // The returned outline is dropped; the call is made for its effect on the cel, and the
        // queues below expect an outlines part for both layers.
        cel->outlines.byIndex(0);
    }
    ExportSettings settings = png(file("layers.psd"), 10.0f);
    settings.type = 4;
    // With glow on and not split by layer, one glow part closes the queue.
    app().getDocData().glowOff = 0;
    ASSERT_TRUE(app().exportImage(settings));
    EXPECT_EQ(queuedNames(), std::vector<std::string>({"Full Render", "Background", "Sky", "Sky Outlines", "Hill",
                                                       "Hill Outlines", "Glow"}));
    app().getDocData().glowOff = 1;
    // Starting an export again without cancelling replaces the queue instead of adding to it.
    ASSERT_TRUE(app().exportImage(settings));
    EXPECT_EQ(queuedNames().back(), "Hill Outlines");
    app().getDocData().glowOff = 0;
    // Every layer now carries its own glow right after its outlines, and the common one at the end
    // goes.
    settings.perLayerGlow = true;
    ASSERT_TRUE(app().exportImage(settings));
    EXPECT_EQ(queuedNames(), std::vector<std::string>({"Full Render", "Background", "Sky", "Sky Outlines", "Sky Glow",
                                                       "Hill", "Hill Outlines", "Hill Glow"}));
    // Leaving out a hidden layer must drop its outlines along with its picture.
    second->mStatic.visible = false;
    settings.includeHiddenLayers = false;
    settings.perLayerGlow = false;
    ASSERT_TRUE(app().exportImage(settings));
    EXPECT_EQ(queuedNames(), std::vector<std::string>({"Full Render", "Background", "Sky", "Sky Outlines", "Glow"}));
}

TEST_F(ExportEngineTest, AnimationFramesStepByTheTweensFromTheFirstFrameChosen)
{
    app().setNumAnimationFrames(3);
    app().getDocData().tweening = 1;
    ExportSettings settings = png(file("frames"), 10.0f);
    settings.type = 7;
    // One tween makes steps of half a frame. The last time is 2.0, the third frame, with no tween
    // after it.
    const std::pair<int, std::vector<float>> cases[] = {{0, {0.0f, 0.5f, 1.0f, 1.5f, 2.0f}}, {1, {1.0f, 1.5f, 2.0f}}};
    for (const auto& [first, times] : cases) {
        settings.firstFrame = first;
        ASSERT_TRUE(app().exportImage(settings));
        std::vector<float> queued;
        for (const RenderData& job : app().mExport.queue)
            queued.push_back(job.frame);
        EXPECT_EQ(queued, times) << first;
    }
}

TEST_F(ExportEngineTest, AFrameFolderExportWritesNumberedFrames)
{
    app().setNumAnimationFrames(3);
    const QString folder = QDir(testsupport::tempHome()).filePath("frames");
    // For this type the path names a folder, and it is made before the export starts.
    ASSERT_TRUE(QDir().mkpath(folder));
    ExportSettings settings = png(folder.toStdString(), 10.0f);
    settings.type = 7;
    ASSERT_TRUE(app().exportImage(settings));
    runToTheEnd();
    EXPECT_TRUE(app().mExport.written);
    // The numbers start at 1 and are padded to three digits, so sorting by name keeps the frames
    // in order.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"Frame001.png", "Frame002.png", "Frame003.png"}));
    EXPECT_EQ(QImage(folder + "/Frame002.png").size(), QSize(60, 30));
}

TEST_F(ExportEngineTest, ASpriteSheetOfOneFrameIsThatFrame)
{
    const std::string path = file("sheet.png");
    ExportSettings settings = png(path, 10.0f);
    settings.type = 6;
    // Two rows are asked for but there is one frame, and the sheet must not grow an empty row.
    settings.sheetRows = 2;
    ASSERT_TRUE(app().exportImage(settings));
    runToTheEnd();
    EXPECT_EQ(QImage(QString::fromStdString(path)).size(), QSize(60, 30));

    app().setNumAnimationFrames(3);
    ASSERT_TRUE(app().exportImage(settings));
    runToTheEnd();
    // Three frames in two rows need two columns, rounded up, so the sheet is 2 x 60 by 2 x 30 with
    // one place left empty.
    EXPECT_EQ(QImage(QString::fromStdString(path)).size(), QSize(120, 60)) << "3 frames in 2 rows of 2";
}

// Refusals and cancelling

TEST_F(ExportEngineTest, EachRefusalSaysWhyAndLeavesNoFile)
{
    struct Case {
        const char* what;
        std::function<void(ExportSettings&)> set;
        const char* alert;
    } cases[] = {
        {"unknown type", [](ExportSettings& s) { s.type = 3; }, "Favels doesn't know how to export type (3)"},
        {"no frame in the range",
         [](ExportSettings& s) {
             s.type = 7;
             s.firstFrame = 5;
         },
         "nothing to export"},
        {"more than 2 GiB", [](ExportSettings& s) { s.zoom = 20000.0f; }, "error reserving memory for export"},
    };
    for (const Case& c : cases) {
        const std::string path = file("refused.png");
        ExportSettings settings = png(path, 10.0f);
        // Spoils one thing in settings that would otherwise export. At zoom 20000 the crop is
        // 120000 by 60000 pixels, about 29 billion bytes.
        c.set(settings);
        testsupport::ModalAnswerer answerer(QMessageBox::Ok);
        EXPECT_FALSE(app().exportImage(settings)) << c.what;
        ASSERT_EQ(answerer.texts().size(), 1) << c.what;
        EXPECT_TRUE(answerer.texts().front().contains(c.alert)) << answerer.texts().front().toStdString();
        // A refusal must leave nothing queued, so the first step already reports the end.
        EXPECT_FALSE(app().exportNextPiece()) << c.what;
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path))) << c.what;
    }
    // Without a crop the area is the whole canvas, so the zero size comes from the zoom and not
    // from an empty frame.
    app().getDocData().focusFrame = DocData::FocusFrame();
    ExportSettings zero = png(file("zero.png"), 0.0f);
    EXPECT_FALSE(app().exportImage(zero)) << "zero size";
}

TEST_F(ExportEngineTest, ACancelledExportStopsAtOnceAndANewOneRuns)
{
    // Splits the picture into 8 tiles, so the cancel falls after the first of them.
    GLCaps::setMaxRenderbufferSize(128);
    const std::string cancelled = file("cancelled.png"), next = file("next.png");
    ASSERT_TRUE(app().exportImage(png(cancelled, 25.0f)));
    EXPECT_TRUE(app().exportNextPiece());
    app().cancelExport();
    EXPECT_EQ(app().mExport.tileX, 0);
    EXPECT_FALSE(app().exportNextPiece());
    EXPECT_FLOAT_EQ(app().getExportProgress(), 2.0f);
    ASSERT_TRUE(app().exportImage(png(next, 25.0f)));
    // All 8 tiles are rendered again, which shows that the new export does not carry on from the
    // cancelled one's position.
    EXPECT_EQ(runToTheEnd(), 8);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(cancelled)));
    EXPECT_EQ(QImage(QString::fromStdString(next)).size(), QSize(150, 75));
}

TEST_F(ExportEngineTest, AFileThatCannotBeWrittenIsReportedAndTheOldOneStays)
{
    // A folder in the file's place: the rename over it fails, whoever runs the test.
    const QString path = QDir(testsupport::tempHome()).filePath("old.png");
    // The subfolder keeps the folder from being empty, so it cannot simply be replaced, and it is
    // what the last check looks for.
    ASSERT_TRUE(QDir().mkpath(path + "/inside"));
    testsupport::ModalAnswerer answerer(QMessageBox::Ok);
    // The start succeeds, because the obstacle is met when the finished image is written; the
    // failure then shows in the flag and the message.
    ASSERT_TRUE(app().exportImage(png(path.toStdString(), 10.0f)));
    runToTheEnd();
    EXPECT_FALSE(app().mExport.written);
    ASSERT_EQ(answerer.texts().size(), 1);
    EXPECT_TRUE(answerer.texts().front().contains("old.png")) << answerer.texts().front().toStdString();
    EXPECT_TRUE(QFileInfo(path + "/inside").isDir()) << "what was there stays";
}

} // namespace
