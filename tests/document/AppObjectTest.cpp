// The application object after start-up: the grid it holds, the new document it
// starts into, the default settings and preferences it takes, its tool slots and
// display modes, the canvas setters, the glow pattern and what quitting keeps.
#include "AppFixture.h"

#include "brush/Brush.h"
#include "brush/PixelBrush.h"
#include "document/GridMemory.h"
#include "document/Layer.h"
#include "foundation/UtilFiles.h"
#include "geometry/FavelDrawer.h"
#include "support/ToolRecorder.h"

#include <gmock/gmock.h>

#include <QFile>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <unistd.h>

namespace {

// Red sits in the lowest byte and alpha in the highest, so rgba(255, 0, 0, 128) is 0x800000FF.
uint32_t rgba(int r, int g, int b, int a) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24; }

// The pattern is read as rows of 256 pixels with 4 bytes each, and only the first byte is
// returned. Pixel (128, 128) starts at byte (128 * 256 + 128) * 4 = 131584.
int glowGrey(int x, int y) { return FavelApp::instance().getDocData().GPBuffer[(y * 256 + x) * 4]; }

using AppObjectTest = AppFixture;

TEST_F(AppObjectTest, GridSizeComesFromThePreferencesWithinItsLimits)
{
    struct Case {
        int width, height, columns, rows;
    };
    // Values beyond the accepted range do not go to the nearest limit: 20000 and -5 both give 512.
    // Small values are raised instead, 0 and 100 both to 128, and 1024 is kept. Each side is
    // judged on its own.
    const Case cases[] = {{0, 0, 128, 128}, {20000, 100, 512, 128}, {-5, 1024, 512, 1024}, {100, 20000, 128, 512}};
    for (const Case& c : cases) {
        storePrefs([&](Prefs& p) {
            p.MaxCanvasWidth = c.width;
            p.MaxCanvasHeight = c.height;
        });
        // The first start-up stage alone reads the stored preferences back and sets the grid size,
        // so init() is not needed here.
        app().earlyInit();
        EXPECT_EQ(FavelApp::FAVEL_WIDTH, c.columns) << c.width;
        EXPECT_EQ(FavelApp::FAVEL_HEIGHT, c.rows) << c.height;
    }
}

TEST(GridMemory, TheLargestGridShrinksUntilItsCellArraysFit)
{
    const uint64_t perCell = GridMemory::kBytesPerCell;
    struct Case {
        int width, height;
        uint64_t budget;
        int columns, rows;
    };
    // Budgets are written as a cell count times the bytes per cell, so the rows hold when the size
    // of a cell changes. In the third row only the width comes down, from 2048 to 512, and the
    // height stays.
    const Case cases[] = {
        {16384, 16384, UINT64_MAX, 16384, 16384},       // no limit known: as asked
        {16384, 16384, 4096ull * 4096 * perCell, 4096, 4096},
        {2048, 512, 512ull * 512 * perCell, 512, 512},  // the larger side goes first
        {1024, 1024, 1, 128, 128},                      // never below the smallest grid
    };
    for (const Case& c : cases) {
        const QMath::IVec2 fitted = GridMemory::fit(c.width, c.height, c.budget);
        EXPECT_EQ(fitted.x, c.columns) << c.width << " x " << c.height;
        EXPECT_EQ(fitted.y, c.rows) << c.width << " x " << c.height;
        // The smallest grid is given even when it exceeds the budget, as with a budget of 1 byte,
        // so the upper bound is checked only where that grid would fit.
        if (c.budget >= GridMemory::bytesFor(GridMemory::kMinSide, GridMemory::kMinSide)) {
            EXPECT_LE(GridMemory::bytesFor(fitted.x, fitted.y), c.budget);
        }
    }
}

TEST_F(AppObjectTest, StartsIntoAnEmptyDocument)
{
    FavelApp& a = app();
    const DocData& doc = a.getDocData();
    EXPECT_EQ(canvasWidth(), 36);
    EXPECT_EQ(canvasHeight(), 36);
    EXPECT_EQ(doc.gridColor, rgba(58, 58, 58, 255));
    EXPECT_EQ(doc.canvasColor, rgba(63, 63, 63, 255));
    // Fitted to the window: the canvas's longer side across nine tenths of it.
    const QMath::Vec3 canvas = a.getCanvasSize();
    const float fitted = std::min(a.getWindowWidth() / canvas.x, a.getWindowHeight() / canvas.y) * 0.9f;
    EXPECT_NEAR(doc.zoom, fitted, 0.5f);
    EXPECT_FLOAT_EQ(a.getTargetZoom(), doc.zoom);
    EXPECT_EQ(doc.newDocument, 1);
    EXPECT_EQ(a.getLayerCount(), 1);
    ASSERT_EQ(a.getCelCount(), 1);
    EXPECT_EQ(a.getCelAtIndex(0)->mType, Cel::FavelCel);
    EXPECT_EQ(a.getNumAnimationFrames(), 1);
    EXPECT_EQ(a.getCurrentLayer(), 0);
    EXPECT_EQ(a.getCurrentFrame(), 0);
    EXPECT_EQ(a.getCurrentCel(), a.getCelAtIndex(0));
    // Index -1 is a valid argument and gives the root layer, while the one counted layer is
    // current at index 0.
    EXPECT_EQ(a.getLayer(-1)->mType, Layer::LayerRoot);
    EXPECT_EQ(a.getUndoCount(), 0);
    EXPECT_FALSE(a.needsSave());
    EXPECT_TRUE(a.verifyCels());
    EXPECT_EQ(a.getCurrentToolSlot(), FavelApp::PAINT);
    // The paint slot has a cell tool and a pixel tool. A new document starts with the cell tool,
    // so asking for the current tool as a pixel brush gives null and callers must check for that.
    EXPECT_EQ(a.getCurrentToolAsPixelBrush(), nullptr);
    EXPECT_NE(a.getCurrentToolAsBDT(), nullptr);
    EXPECT_TRUE(a.getFilename().empty());
}

TEST_F(AppObjectTest, NewDocumentTakesTheDefaultSettingsThatAreGiven)
{
    struct Case {
        const char* settings;
        int width, height, canvasMode;
    };
    // A side is held between 2 and the grid's own size: 1 and -3 become 2, 5 is kept and 100000
    // becomes the grid width.
    const Case cases[] = {
        {"canvasWidth=1\ncanvasHeight=5\n", 2, 5, 0},
        {"canvasWidth=100000\ncanvasHeight=-3\n", FavelApp::FAVEL_WIDTH, 2, 0},
        {"transparentcanvas=true\n", 36, 36, 1},
        {"transparentcanvas=false\n", 36, 36, 0},
    };
    for (const Case& c : cases) {
        // Starting from mode 1 means that the 0 expected by three of the rows has to be set by
        // newFile() and cannot be left over.
        app().setCanvasMode(1);
        useSettings(c.settings);
        app().newFile();
        EXPECT_EQ(canvasWidth(), c.width) << c.settings;
        EXPECT_EQ(canvasHeight(), c.height) << c.settings;
        EXPECT_EQ(app().getDocData().canvasMode, c.canvasMode) << c.settings;
        EXPECT_TRUE(app().verifyCels()) << c.settings;
    }
    // Eight digits carry alpha last, so 80 gives 128; six digits leave the colour opaque, with
    // alpha 255.
    useSettings("gridColor=FF000080\ncanvasColor=00FF00\nglowRadius=3.5\n");
    app().newFile();
    EXPECT_EQ(app().getDocData().gridColor, rgba(255, 0, 0, 128));
    EXPECT_EQ(app().getDocData().canvasColor, rgba(0, 255, 0, 255));
    EXPECT_FLOAT_EQ(app().getDocData().glowRadius, 3.5f);
}

TEST_F(AppObjectTest, ColourPreferencesCountOnlyAsSixOrEightHexDigits)
{
    struct Case {
        const char* stored;
        QMath::Vec4 expected;
    };
    const QMath::Vec4 builtIn(1.0f, 0.0f, 0.21f, 1.0f);
    const Case cases[] = {
        {"00FF00", QMath::Vec4(0, 1, 0, 1)}, {"0000FF80", QMath::Vec4(0, 0, 1, 128 / 255.0f)},
        {"F00", builtIn},                    {"GG0000", builtIn},
        {"", builtIn},                       {"00FF00FF00", builtIn},
    };
    for (const Case& c : cases) {
        // An accepted row changes the colour, so it is put back each time. Otherwise the rejected
        // F00 could show the blue of the row before it.
        app().mForegroundColor = builtIn;
        storePrefs([&](Prefs& p) { p.ForegroundColor = c.stored; });
        start();
        const QMath::Vec4 got = app().mForegroundColor;
        // The tolerance of 0.01 is wider than one 8-bit step, 1/255 or about 0.004, so rounding in
        // the conversion does not matter.
        EXPECT_NEAR(got.x, c.expected.x, 0.01f) << c.stored;
        EXPECT_NEAR(got.y, c.expected.y, 0.01f) << c.stored;
        EXPECT_NEAR(got.z, c.expected.z, 0.01f) << c.stored;
        EXPECT_NEAR(got.w, c.expected.w, 0.01f) << c.stored;
    }
}

TEST_F(AppObjectTest, GlowPatternFollowsItsRings)
{
    useSettings("");
    app().buildGlowTexture();
    EXPECT_EQ(glowGrey(128, 128), 63); // 0.25 * 255, truncated
    EXPECT_EQ(glowGrey(128 + 70, 128), 255);
    // The corner is about 181 pixels from the centre, beyond the outermost ring, where the grey
    // has dropped to 0. The next check reads that same pixel's fourth byte: alpha stays full even
    // there.
    EXPECT_EQ(glowGrey(0, 0), 0);
    EXPECT_EQ(app().getDocData().GPBuffer[3], 255);

    // Inside the first ring the first value holds.
    useSettings("GlowR1=10\nGlowV1=0.5\n");
    app().buildGlowTexture();
    // 0.5 * 255 is 127.5, cut to 127. The next check shows that the ring's own radius, 10, still
    // has the first value.
    EXPECT_EQ(glowGrey(128 + 5, 128), 127);
    EXPECT_EQ(glowGrey(128 + 10, 128), 127);

    // Rings of equal radius: no division by zero, the outer value from there on.
    useSettings("GlowR2=80\nGlowR3=80\n");
    app().buildGlowTexture();
    EXPECT_EQ(glowGrey(128 + 80, 128), int(0.7f * 255.0f));
    // Just inside the ring the grey is a linear blend from 0.25 at the centre to 1.0 at radius 80.
    // At 79 that is 0.25 / 80 + 79 / 80 = 0.990625, times 255 about 252.6, cut to 252. The first
    // ring of 10 from the settings before no longer applies.
    EXPECT_EQ(glowGrey(128 + 79, 128), int((0.25f * (1.0f - 79.0f / 80.0f) + 1.0f * 79.0f / 80.0f) * 255.0f));
}

TEST_F(AppObjectTest, CanvasSizeStaysWithinTheGrid)
{
    struct Case {
        int width, height, columns, rows;
    };
    const Case cases[] = {{36, 36, 36, 36},
                          {FavelApp::FAVEL_WIDTH + 1, 0, FavelApp::FAVEL_WIDTH, 2},
                          {1, -4, 2, 2},
                          {40, 20, 40, 20}};
    // Recorders replace the real tools so that the calls setCanvasSize() makes on them can be read
    // back.
    ToolRecorder::installRecorders();
    for (const Case& c : cases) {
        auto* tool = static_cast<ToolRecorder*>(app().getTool(FavelApp::PAINT, false));
        tool->mCalls.clear();
        app().setCanvasSize(c.width, c.height);
        EXPECT_EQ(canvasWidth(), c.columns) << c.width;
        EXPECT_EQ(canvasHeight(), c.rows) << c.height;
        // This must stop the test, because front() on an empty vector is undefined. Only the first
        // call is pinned: the tool has to be interrupted before anything else reaches it, even in
        // the first row, which asks for the size a new document already has.
        ASSERT_FALSE(tool->mCalls.empty());
        EXPECT_EQ(tool->mCalls.front(), "interrupt 7");
    }
    // The last row left 40 columns, and each cell counts for 16 pixels, so the width is 640.
    EXPECT_EQ(app().getDocData().pixelWidth, 40 * 16);
}

TEST_F(AppObjectTest, ToolSlotsHoldTheirToolsAndCompanions)
{
    struct Row {
        int slot;
        int cursor, altCursor, quick, option, shift;
        bool samePixelTool;
    };
    // A companion of -1 means the slot has none. The last column tells whether one object serves
    // both cell and pixel mode; where it is false, the two tools must be distinct objects that
    // still share the plain cursor.
    const Row rows[] = {
        {FavelApp::PAINT, 2, 2, FavelApp::ERASE, 2, -1, false},
        {FavelApp::FILL, 6, 2, -1, 2, -1, false},
        {FavelApp::PAN, 11, 11, -1, 2, -1, true},
        {FavelApp::ERASE, 15, 2, FavelApp::PAINT, 2, -1, false},
        {FavelApp::SELECT, 3, 3, -1, FavelApp::SELECT, -1, false}, // the select tools' own cursors
        {FavelApp::GRID_ERASE, 15, 2, FavelApp::GRID_ERASE, 2, -1, true},
        {FavelApp::MAGIC_WAND, 16, 16, -1, FavelApp::MAGIC_WAND, -1, false},
        {FavelApp::ZOOM_IN, 19, 19, -1, FavelApp::ZOOM_OUT, FavelApp::ZOOM_OUT, true},
        {FavelApp::ZOOM_OUT, 20, 20, -1, FavelApp::ZOOM_IN, FavelApp::ZOOM_IN, true},
        {FavelApp::NOISE, 8, 2, -1, 2, -1, false},
    };
    for (const Row& r : rows) {
        ToolBase* cell = app().getTool(r.slot, false);
        ToolBase* pixel = app().getTool(r.slot, true);
        ASSERT_NE(cell, nullptr) << r.slot;
        ASSERT_NE(pixel, nullptr) << r.slot;
        EXPECT_EQ(cell->getCursor(false), r.cursor) << r.slot;
        EXPECT_EQ(cell->getCursor(true), r.altCursor) << r.slot;
        EXPECT_EQ(cell->qTool(), r.quick) << r.slot;
        EXPECT_EQ(cell->altTool(), r.option) << r.slot;
        EXPECT_EQ(cell->shiftTool(), r.shift) << r.slot;
        EXPECT_EQ(cell == pixel, r.samePixelTool) << r.slot;
        EXPECT_EQ(pixel->getCursor(false), r.cursor) << r.slot;
    }
    // A slot without a real tool holds a placeholder named "No tool", not a null pointer.
    EXPECT_EQ(app().getTool(FavelApp::INVERT_COLOR, false)->name(), "No tool");
    EXPECT_TRUE(app().getTool(FavelApp::ZOOM_IN, false)->hideTopLeftToolbar());
    // The two fill tools differ here: the cell one has no quick companion in the table above, the
    // pixel one switches to the eraser.
    EXPECT_EQ(app().getTool(FavelApp::FILL, true)->qTool(), FavelApp::ERASE);
    EXPECT_EQ(app().getZoomLevels().size(), 25u);
}

TEST_F(AppObjectTest, DisplayModesKeepTheirObjectsAndTheCurrentModeWhenRebuilt)
{
    // The pointers are copied before the rebuild, so the later comparison proves that the same
    // objects remain in the same order and that pointers kept elsewhere stay valid.
    const std::vector<FavelDrawer*> before = app().getDrawers();
    std::vector<std::string> names;
    for (FavelDrawer* mode : before)
        names.push_back(mode->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"Standard", "Shards", "Voronoi", "Custom", "Pixel", "Zuravo"}));
    // Index 2, Voronoi, is chosen over 0 so that a rebuild falling back to the first mode would
    // show.
    app().setCurrentDrawer(2);
    app().updateInterfaceForCurrentVersion();
    EXPECT_EQ(app().getDrawers(), before);
    EXPECT_EQ(app().getCurrentDrawerIndex(), 2);
    EXPECT_EQ(app().getCurrentDrawer(), before[2]);
}

TEST_F(AppObjectTest, QuitStoresThePreferencesAndTheBrushesAndRemovesTheAutosave)
{
    const std::string autosave = FavelApp::getAutosaveName();
    for (bool keep : {true, false}) {
        // Each pass writes a new autosave, so there is a file for quit() to keep or remove. The
        // call returns here without ending the process, which lets both cases run in one test.
        ASSERT_TRUE(app().save(""));
        ASSERT_TRUE(Util::fileExists(autosave));
        const int launches = Prefs::instance().LaunchCount;
        app().mForegroundColor = QMath::Vec4(0, 1, 0, 1);
        app().mPixelBrushSize = 17;
        // Only the eraser's pixel brush is changed. After the restart its spacing must be back
        // while the paint brush's differs, which shows that each brush returns to its own tool.
        static_cast<PixelBrush*>(app().getTool(FavelApp::ERASE, true))->mBrush.spacing = 0.75f;
        app().quit(keep);
        EXPECT_EQ(Util::fileExists(autosave), keep);
        // The defaults wipe the values in memory first, so what the checks see must have come from
        // the stored file.
        Prefs::instance().setDefaults();
        Prefs::instance().read();
        EXPECT_EQ(Prefs::instance().LaunchCount, launches + 1);
        EXPECT_EQ(Prefs::instance().ForegroundColor, "00ff00ff");
        EXPECT_EQ(Prefs::instance().PixelBrushSize, 17);
    }
    const std::vector<Brush> kept = Brush::readBrushFile(Loggin::logDirectory() + "currentBrushes.xml");
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].name, "paint");
    EXPECT_EQ(kept[1].name, "erase");
    EXPECT_EQ(kept[2].name, "select");

    EXPECT_EQ(kept[1].spacing, 0.75f);

    // The next start gives the kept brushes back to their pixel tools.
    start();
    EXPECT_EQ(static_cast<PixelBrush*>(app().getTool(FavelApp::ERASE, true))->mBrush.spacing, 0.75f);
    EXPECT_NE(static_cast<PixelBrush*>(app().getTool(FavelApp::PAINT, true))->mBrush.spacing, 0.75f);
}

TEST_F(AppObjectTest, TheLaunchCountStopsAtItsLargestValue)
{
    // Adding one to INT_MAX overflows a signed int, which is undefined, so quit() has to leave the
    // count where it is.
    Prefs::instance().LaunchCount = INT_MAX;
    app().quit(true);
    Prefs::instance().setDefaults();
    Prefs::instance().read();
    EXPECT_EQ(Prefs::instance().LaunchCount, INT_MAX);
}

TEST_F(AppObjectTest, WarningShowsForOneAndAHalfSeconds)
{
    LogTail tail;
    app().showWarning("Can't modify a locked layer");
    EXPECT_TRUE(tail.has("Show on-canvas warning:  Can't modify a locked layer\n"));
    EXPECT_EQ(app().mWarningText, "Can't modify a locked layer");
    // The time is read straight after the call, before any frame could count it down, so the full
    // 1.5 s is expected.
    EXPECT_FLOAT_EQ(app().mWarningTime, 1.5f);
}

TEST_F(AppObjectTest, ExportSizeHasARealLimit)
{
    // Comparing with the image type's own constant keeps the export limit tied to the most pixels
    // an image may hold.
    EXPECT_EQ(FavelApp::getMaxExportSize(), ImageData::kMaxPixels);
}

// An application that never loaded its shaders (a tool, a test) ends without
// looking for any. The child process runs this test alone, so its application is
// new and has never made a layer.
TEST(AppObjectExit, WithoutShadersTheEndLooksForNoShader)
{
    // The threadsafe style starts the test program again for the child instead of only forking, so
    // the child does not inherit the application that earlier tests have already used.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit runs static destructors and exit handlers, so the application's end happens inside
    // the child. The parent then requires exit code 0 and matches the text the child wrote to its
    // error stream.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO); // the log's echo, where the parent reads it
            FavelApp::instance();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), ::testing::Not(::testing::HasSubstr("shader")));
}

} // namespace
