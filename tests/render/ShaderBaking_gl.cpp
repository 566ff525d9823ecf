// Baking effects into cells and outline colours in a real context: an inverting
// test effect on a small cell cel, read back from the document.
#include "RenderPathGLFixture.h"

#include "color/ColorAdjustmentDialog.h"
#include "document/Cel.h"
#include "foundation/Settings.h"
#include "layers/ShaderProperties.h"
#include "render/GLCaps.h"
#include "render/GLResources.h"
#include "render/TykShader.h"
#include "support/GLFixture.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Flips the three colour bytes and leaves the top byte, alpha, as it is: 0xFF102030 becomes
// 0xFFEFDFCF. Applying it twice gives the first value back, which the pass-count test relies on.
uint32_t inverted(uint32_t rgba) { return rgba ^ 0x00FFFFFFu; }

// Painted cells: columns 2 .. 6 and rows 1 .. 5, each its own colour.
uint32_t colourAt(int x, int y) { return 0xFF000000u | uint32_t(100 + x) << 16 | uint32_t(30 * y) << 8 | uint32_t(20 * x); }
// Both ends are included, which makes 5 x 5 cells with empty cells around them, so a test also
// notices when a bake colours cells that were empty.
bool painted(int x, int y) { return x >= 2 && x <= 6 && y >= 1 && y <= 5; }

} // namespace

// Sets up a small document with one painted cell cel on layer 0 and gives the tests helpers to
// compare it with its painted state. Tests change it through the app, then check the cells, the
// outline colours and the undo records.
class ShaderBakingGLTest : public RenderPathGLFixture {
protected:
    void SetUp() override
    {
        // A fatal failure in the base setup returns from that function alone, so it has to be
        // passed on here before the document is touched.
        ASSERT_NO_FATAL_FAILURE(RenderPathGLFixture::SetUp());
        testsupport::setCanvas(0, 0, kSide, kSide);
        makeDocument(2, 1);
        mCel = addCel(0);
        // Selecting the cel is kept out of the undo history, and the history is then emptied, so
        // records() shows just what the test itself does.
        app().setUndoSuspended(true);
        app().setCel(0, 0);
        app().setUndoSuspended(false);
        app().clearUndo();
    }

    void TearDown() override
    {
        // The selection belongs to the app and not to this fixture, so it is emptied before the
        // base class tears down.
        app().setSelectionArea({}, true);
        RenderPathGLFixture::TearDown();
    }

    // The test effect that inverts colour once per pass.
    static TykShader* invertShader() { return installTestEffect("Invert", "Invert.frag"); }

    // The name matters beyond display: an undo record carries it, and processImage fails when no
    // effect has it. The pass count goes into all four parts of the value; 0 is allowed and runs
    // the effect no times.
    static ShaderProperties invert(float passes = 1.0f)
    {
        ShaderProperties properties(invertShader());
        properties.name = "Invert";
        properties.getProperty("Render_Passes")->fill(QMath::Vec4(passes, passes, passes, passes));
        return properties;
    }

    static Cel* addCel(int layerNumber)
    {
        Cel* cel = new Cel(Cel::FavelCel);
        cel->allocate(false);
        cel->mProperties.layer = int16_t(layerNumber);
        // The cel is handed to the app first, and its index is read only after that, to link it
        // into key frame 0.
        app().adoptCel(cel);
        app().getLayer(layerNumber)->mCels.push_back(cel);
        app().getKeyFrame(0).celInLayer[size_t(layerNumber)] = cel->mIndex;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (painted(x, y))
                    paint(cel, x, y, colourAt(x, y));
        // The cells, the layer's list and the key frame were all changed directly above, so the
        // bounds and the frame and layer data are brought up to date before a test uses them.
        cel->recalcBounds();
        app().rebuildFramesAndLayers();
        return cel;
    }

    // A line in slot 0 of two cells, one inside the painted box and one outside it.
    void outline()
    {
        // The painted box ends at column 6 and row 5, so (3, 2) lies inside it and (7, 7) outside.
        for (const QMath::IVec2 cell : {QMath::IVec2(3, 2), QMath::IVec2(7, 7)}) {
            // Outlines are stored cell by cell with kSlots entries each, so the cell's number
            // times kSlots is its slot 0.
            Outline& line = mCel->outlines.byIndex((cell.y * kSide + cell.x) * OutlineData::kSlots);
            line.width = 255;
            line.setColorWord(0xFF204060u);
        }
        mCel->outlines.updateOrderedList(true);
    }

    uint32_t lineColour(int x, int y) { return mCel->getOutline(QMath::IVec2(x, y), 0).colorWord(); }
    uint32_t cell(int x, int y) { return mCel->cellAt(QMath::IVec2(x, y)).colorWord(); }

    // Every cell as it was painted, inverted where inverts says so.
    template <typename Inverts> void expectCells(Inverts inverts)
    {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const uint32_t before = painted(x, y) ? colourAt(x, y) : 0u;
                // The predicate counts for painted cells alone. One that returns true everywhere
                // still expects empty cells to stay 0, and one that returns false expects the
                // picture as it was painted.
                EXPECT_EQ(cell(x, y), inverts(x, y) && painted(x, y) ? inverted(before) : before)
                    << "cell " << x << ", " << y;
            }
    }

    Cel* mCel = nullptr;
};

TEST_F(ShaderBakingGLTest, ASelectionLimitsTheCellsButNotTheOutlines)
{
    outline();
    // Selects the cells (3, 2) and (4, 2), written as row times width plus column.
    app().setSelectionArea({ZizIndex(2 * kSide + 3), ZizIndex(2 * kSide + 4)}, false);
    app().bakeShader(mCel, invert(), true, false);

    expectCells([](int x, int y) { return y == 2 && (x == 3 || x == 4); });
    EXPECT_EQ(lineColour(3, 2), inverted(0xFF204060u));
    EXPECT_EQ(lineColour(7, 7), inverted(0xFF204060u)) << "outside the selection and the painted box";
    ASSERT_EQ(records().size(), 1u);
    // One record covers cells and outlines together, and the single undo below has to restore
    // both.
    EXPECT_EQ(records()[0], (Record{UndoField::Stroke, "Invert", false, ""}));

    app().undo(false);
    expectCells([](int, int) { return false; });
    EXPECT_EQ(lineColour(3, 2), 0xFF204060u);
    EXPECT_EQ(lineColour(7, 7), 0xFF204060u);
}

TEST_F(ShaderBakingGLTest, EachRenderPassRunsTheEffectOnce)
{
    struct Case {
        float passes;
        bool inverts;
    };
    // Each pass inverts once, so an odd count changes the colours and an even one gives them back.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{3, true}}) {
        SCOPED_TRACE(c.passes);
        const uint32_t before = cell(4, 3);
        app().bakeShader(mCel, invert(c.passes), false, false);
        EXPECT_EQ(cell(4, 3), c.inverts ? inverted(before) : before);
        // The same bake again cancels the first: 3 + 3 passes are 6 inversions. Every case
        // therefore starts from the painted cells.
        app().bakeShader(mCel, invert(c.passes), false, false);
        expectCells([](int, int) { return false; });
    }
    EXPECT_TRUE(records().empty()) << "without makeUndo nothing is recorded";
}

TEST_F(ShaderBakingGLTest, CellsBeyondTheGPULimitAreBakedInTiles)
{
    const int limit = GLCaps::maxRenderbufferSize();
    // The limit is shared by the whole program, so it is put back before any check runs. Under it
    // the 5 x 5 painted cells can still be baked piece by piece, but processImage refuses an image
    // of that size.
    GLCaps::setMaxRenderbufferSize(8); // framebuffers of at most 3 x 3
    app().bakeShader(mCel, invert(), false, false);
    ImageData large = ImageData::blank(5, 5);
    const bool processedWhole = app().processImage(large, invert(), QMath::Matrix(), ImageData());
    GLCaps::setMaxRenderbufferSize(limit);

    expectCells([](int, int) { return true; });
    EXPECT_FALSE(processedWhole);
    EXPECT_EQ(large.pixels[0], 0) << "an image the GPU cannot hold comes back as it was";
}

TEST_F(ShaderBakingGLTest, AMissingShaderLeavesTheImage)
{
    ImageData image = ImageData::blank(2, 2);
    image.pixels[0] = 7;
    ShaderProperties missing = invert();
    // Everything but the name stays valid, so the failed lookup is what makes processImage return
    // false. The 7 written above shows that the pixels were not touched.
    missing.name = "No Such Effect";
    EXPECT_FALSE(app().processImage(image, missing, QMath::Matrix(), ImageData()));
    EXPECT_EQ(image.pixels[0], 7);
}

TEST_F(ShaderBakingGLTest, LayerEffectsBakeAtTheCelsFrameAndCanBeRemoved)
{
    app().getLayer(0)->addPostShader(invert());
    app().bakeShaders(app().getLayer(0), app().getLayer(0), true);

    expectCells([](int, int) { return true; });
    EXPECT_TRUE(app().getLayer(0)->mPostEffects.empty());
    // Baking the cells and removing the effect are two records under one group name, and one undo
    // takes back both.
    const std::vector<Record> all = records();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], (Record{UndoField::Stroke, "Bake Effects", true, "Bake Layer Effects"}));
    EXPECT_EQ(all[1], (Record{UndoField::ModifyPostProcessSettings, "Remove Post Effect", false, "Bake Layer Effects"}));

    app().undo(false);
    expectCells([](int, int) { return false; });
    EXPECT_EQ(app().getLayer(0)->mPostEffects.size(), 1u);
}

TEST_F(ShaderBakingGLTest, DisabledEffectsChangeNothingAndRecordOnlyTheirRemoval)
{
    for (const bool removeAfter : {false, true}) {
        SCOPED_TRACE(removeAfter);
        Layer& layer = *app().getLayer(0);
        // The first round keeps its effect, so the second finds it there; adding another would
        // make the count 2. Emptying the history below drops what this preparation may have
        // recorded.
        if (layer.mPostEffects.empty())
            layer.addPostShader(invert());
        layer.mPostEffects[0]->enabled = false;
        app().clearUndo();
        app().bakeShaders(&layer, &layer, removeAfter);

        expectCells([](int, int) { return false; });
        EXPECT_EQ(layer.mPostEffects.size(), removeAfter ? 0u : 1u);
        const std::vector<Record> expected =
            removeAfter ? std::vector<Record>{{UndoField::ModifyPostProcessSettings, "Remove Post Effect", false, ""}}
                        : std::vector<Record>{};
        EXPECT_EQ(records(), expected) << "a bake that changed no cell leaves no step of its own";
    }
    // Takes back the removal made in the second round, which is the one record left.
    app().undo(false);
    EXPECT_EQ(app().getLayer(0)->mPostEffects.size(), 1u);
}

TEST_F(ShaderBakingGLTest, ALayerThatCannotTakeItsEffectsKeepsThemAndItsCells)
{
    struct Case {
        const char* what;
        std::function<void(Layer&)> setUp;
    };
    const Case cases[] = {
        {"an effect that needs pixels on a cell layer the bake cannot rasterize",
         [](Layer& layer) {
             // Blur needs neighbouring pixels, which this cell layer cannot supply to the bake,
             // unlike the inversion, which works cell by cell.
             ShaderProperties blur(app().getPostShader("Blur"));
             blur.name = "Blur";
             layer.addPostShader(blur);
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layer& layer = *app().getLayer(0);
        layer.mPostEffects.clear();
        layer.mCels.resize(1);
        c.setUp(layer);
        app().clearUndo();
        // Removal is asked for here, yet the effect must stay, because it is removed only once it
        // has been baked or is disabled.
        app().bakeShaders(&layer, &layer, true);

        expectCells([](int, int) { return false; });
        EXPECT_EQ(layer.mPostEffects.size(), 1u);
        EXPECT_TRUE(records().empty());
    }
}

TEST_F(ShaderBakingGLTest, AnImageCelTakesItsLayersEffectsRecordedAsTheWholeCel)
{
    constexpr uint32_t kColour = 0xFF102030u;
    // A picture of six equal pixels on layer 1, next to the cell cel on layer 0, so the test can
    // also tell whether the bake stays within its layer.
    ImageData picture = ImageData::blank(3, 2);
    for (int64_t i = 0; i < picture.pixelCount(); ++i)
        std::memcpy(picture.pixels + i * 4, &kColour, 4);
    Cel* image = new Cel(picture);
    image->mProperties.layer = 1;
    app().adoptCel(image);
    Layer& layer = *app().getLayer(1);
    layer.mCels.push_back(image);
    app().getKeyFrame(0).celInLayer[1] = image->mIndex;
    app().rebuildFramesAndLayers();
    layer.addPostShader(invert());
    app().clearUndo();
    // Undo may bring the cel back as a new object.
    const auto pixels = [&] {
        // The cel is looked up through the layer on each call, because the image pointer may no
        // longer be the layer's cel after an undo.
        const ImageData& shown = *layer.getCelAtFrame(0)->image();
        std::vector<uint32_t> words(size_t(shown.pixelCount()));
        std::memcpy(words.data(), shown.pixels, words.size() * 4);
        return words;
    };

    app().bakeShaders(&layer, &layer, true);

    EXPECT_EQ(pixels(), std::vector<uint32_t>(6, inverted(kColour)));
    EXPECT_TRUE(layer.mPostEffects.empty());
    expectCells([](int, int) { return false; }); // the other layer's cells
    const std::vector<Record> all = records();
    const Record wholeCel{UndoField::ModifyCel, "Bake Effects", true, "Bake Layer Effects"};
    // The record is searched for instead of indexed, so its position and the number of records
    // beside it are left open.
    EXPECT_NE(std::find(all.begin(), all.end(), wholeCel), all.end());
    app().undo(false);
    EXPECT_EQ(pixels(), std::vector<uint32_t>(6, kColour));
    EXPECT_EQ(layer.mPostEffects.size(), 1u);
}

TEST_F(ShaderBakingGLTest, TheAdjustmentsDialogBakesItsEffectAsOneStep)
{
    ColorAdjustmentDialog dialog(nullptr);
    dialog.begin();
    // The dialog picks its effect by name, so the effect has to be installed before setShader is
    // called.
    invertShader();
    dialog.setShader("Invert");
    dialog.accept();

    expectCells([](int, int) { return true; });
    // Accepting the dialog bakes the cel and leaves a single record, named after the effect and
    // not after the dialog.
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].name, "Invert");
}
