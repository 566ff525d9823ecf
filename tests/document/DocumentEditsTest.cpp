// Edits of the document as a whole: replacing the settings record, the cell
// records' own coordinates, the cell resolution and fitting a canvas sized in pixels.
#include "support/SmallDocument.h"

#include "document/DocData.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "files/UndoField.h"
#include "geometry/FavelDrawer.h"

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each test has one layer and one frame, with the settings snapshots already taken. The history is
// cleared last, so records() lists only what the test itself caused.
class DocumentEdits : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        makeDocument(1, 1);
        // The settings snapshots that later changes are compared with.
        app().createRenderModeUndoState(true, false);
        app().createDocDataUndoState(true, false);
        app().clearUndo();
    }
};

TEST_F(DocumentEdits, NewSettingsReplaceTheRecordButNotTheViewOrTheBuffers)
{
    unsigned char glowPattern[4] = {1, 2, 3, 4};
    DocData& doc = app().getDocData();
    doc.GPBuffer = glowPattern;
    doc.viewPanX = 1.5f;
    DocData wanted = doc;
    // The wanted record differs in its buffer and pan as well as in two settings. Only the
    // settings may arrive, or the document would lose a buffer that is in use and the view would
    // jump.
    wanted.GPBuffer = nullptr;
    wanted.glowAmount = 0.75f;
    wanted.canvasColor = 0xFF102030u;
    wanted.viewPanX = -9.0f;
    app().setDocData(wanted);
    EXPECT_FLOAT_EQ(doc.glowAmount, 0.75f);
    EXPECT_EQ(doc.canvasColor, 0xFF102030u);
    EXPECT_FLOAT_EQ(doc.viewPanX, 1.5f);
    EXPECT_EQ(doc.GPBuffer, glowPattern);
    const std::vector<Record> expected = {{UndoField::ModifyDocData, "Change Document Settings", false, ""}};
    ASSERT_EQ(records(), expected);
    // The old side of the record comes from the snapshot taken in the setup, and the new side from
    // the settings just applied.
    EXPECT_FLOAT_EQ(app().getUndoState(0)->oldDocData.glowAmount, DocData().glowAmount);
    EXPECT_FLOAT_EQ(app().getUndoState(0)->newDocData.glowAmount, 0.75f);

    // The same settings again change nothing and record nothing.
    app().setDocData(wanted);
    EXPECT_EQ(records(), expected);
    // The pattern is a local array while the document belongs to the application object, so the
    // pointer must not stay behind when the test ends.
    doc.GPBuffer = nullptr;
}

TEST_F(DocumentEdits, WhileAnUndoIsAppliedTheSettingsBecomeTheSnapshot)
{
    DocData wanted = app().getDocData();
    wanted.glowRadius = 11.0f;
    app().setUndoSuspended(true);
    app().setDocData(wanted);
    app().setUndoSuspended(false);
    EXPECT_FLOAT_EQ(app().getDocData().glowRadius, 11.0f);
    EXPECT_TRUE(records().empty());
    // Nothing is left over for the next settings record to pick up.
    app().createDocDataUndoState(false, false);
    EXPECT_TRUE(records().empty());
}

TEST_F(DocumentEdits, ANewPixelLayoutKeepsAnImagePixelItsSizeOnScreen)
{
    DocData& doc = app().getDocData();
    doc.sizeInPixels = 1;
    doc.pixelsPerCell = 16;
    doc.pixelScale = 1;
    doc.pixelWidth = 16 * kSide;
    doc.pixelHeight = 16 * kSide;
    app().setWindowSize(64, 64);
    app().setTargetZoom(20.0f);
    app().setPan(0.5f, -0.25f);
    // The pan is read back after it is set, so the factor below is checked against what the
    // document really holds.
    const float panX = doc.viewPanX, panY = doc.viewPanY;
    DocData wanted = doc;
    wanted.pixelsPerCell = 8;
    app().setUndoSuspended(true);
    app().setDocData(wanted);
    app().setUndoSuspended(false);
    // An image pixel measures zoom / pixelsPerCell on screen. That is 20 / 16 = 1.25 before and 10
    // / 8 = 1.25 after, so halving the cell's pixels halves the zoom and doubles the pan.
    EXPECT_FLOAT_EQ(app().getTargetZoom(), 10.0f);
    EXPECT_FLOAT_EQ(doc.viewPanX, panX * 2.0f);
    EXPECT_FLOAT_EQ(doc.viewPanY, panY * 2.0f);
    doc.sizeInPixels = 0;
}

TEST_F(DocumentEdits, AnOlderSettingsLayoutMovesToThePresentPlaces)
{
    unsigned char older[DocData::kBlockBytes];
    // The pattern steps by 7, so neighbouring bytes differ and a run moved by the wrong distance
    // is noticed.
    for (int i = 0; i < DocData::kBlockBytes; ++i)
        older[i] = uint8_t(i * 7 + 3);
    // A canvas, frame rate and tweening that read back as they are, in either layout.
    const int32_t rect[] = {0, kSide, 0, kSide};
    std::memcpy(older, rect, sizeof rect);
    const float fps = 8.0f;
    std::memcpy(older + 128, &fps, 4);
    older[179] = 1;
    unsigned char canvas[4] = {};
    DocData& doc = app().getDocData();
    doc.readBlock(older);
    // The canvas buffer is set after readBlock, which clears the run-time buffers. It has to come
    // through the shift untouched.
    doc.CIBuffer = canvas;
    doc.CIBufferWidth = 1;
    doc.CIBufferHeight = 1;

    app().shiftDocData();

    unsigned char expected[DocData::kBlockBytes];
    std::memcpy(expected, older, sizeof expected);
    // The two moves build on each other. Old bytes 66 to 87 end up 4 places higher and old bytes
    // 88 to 120 end up 8 higher, as the second move shifts them again; Favturing is thus found
    // from old byte 100. The order cannot be swapped.
    std::memmove(expected + 70, expected + 66, 59);
    // This run ends at byte 128, the lowest byte of the frame rate. It becomes 75 there, which
    // leaves the rate a tiny bit above 8 and so still in range.
    std::memmove(expected + 92, expected + 88, 37);
    unsigned char now[DocData::kBlockBytes];
    doc.writeBlock(now);
    // Every byte but the run-time buffers' places (48..63 and 72..107) is a field.
    for (int i = 0; i < DocData::kBlockBytes; ++i) {
        if ((i >= 48 && i < 64) || (i >= 72 && i < 108))
            continue;
        EXPECT_EQ(int(now[i]), int(expected[i])) << "byte " << i;
    }
    EXPECT_EQ(doc.Favturing, older[100]);
    EXPECT_EQ(doc.CIBuffer, canvas);
    EXPECT_EQ(doc.CIBufferWidth, 1);
    doc.CIBuffer = nullptr;
}

TEST_F(DocumentEdits, ATemplateStartsWithOnePlainLayerAndNoHistory)
{
    // The document is given something of everything the template must drop: a group with the layer
    // moved into it, a mask, a cel, a file name, changed export settings and a history.
    const int group = app().justAddLayer(Layer::LayerGroup, false)->mNumber;
    app().finishUndoState();
    app().moveLayerTimeline(0, group, 0);
    ASSERT_NE(app().addMaskForLayer(0), nullptr);
    ASSERT_NE(app().justAddCel(0, 0, Cel::FavelCel), nullptr);
    app().setFilename("/somewhere/template.fvd");
    app().setNeedsSave();
    app().mExport.settings.type = 5;
    ASSERT_GT(app().getUndoCount(), 0);

    app().stripToTemplate(true);

    ASSERT_EQ(app().getLayerCount(), 1);
    EXPECT_EQ(app().getLayer(0)->mType, Layer::LayerPlain);
    // Number -1 is the root. Its child list has to be rebuilt as well, since layer 0 had been
    // moved into the group.
    EXPECT_EQ(app().getLayer(-1)->mChildren, std::vector<int>{0});
    EXPECT_EQ(app().getUndoCount(), 0);
    EXPECT_EQ(app().getFilename(), "");
    EXPECT_FALSE(app().needsSave());
    EXPECT_EQ(app().mExport.settings.type, ExportSettings().type);
    EXPECT_TRUE(app().verifyCels());
    // The script log starts again with the settings and the display mode.
    const std::string& log = app().mScripting.log();
    const size_t settings = log.find("SetDocData ");
    ASSERT_NE(settings, std::string::npos);
    // Finding the same place from both ends shows that the settings were logged exactly once.
    EXPECT_EQ(log.rfind("SetDocData "), settings);
    // The 11 skips "SetDocData " with its trailing space, and the text is cut at the line's end so
    // that numbers from later commands are not counted.
    std::istringstream values(log.substr(settings + 11, log.find('\n', settings) - settings - 11));
    int count = 0;
    for (int v = 0; values >> v; ++count)
        EXPECT_TRUE(v >= 0 && v <= 255);
    EXPECT_EQ(count, 200);
    EXPECT_NE(log.find("SetRenderMode " + app().getCurrentDrawer()->getName()), std::string::npos);
    EXPECT_NE(log.find("SetRenderModeData "), std::string::npos);
    // Layers were taken away to get here, but a script replayed from this log starts with a new
    // document and must not repeat those removals.
    EXPECT_EQ(log.find("Remove"), std::string::npos);
}

TEST_F(DocumentEdits, ATemplateMayKeepItsLayers)
{
    // With undo suspended the added group makes no record of its own, so the test is about the
    // layers that stay.
    app().setUndoSuspended(true);
    app().justAddLayer(Layer::LayerGroup, true);
    app().setUndoSuspended(false);
    app().setNeedsSave();
    app().stripToTemplate(false);
    EXPECT_EQ(app().getLayerCount(), 2);
    EXPECT_EQ(app().getUndoCount(), 0);
    EXPECT_FALSE(app().needsSave());
}

TEST_F(DocumentEdits, CellRecordsAreRenumberedFromTheirPlace)
{
    Cel* cel = app().justAddCel(0, 0, Cel::FavelCel);
    ASSERT_NE(cel, nullptr);
    ASSERT_NE(cel->favels(), nullptr);
    // Cell 9 belongs at column 1 of row 1 on this grid of side 8, so both values are wrong until
    // the renumbering derives them from the place in the array.
    cel->favels()[9].x = 0;
    cel->favels()[9].index = 77;
    app().resetFavelIndices();
    EXPECT_EQ(cel->favels()[9].index, 9);
    EXPECT_EQ(cel->favels()[9].x, 9 % kSide);
    EXPECT_EQ(cel->favels()[9].y, 9 / kSide);
}

TEST_F(DocumentEdits, TheCellResolutionIsFixedInPixelModeAndForMatchingPixelLayers)
{
    app().getDocData().vectorMode = 0;
    EXPECT_FALSE(app().canChangeFavelResolution());
    app().getDocData().vectorMode = 1;
    EXPECT_TRUE(app().canChangeFavelResolution());
    // In vector mode one pixel layer with image size mode 2 is enough to fix the resolution; the
    // same layer with mode 0 leaves it free.
    app().getLayer(0)->mStatic.pixelLayer = 1;
    app().getLayer(0)->mStatic.imageSizeMode = 2;
    EXPECT_FALSE(app().canChangeFavelResolution());
    app().getLayer(0)->mStatic.imageSizeMode = 0;
    EXPECT_TRUE(app().canChangeFavelResolution());
}

} // namespace

namespace {

class CanvasFit : public SmallDocument {
protected:
    // The display mode's canvas width and height for a rectangle from (0, 0).
    static QMath::Vec3 canvasFor(int columns, int rows)
    {
        // Only the right and bottom edges are replaced and put back, so the caller has to have the
        // rectangle start at (0, 0) already.
        DocData& doc = app().getDocData();
        const int x1 = doc.x1, y1 = doc.y1;
        doc.x1 = columns;
        doc.y1 = rows;
        const QMath::Vec3 size = app().getCurrentDrawer()->_getCanvasSize();
        doc.x1 = x1;
        doc.y1 = y1;
        return size;
    }
};

struct Fit {
    const char* name;
    int x0;      // the rectangle starts at (x0, x0) and ends at 7, one short of the grid
    int between; // the wanted picture lies between the canvases of between - 1 and between
                 // cells; 0: far smaller than one cell, -1: far larger than the grid
    int expected;
};

const Fit kFits[] = {
    {"a little smaller, by one-cell steps", 0, 5, 5},
    {"two cells at least", 0, 0, 2},
    {"two cells at least from a later start", 3, 0, 5},
    {"no further than the grid", 0, -1, 7},
};

// Whatever the picture asks for, both sides keep at least two cells and stay inside
// the grid; in between, the canvas is the smallest that holds the picture.
TEST_F(CanvasFit, ACanvasSizedInPixelsFitsItsCellsInsideTheGrid)
{
    makeDocument(1, 1);
    DocData& doc = app().getDocData();
    for (const Fit& fit : kFits) {
        // canvasFor measures from the current start, so the rectangle begins at 0 here and gets
        // the start of the case only afterwards.
        doc.setCanvasRect(0, 0, 7, 7);
        float wanted = fit.between < 0 ? 1000.0f : 0.01f;
        if (fit.between > 0) {
            const QMath::Vec3 smaller = canvasFor(fit.between - 1, fit.between - 1);
            const QMath::Vec3 larger = canvasFor(fit.between, fit.between);
            // Halfway between the canvases of 4 and 5 cells, a picture no longer fits 4, so 5 is
            // the smallest count that holds it.
            wanted = 0.5f * (smaller.x + larger.x);
        }
        doc.setCanvasRect(fit.x0, fit.x0, 7, 7);
        doc.sizeInPixels = 1;
        doc.pixelsPerCell = 16;
        doc.pixelScale = 1;
        // With 16 pixels per cell and a scale of 1, a wanted size of 1000 asks for 16000 pixels,
        // while 0.01 rounds to 0. The empty picture must still leave two cells.
        doc.pixelWidth = int32_t(std::lround(wanted * 16.0f));
        doc.pixelHeight = doc.pixelWidth;
        app().adjustCanvasSize();
        EXPECT_EQ(doc.x0, fit.x0) << fit.name;
        EXPECT_EQ(doc.x1, fit.expected) << fit.name;
        EXPECT_EQ(doc.y0, fit.x0) << fit.name;
        EXPECT_GE(doc.y1 - doc.y0, DocData::kMinCanvasCells) << fit.name;
        EXPECT_LE(doc.y1, FavelApp::FAVEL_HEIGHT) << fit.name;
    }
    doc.sizeInPixels = 0;
}

TEST_F(CanvasFit, ACanvasSizedInCellsKeepsItsRectangle)
{
    makeDocument(1, 1);
    DocData& doc = app().getDocData();
    doc.sizeInPixels = 0;
    const int x0 = doc.x0, x1 = doc.x1, y0 = doc.y0, y1 = doc.y1;
    // Both flags are raised first, so finding them down afterwards shows that the call drops the
    // cached layers even when the rectangle does not change.
    app().mLowerCacheValid = app().mUpperCacheValid = true;
    app().adjustCanvasSize();
    EXPECT_EQ(doc.x0, x0);
    EXPECT_EQ(doc.x1, x1);
    EXPECT_EQ(doc.y0, y0);
    EXPECT_EQ(doc.y1, y1);
    EXPECT_FALSE(app().mLowerCacheValid || app().mUpperCacheValid);
}

} // namespace
