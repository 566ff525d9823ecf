// Edits of the document as a whole: replacing the settings record, the cell
// records' own coordinates, the cell resolution and fitting a canvas sized in pixels.
#include "support/SmallDocument.h"

#include "document/DocData.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "files/UndoField.h"

#include <vector>

namespace {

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
    EXPECT_FLOAT_EQ(app().getUndoState(0)->oldDocData.glowAmount, DocData().glowAmount);
    EXPECT_FLOAT_EQ(app().getUndoState(0)->newDocData.glowAmount, 0.75f);

    // The same settings again change nothing and record nothing.
    app().setDocData(wanted);
    EXPECT_EQ(records(), expected);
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
    const float panX = doc.viewPanX, panY = doc.viewPanY;
    DocData wanted = doc;
    wanted.pixelsPerCell = 8;
    app().setUndoSuspended(true);
    app().setDocData(wanted);
    app().setUndoSuspended(false);
    EXPECT_FLOAT_EQ(app().getTargetZoom(), 10.0f);
    EXPECT_FLOAT_EQ(doc.viewPanX, panX * 2.0f);
    EXPECT_FLOAT_EQ(doc.viewPanY, panY * 2.0f);
    doc.sizeInPixels = 0;
}

TEST_F(DocumentEdits, CellRecordsAreRenumberedFromTheirPlace)
{
    Cel* cel = app().justAddCel(0, 0, Cel::FavelCel);
    ASSERT_NE(cel, nullptr);
    ASSERT_NE(cel->favels(), nullptr);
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
    app().getLayer(0)->mStatic.pixelLayer = 1;
    app().getLayer(0)->mStatic.imageSizeMode = 2;
    EXPECT_FALSE(app().canChangeFavelResolution());
    app().getLayer(0)->mStatic.imageSizeMode = 0;
    EXPECT_TRUE(app().canChangeFavelResolution());
}

} // namespace

namespace {

class CanvasFit : public SmallDocument {};

TEST_F(CanvasFit, ACanvasSizedInCellsKeepsItsRectangle)
{
    makeDocument(1, 1);
    DocData& doc = app().getDocData();
    doc.sizeInPixels = 0;
    const int x0 = doc.x0, x1 = doc.x1, y0 = doc.y0, y1 = doc.y1;
    app().mLowerCacheValid = app().mUpperCacheValid = true;
    app().adjustCanvasSize();
    EXPECT_EQ(doc.x0, x0);
    EXPECT_EQ(doc.x1, x1);
    EXPECT_EQ(doc.y0, y0);
    EXPECT_EQ(doc.y1, y1);
    EXPECT_FALSE(app().mLowerCacheValid || app().mUpperCacheValid);
}

} // namespace
