// The commands that canvas keys run: Delete erases the selection (or discards the
// floating cells), Escape drops the selection, and the display-mode switch; each
// one undo step with its script event.
#include "support/SmallDocument.h"

#include "brush/PixelBrush.h"
#include "files/UndoField.h"
#include "geometry/FavelDrawer.h"
#include "tools/MoveBuffer.h"
#include "support/ToolRecorder.h"

#include <Qt>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Sends keys and direct calls to the application and checks the cel, the selection, the undo
// records and the script log they leave behind. A recording tool stands in for the real one; its
// answer decides whether a key reaches the application's own command. The document has one cel
// whose top row is red, with outlines on two cells, so selected and untouched cells can be told
// apart by column. Tools, display mode and pixel selection outlive a test, so whoever changes them
// puts them back.
constexpr uint32_t kRed = 0xFF0000FFu;

// SetUp paints straight into the cel without undo records, so a test counts its own steps from 0.
// The recorders must be installed before the tool is chosen, or the active tool would be a real
// one.
class RoutingCommandsTest : public SmallDocument {
protected:
    void SetUp() override
    {
        // The tool slots come from the application's start-up.
        if (!app().getTool(FavelApp::PAINT, false)) {
            app().earlyInit();
            app().init();
        }
        SmallDocument::SetUp();
        ToolRecorder::installRecorders();
        cel = makeOneCelDocument();
        app().setTool(FavelApp::PAINT);
        // True lets a key go on to the application; false means that the tool has used it.
        active().mInterruptAnswer = true;
        for (int x = 0; x < kSide; ++x)
            paint(cel, x, 0, kRed);
        cel->outlines.byIndex(1 * 30 + 2).width = 1; // cell (1, 0)
        cel->outlines.byIndex(5 * 30 + 2).width = 1; // cell (5, 0)
        cel->outlines.updateOrderedList(false);
        app().copyToPrevoiusState();
        app().mScripting.clearLog();
    }

    void TearDown() override
    {
        app().getMoveBuffer()->clear();
        app().setSelectionArea({}, true);
        // The real tools again, for the tests that follow in this process.
        app().setupTools();
        SmallDocument::TearDown();
    }

    // Works only while a recorder is the active tool. After setupTools the cast gives null, and
    // dereferencing that is undefined, so the image cel test does not call this once it has the
    // real tools.
    static ToolRecorder& active() { return *dynamic_cast<ToolRecorder*>(app().getActiveTool()); }

    static void select(const std::vector<int>& columns)
    {
        std::vector<ZizIndex> cells;
        // Cells are numbered row by row, so in row 0 the index equals the column.
        for (int x : columns)
            cells.emplace_back(x);
        app().setSelectionArea(cells, false);
    }

    static uint32_t colour(int x, int y) { return app().getCurrentCel()->favels()[x + y * kSide].colorWord(); }
    // Asks only whether an entry exists for the cell, not whether it has a line; an entry with no
    // lines counts as outlined too.
    static bool outlined(int x, int y)
    {
        const auto it = app().getCurrentCel()->outlines.cells.find(QMath::IVec2(x, y));
        return it != app().getCurrentCel()->outlines.cells.end();
    }
    static bool logHas(const std::string& event) { return app().mScripting.log().find(event) != std::string::npos; }

    Cel* cel = nullptr;
};

TEST_F(RoutingCommandsTest, DeleteErasesTheSelectedCellsAndTheirOutlinesInOneStep)
{
    select({1, 2});
    app().keyboard(Qt::Key_Delete, true, false);
    EXPECT_EQ(colour(1, 0), 0u);
    EXPECT_EQ(colour(2, 0), 0u);
    EXPECT_EQ(colour(3, 0), kRed);
    EXPECT_FALSE(outlined(1, 0));
    EXPECT_TRUE(outlined(5, 0));
    ASSERT_EQ(app().getUndoCount(), 1);
    EXPECT_EQ(app().getUndoState(0)->action, UndoField::Stroke);
    EXPECT_EQ(app().getUndoState(0)->name, "Clear");
    EXPECT_TRUE(logHas("Clear"));
}

TEST_F(RoutingCommandsTest, DeleteWithoutASelectionOrWhenTheToolUsedTheKeyDoesNothing)
{
    // The first pass has no selection and a tool that lets the key through; the second has a
    // selection but the tool keeps the key. Either reason alone must stop the command.
    for (bool toolUsesKey : {false, true}) {
        active().mInterruptAnswer = !toolUsesKey;
        if (toolUsesKey)
            select({1});
        app().keyboard(Qt::Key_Backspace, true, false);
        EXPECT_EQ(colour(1, 0), kRed) << toolUsesKey;
        EXPECT_EQ(app().getUndoCount(), 0) << toolUsesKey;
    }
}

TEST_F(RoutingCommandsTest, DeleteDiscardsFloatingCellsAndLeavesTheCel)
{
    select({3});
    // Zeroed first, so the cell floats at (3, 0), right above the selected red cell. If the
    // command erased the cel instead of the buffer, column 3 would lose its red.
    Favel floating{};
    floating.x = 3;
    floating.color[3] = 255;
    app().getMoveBuffer()->favels.push_back(floating);
    app().clear(true, false, true);
    EXPECT_FALSE(app().getMoveBuffer()->hasContent());
    EXPECT_EQ(colour(3, 0), kRed);
    ASSERT_EQ(app().getUndoCount(), 1);
    const UndoField* record = app().getUndoState(0);
    EXPECT_EQ(record->action, UndoField::ModifyMovebuffer);
    // The record keeps the buffer from before and after the command: one cell, then none.
    EXPECT_EQ(record->oldMoveBuffer.favels.size(), 1u);
    EXPECT_TRUE(record->newMoveBuffer.favels.empty());
}

TEST_F(RoutingCommandsTest, DeleteOnAMaskFillsWithTheBackgroundGreyAtTheBrushOpacity)
{
    app().getLayer(0)->mType = Layer::LayerMask;
    app().mBackgroundGrey = 0.5f;
    app().mBrushOpacity = 1.0f;
    select({4});
    app().clear(true, false, true);
    // Half of 255 is 127.5, cut to 127 or 0x7F in each colour channel; the full brush opacity
    // gives the alpha of 0xFF.
    EXPECT_EQ(colour(4, 0), 0xFF7F7F7Fu);
    EXPECT_EQ(colour(5, 0), kRed);
    app().getLayer(0)->mType = Layer::LayerPlain;
}

TEST_F(RoutingCommandsTest, ClearingAllWipesEveryCellAndALockedLayerRefuses)
{
    app().getLayer(0)->mStatic.locked = true;
    app().clear(true, true, false);
    EXPECT_EQ(app().mWarningText, "Can't modify a locked layer");
    EXPECT_EQ(colour(0, 0), kRed);
    app().getLayer(0)->mStatic.locked = false;

    // The same call as before, now unlocked. Nothing is selected, so the second argument is what
    // makes it take the whole cel, outlines included.
    app().clear(true, true, false);
    for (int x = 0; x < kSide; ++x)
        EXPECT_EQ(colour(x, 0), 0u) << x;
    EXPECT_TRUE(app().getCurrentCel()->outlines.cells.empty());
}

TEST_F(RoutingCommandsTest, EscapeDropsTheSelectionUnlessTheToolUsedIt)
{
    select({1, 2});
    active().mInterruptAnswer = false;
    app().keyboard(Qt::Key_Escape, true, false);
    EXPECT_EQ(app().getSelectedFavels().size(), 2u);

    active().mInterruptAnswer = true;
    // 27 is the plain character code for Escape and must do the same as Qt's own key value.
    app().keyboard(27, true, false);
    EXPECT_TRUE(app().getSelectedFavels().empty());
    EXPECT_FALSE(app().favelIsSelected(1, 0));
    ASSERT_EQ(app().getUndoCount(), 1);
    EXPECT_EQ(app().getUndoState(0)->action, UndoField::Select);
    EXPECT_EQ(app().getUndoState(0)->name, "Select None");
    EXPECT_TRUE(logHas("SelectNone"));

    // Quietly: no record and no event.
    select({3});
    // The event of the Escape above is still in the log and would be found by the check below.
    app().mScripting.clearLog();
    app().selectNone(true);
    EXPECT_TRUE(app().getSelectedFavels().empty());
    EXPECT_EQ(app().getUndoCount(), 1);
    EXPECT_FALSE(logHas("SelectNone"));
}

TEST_F(RoutingCommandsTest, TheDisplayModeIndexCountsOfferedModesAndRecordsTheSwitch)
{
    // The two deprecated modes stand last, so every index names the mode at its position.
    const std::vector<FavelDrawer*>& modes = app().getDrawers();
    // Ends on 0, so that the switch to 1 below starts from the first mode and its record has
    // modes[0] as the old name.
    for (int index : {1, 2, 3, 4, 5, 0}) {
        app().setCurrentDrawer(index);
        EXPECT_EQ(app().getCurrentDrawerIndex(), index);
    }
    app().clearUndo();
    app().mScripting.clearLog();
    app().setCurrentDrawer(1);
    EXPECT_TRUE(logHas("SetRenderMode " + modes[1]->getName()));
    ASSERT_GE(app().getUndoCount(), 1);
    const UndoField* record = app().getUndoState(0);
    EXPECT_EQ(record->action, UndoField::SetRenderMode);
    EXPECT_EQ(record->name, "Change Render Mode");
    EXPECT_EQ(record->oldDrawerName, modes[0]->getName());
    EXPECT_EQ(record->newDrawerName, modes[1]->getName());

    // Beyond the list, or a name no mode has, changes nothing.
    app().setCurrentDrawer(17);
    app().setCurrentDrawer(std::string("Plus"));
    EXPECT_EQ(app().getCurrentDrawerIndex(), 1);
    app().setCurrentDrawer(std::string("Voronoi"));
    EXPECT_EQ(modes[size_t(app().getCurrentDrawerIndex())]->getName(), "Voronoi");
    app().setCurrentDrawer(0);
}

TEST_F(RoutingCommandsTest, SwitchingModesLowersTheCellBrushToTheModesMaximum)
{
    app().setCurrentDrawer(1);
    app().setBrushSize(500, true);
    app().setCurrentDrawer(0);
    // 500 was set under mode 1; going back to mode 0 has to bring the size down to that mode's own
    // limit.
    EXPECT_EQ(app().getBrushSize(), app().getCurrentDrawer()->getMaxBrushSize());
}

TEST_F(RoutingCommandsTest, OnAnImageCelDeleteGoesToThePixelBrushAlsoThroughAnInstance)
{
    // The recorders took the place of the real tools, and this test needs the real pixel brush to
    // handle the key.
    app().setupTools();
    cel->changeType(Cel::ImageCel);
    ASSERT_TRUE(app().imageCelSelected());
    ImageData opaque = ImageData::blank(8, 8);
    opaque.valid = true;
    std::memset(opaque.pixels, 0xff, size_t(opaque.byteCount()));
    cel->setImage(opaque);
    PixelBrush::pixelSelection = {{0, 0, 1.0f}};
    PixelBrush::updateSelectionLookup();
    const PixelBrush::PixelSharedInfo area = PixelBrush::gatherSharedData();
    // The offset of the alpha byte in an image 8 pixels wide with 4 bytes per pixel: pixel (2, 1)
    // gives (8 + 2) * 4 + 3 = 43. The assertion below keeps it inside the image before it is used.
    const int64_t at = (int64_t(area.minY) * 8 + area.minX) * 4 + 3;
    ASSERT_TRUE(area.minX >= 0 && area.minY >= 0 && area.minX < 8 && area.minY < 8);
    app().keyboard(Qt::Key_Delete, true, false);
    EXPECT_EQ(cel->image()->pixels[at], 0);
    app().clearUndo();
    // The pixel selection is static and would otherwise carry over into later tests.
    PixelBrush::reset();
    // Without pixels there is no current image for the pixel brush: the image cel
    // refuses the edit.
    cel->setImage(ImageData());
    app().mWarningText.clear();
    app().keyboard(Qt::Key_Delete, true, false);
    EXPECT_EQ(app().mWarningText, "This tool requires a pixel layer.");
    EXPECT_EQ(app().getUndoCount(), 0);

    Cel* instance = new Cel(Cel::InstanceCel);
    instance->mProperties.layer = 0;
    instance->mProperties.instanceTarget = cel->mUID;
    app().adoptCel(instance);
    // The slot is written by hand, without a rebuild, so that frame 0 shows the instance. The
    // original cel stays in the table as its target and gets its slot back at the end.
    app().getKeyFrame(0).celInLayer[0] = instance->mIndex;
    EXPECT_TRUE(app().imageCelSelected());
    EXPECT_TRUE(app().getActiveTool()->isPixelTool());
    instance->mProperties.instanceTarget = 0xBEEF; // a broken link shows no image
    EXPECT_FALSE(app().imageCelSelected());
    app().getKeyFrame(0).celInLayer[0] = cel->mIndex;
}

TEST_F(RoutingCommandsTest, TheEndOfAStrokeAndFocusLossPruneEmptyOutlineEntries)
{
    // An entry whose lines were all erased holds nothing and goes at the next idle moment.
    const QMath::IVec2 erased(3, 3);
    for (bool byFocusLoss : {false, true}) {
        cel->outlines.cells[erased] = OutlineData();
        cel->outlines.cells[erased].key = erased;
        app().startStroke();
        EXPECT_TRUE(cel->isEditing());
        if (byFocusLoss) {
            // A held button makes this a stroke in progress, which losing the focus must end just
            // as finishStroke does.
            app().mouseClick(FavelApp::LEFT_BUTTON, true);
            app().lostFocus();
        } else {
            app().finishStroke();
        }
        EXPECT_FALSE(app().doingStroke()) << byFocusLoss;
        EXPECT_EQ(cel->outlines.cells.count(erased), 0u) << byFocusLoss;
        // The outline with a width survives, so only entries without lines are pruned.
        EXPECT_TRUE(outlined(1, 0)) << byFocusLoss;
    }
}

} // namespace
