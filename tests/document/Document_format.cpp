// The document's tables in the format library alone: layers, cels and frames, the
// rebuilds that derive the frame tables from the cels, the cell selection and the
// combined cel, on a document that no application holds.
#include "document/Document.h"
#include "support/GridSide.h"
#include "tools/MoveBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A document that records what it tells its program.
class ObservedDocument final : public Document {
public:
    // The document is a member of the fixture and gtest builds a new fixture for each test, so
    // these counts start at zero every time. Tests may compare them with plain numbers unless
    // their own set-up already raises them.
    int tablesChanges = 0;
    int previewChanges = 0;
    int selectionChanges = 0;
    std::vector<std::string> moves;
    MoveBuffer floating;

    // Logs the request as "layer:frame" and then lets the base class do the move, so the document
    // ends up where it would without the observer. Calls the base class makes itself arrive here
    // too: replaceFrames() reaches it through the virtual call.
    void moveCurrentCel(int layer, int frame) override
    {
        moves.push_back(std::to_string(layer) + ":" + std::to_string(frame));
        Document::moveCurrentCel(layer, frame);
    }
    void selectionChanged() override { ++selectionChanges; }

private:
    // The base declares this const but wants a pointer that can be written through, and inside a
    // const method the member counts as const. The cast is valid because the fixture's document is
    // not a const object.
    MoveBuffer* floatingCells() const override { return const_cast<MoveBuffer*>(&floating); }
    void tablesChanged() override { ++tablesChanges; }
    void framePreviewsChanged() override { ++previewChanges; }
};

// A 16 x 16 grid with an 8 x 8 canvas at (2, 2), a root and the document installed
// for its cels and layers.
class DocumentTables : public ::testing::Test {
protected:
    static constexpr int kSide = 16;

    void SetUp() override
    {
        ASSERT_EQ(installedCelDocument(), nullptr) << "these tests run without the application";
        // Has to come before any cel is allocated: cellIndex() computes with kSide, and its
        // results fit the cels only while the grid has the same side.
        mGrid.set(kSide);
        installCelDocument(&doc);
        doc.clearLayers();
        DocData& settings = doc.docData();
        // The upper bounds are exclusive, so the canvas covers 2 to 9 on both axes, 64 cells in
        // all.
        settings.x0 = settings.y0 = 2;
        settings.x1 = settings.y1 = 10;
        doc.updateSLUT();
    }
    void TearDown() override
    {
        // The document dies with the fixture, after this method, so the program-wide pointer has
        // to be cleared here or it would outlive its target.
        installCelDocument(nullptr);
        mGrid.restore();
    }

    // Adoption comes first because it gives the layer its number, the table place that addChild()
    // then hangs under the root, layer -1.
    Layer* addLayer(Layer::LayerType type = Layer::LayerPlain)
    {
        Layer* layer = new Layer(type);
        doc.adoptLayer(layer);
        doc.getLayer(-1)->addChild(layer->mNumber, -1);
        return layer;
    }
    // A cel keyed at the frame on the layer, appended to the cel table.
    Cel* keyCel(int layer, int frame)
    {
        // Fills in the id, layer and key frame before the cel enters the table. Tests that read
        // the frame tables or the current cel afterwards call a rebuild first, since those are
        // derived from these properties.
        Cel* cel = new Cel(Cel::FavelCel);
        cel->allocate(false);
        cel->mUID = doc.newCelUID();
        cel->mProperties.layer = int16_t(layer);
        cel->mProperties.firstFrame = int16_t(frame);
        doc.adoptCel(cel);
        return cel;
    }
    // Per frame, the table index of the layer's cel ("." for none).
    std::string column(int layer) const
    {
        // Keys at frames 0 and 3 of a five-frame layer give "0 0 0 1 1" when their cels have
        // indices 0 and 1. The numbers are places in the whole cel table, not counts within the
        // layer.
        std::string row;
        for (int f = 0; f < doc.getNumAnimationFrames(); ++f) {
            const int cel = doc.getKeyFrame(f).celInLayer[layer];
            row += (f ? " " : "") + (cel < 0 ? std::string(".") : std::to_string(cel));
        }
        return row;
    }
    static void paint(Cel& cel, int x, int y, uint8_t r, uint8_t alpha)
    {
        Favel* cell = cel.favelAt(QMath::IVec2(x, y));
        // A fatal assertion leaves only this helper, not the test that called it, and it needs a
        // function returning void.
        ASSERT_NE(cell, nullptr);
        cell->color[0] = r;
        cell->color[3] = alpha;
    }
    // Cells are numbered row by row, so (3, 3) is 3 + 3 * 16 = 51 and the last cell is 255.
    static int cellIndex(int x, int y) { return x + y * kSide; }
    std::vector<int> selectedIndices() const
    {
        std::vector<int> indices;
        for (const ZizIndex& entry : doc.getSelectedFavels())
            indices.push_back(entry.index);
        return indices;
    }

    ObservedDocument doc;

private:
    testsupport::GridSize mGrid;
};

TEST_F(DocumentTables, LayersAndCelsAreNumberedByTheirTablePlaces)
{
    EXPECT_EQ(doc.getLayer(-1)->mType, Layer::LayerRoot);
    EXPECT_EQ(doc.getLayer(-2), nullptr);
    EXPECT_EQ(addLayer()->mNumber, 0);
    EXPECT_EQ(addLayer(Layer::LayerGroup)->mNumber, 1);
    EXPECT_EQ(doc.getLayerCount(), 2);

    Cel* first = keyCel(0, 0);
    Cel* second = keyCel(1, 0);
    EXPECT_EQ(first->mIndex, 0);
    EXPECT_EQ(second->mIndex, 1);
    EXPECT_EQ(doc.layerOf(*second), doc.getLayer(1));
    // A wrong hint still finds the cel by its id; an id no cel has finds nothing.
    EXPECT_EQ(doc.getCelByUID(second->mUID, 0), second);
    EXPECT_EQ(doc.getCelByUID(second->mUID, 1), second);
    // Asking for an id attaches it to nothing: the lookup stays null until setCelUID() hands the
    // id to the first cel.
    const uint32_t fresh = doc.newCelUID();
    EXPECT_NE(fresh, 0u);
    EXPECT_EQ(doc.getCelByUID(fresh, -1), nullptr);
    doc.setCelUID(*first, fresh);
    EXPECT_EQ(doc.getCelByUID(fresh, -1), first);
    EXPECT_EQ(doc.getInstancesOfCel(0), std::vector<Cel*>());
}

TEST_F(DocumentTables, ClearingTheCelsEmptiesTheFramesAndTheLayers)
{
    addLayer();
    keyCel(0, 0);
    // Without this rebuild the current cel and the layer's list might already be empty, and the
    // checks after clearCels() would prove nothing. The two assertions below make sure there is
    // something to clear.
    doc.rebuildFramesAndLayers();
    ASSERT_EQ(doc.getCurrentCel(), doc.getCelAtIndex(0));
    ASSERT_EQ(doc.getLayer(0)->mCels.size(), 1u);

    doc.clearCels();
    EXPECT_EQ(doc.getCelCount(), 0);
    EXPECT_EQ(doc.getCurrentCel(), nullptr);
    EXPECT_TRUE(doc.getLayer(0)->mCels.empty());
}

TEST_F(DocumentTables, TheLayerTableRefusesALayerPastItsLimit)
{
    for (int n = 0; n < Document::kMaxLayers; ++n)
        ASSERT_EQ(doc.adoptLayer(new Layer(Layer::LayerPlain)), n);
    // A refused layer is not taken over, so it can live on the stack and be destroyed here as
    // usual.
    Layer extra(Layer::LayerPlain);
    EXPECT_EQ(doc.adoptLayer(&extra), -1);
    EXPECT_EQ(doc.getLayerCount(), Document::kMaxLayers);
}

TEST_F(DocumentTables, AKeyCelShowsUntilTheNextKeyOfItsLayer)
{
    addLayer();
    addLayer();
    doc.setNumAnimationFrames(5);
    keyCel(0, 0);
    keyCel(0, 3);
    // The layer's first key is at frame 1, so frame 0 shows nothing there. This is the third cel
    // adopted, hence index 2 in the column.
    keyCel(1, 1);
    doc.rebuildFramesAndLayers();

    EXPECT_EQ(column(0), "0 0 0 1 1");
    EXPECT_EQ(column(1), ". 2 2 2 2");
    const Layer& lower = *doc.getLayer(0);
    ASSERT_EQ(lower.mFrames.size(), 5u);
    EXPECT_EQ(lower.mFrames[2].cel, doc.getCelAtIndex(0));
    EXPECT_FALSE(lower.mFrames[2].isKey);
    EXPECT_TRUE(lower.mFrames[3].isKey);
    bool isKey = false;
    // The last argument reports whether the cel is keyed at the asked frame or only held there:
    // frame 4 still shows the cel keyed at frame 1.
    EXPECT_EQ(doc.getCel(1, 4, isKey), doc.getCelAtIndex(2));
    EXPECT_FALSE(isKey);
    EXPECT_EQ(doc.getCel(1, 1, isKey), doc.getCelAtIndex(2));
    EXPECT_TRUE(isKey);
    EXPECT_EQ(doc.getFirstCelInLayer(0), doc.getCelAtIndex(0));
    EXPECT_GT(doc.previewChanges, 0) << "frames that show other cels lose their previews";
}

TEST_F(DocumentTables, ALayerRebuiltAloneTellsTheProgramItsPicturesAreStale)
{
    addLayer();
    doc.setNumAnimationFrames(3);
    keyCel(0, 0);
    doc.rebuildFramesAndLayers();
    // The full rebuild above may have counted as well, so only the difference made by the
    // single-layer rebuild is checked.
    const int before = doc.tablesChanges;

    Cel* later = keyCel(0, 2);
    doc.rebuildLayerFrames(0);
    EXPECT_EQ(column(0), "0 0 1");
    EXPECT_EQ(doc.getLayer(0)->mFrames[2].cel, later);
    EXPECT_EQ(later->mPreviewNote, "Keyframes replaced");
    EXPECT_EQ(doc.tablesChanges, before + 1);
}

TEST_F(DocumentTables, FewerFramesMoveTheCurrentCelOntoTheLastOne)
{
    addLayer();
    doc.setNumAnimationFrames(4);
    keyCel(0, 0);
    doc.rebuildFramesAndLayers();
    doc.moveCurrentCel(0, 3);
    // Drops the "0:3" logged by the move just above, leaving only what replaceFrames() causes.
    doc.moves.clear();

    // Frame 3 is gone once two frames remain, so the current frame falls to 2 - 1 = 1 and the move
    // is logged as "0:1".
    std::vector<KeyFrame> two(2);
    two[0].celInLayer[0] = two[1].celInLayer[0] = 0;
    doc.replaceFrames(two.data(), 2);
    EXPECT_EQ(doc.getNumAnimationFrames(), 2);
    EXPECT_EQ(doc.getCurrentFrame(), 1);
    EXPECT_EQ(doc.moves, std::vector<std::string>{"0:1"});
    EXPECT_EQ(doc.getCelAtIndex(0)->mPreviewNote, "Keyframes replaced");
}

TEST_F(DocumentTables, SelectionAreaKeepsEachGridCellOnce)
{
    // The list names cell 51 twice and ends with 256, one past the last cell. Both extras are
    // dropped, the rest keep their order, and the whole call notifies once.
    const std::vector<ZizIndex> cells{ZizIndex(cellIndex(3, 3)), ZizIndex(cellIndex(4, 3)),
                                      ZizIndex(cellIndex(3, 3)), ZizIndex(kSide * kSide)};
    doc.setSelectionArea(cells, false);
    EXPECT_EQ(selectedIndices(), (std::vector<int>{cellIndex(3, 3), cellIndex(4, 3)}));
    EXPECT_EQ(doc.selectionPositionOf(cellIndex(4, 3)), 1);
    EXPECT_EQ(doc.selectionChanges, 1);
    EXPECT_TRUE(doc.verifySLUT());
}

TEST_F(DocumentTables, DeselectingSwapsTheLastEntryIntoTheGap)
{
    for (int x = 3; x < 6; ++x)
        doc.selectFavel(ZizIndex(cellIndex(x, 4)));
    // The selection holds 67, 68, 69. Removing 67 moves the last entry into slot 0, giving 69, 68,
    // so the lookup from cell to position has to follow the moved entry as well. An unselected
    // cell has position -1.
    doc.deselectFavel(3, 4);
    EXPECT_EQ(selectedIndices(), (std::vector<int>{cellIndex(5, 4), cellIndex(4, 4)}));
    EXPECT_EQ(doc.selectionPositionOf(cellIndex(5, 4)), 0);
    EXPECT_EQ(doc.selectionPositionOf(cellIndex(3, 4)), -1);
    EXPECT_TRUE(doc.verifySLUT());
}

TEST_F(DocumentTables, ASelectedCellCountsOnlyOnTheCanvas)
{
    addLayer();
    doc.selectFavel(ZizIndex(cellIndex(2, 2)));
    // The cell can be entered in the selection although it lies off the canvas; the bounds matter
    // when favelIsSelected() is asked.
    doc.selectFavel(ZizIndex(cellIndex(12, 12)));
    EXPECT_TRUE(doc.favelIsSelected(2, 2));
    EXPECT_FALSE(doc.favelIsSelected(12, 12)) << "outside the canvas";
    EXPECT_FALSE(doc.favelIsSelected(3, 2));
    // A wrapping layer wraps the position into the canvas first.
    doc.getLayer(0)->mStatic.tilingMode = 1;
    // The canvas starts at 2 and is 8 wide, so 10 wraps to 2 on both axes and lands on the
    // selected cell (2, 2).
    EXPECT_TRUE(doc.favelIsSelected(10, 10));
}

TEST_F(DocumentTables, CanvasCellsAreAddedColumnByColumn)
{
    addLayer();
    Cel* cel = keyCel(0, 0);
    paint(*cel, 5, 2, 255, 255);
    // Painted second but expected first: x is the outer loop, so column 4 precedes column 5 even
    // though its index, 116, is above 37.
    paint(*cel, 4, 7, 255, 255);
    doc.addCanvasCells(cel->favels(), true);
    EXPECT_EQ(selectedIndices(), (std::vector<int>{cellIndex(4, 7), cellIndex(5, 2)}));
    EXPECT_FALSE(doc.selectionCoversCanvas());

    // With false, unpainted cells are taken too. The two cells already selected keep positions 0
    // and 1 and are not added again, so the first new cell, (2, 2), sits at position 2 and the
    // next one down its column at 3.
    doc.addCanvasCells(cel->favels(), false);
    EXPECT_EQ(doc.getSelectedFavels().size(), 64u);
    EXPECT_TRUE(doc.selectionCoversCanvas());
    EXPECT_EQ(doc.getSelectedFavels()[2].index, cellIndex(2, 2));
    EXPECT_EQ(doc.getSelectedFavels()[3].index, cellIndex(2, 3));
}

TEST_F(DocumentTables, TheCombinedCelFlattensTheVisibleLayersAndTheFloatingCells)
{
    addLayer();
    addLayer();
    addLayer();
    Cel* lower = keyCel(0, 0);
    Cel* upper = keyCel(1, 0);
    Cel* hidden = keyCel(2, 0);
    // Flattening looks up each layer's cel for the frame, so the frame tables must be built before
    // the combined cel is updated.
    doc.rebuildFramesAndLayers();
    paint(*lower, 3, 3, 10, 255);
    paint(*upper, 3, 3, 200, 255);
    paint(*lower, 4, 3, 10, 255);
    paint(*hidden, 5, 3, 90, 255);
    doc.getLayer(2)->mStatic.visible = false;
    // Zeroed first, so only the fields set below carry values. The position and the index must
    // name the same cell: 6 + 3 * 16 = 54.
    Favel lifted{};
    lifted.x = 6;
    lifted.y = 3;
    lifted.index = cellIndex(6, 3);
    lifted.color[0] = 70;
    lifted.color[3] = 255;
    doc.floating.favels.push_back(lifted);

    doc.updateCombinedCelForFavels(0, 0, kSide, 0, kSide, false, false);
    const FavelCells combined = doc.getCombinedCel()->favels();
    // Colours pass through floats, so a byte may come out one lower.
    EXPECT_NEAR(combined->cell(cellIndex(3, 3)).color[0], 200, 1) << "the upper layer covers the lower";
    EXPECT_NEAR(combined->cell(cellIndex(4, 3)).color[0], 10, 1);
    EXPECT_EQ(combined->cell(cellIndex(5, 3)).color[3], 0) << "a hidden layer adds nothing";
    EXPECT_NEAR(combined->cell(cellIndex(6, 3)).color[0], 70, 1) << "the cells floating over the current cel";
}

} // namespace
