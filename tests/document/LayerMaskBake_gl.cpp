// Baking a mask or a clipping into a layer's cels and rasterizing a cel in a real
// context, after the program's own start-up: the mask's render multiplies the
// cells' alpha and the mask goes; a rasterized cel holds its own render, without
// the layer's transform; undo gives the document back byte for byte.
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Prefs.h"
#include "render/GLResources.h"
#include "support/DocumentBytes.h"
#include "support/StartedApp.h"
#include "support/GridSize.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The words are copied byte by byte into a cell's colour, so on a little-endian machine the lowest
// byte is red and the top one is the alpha that alphaAt reads: kRed becomes 255, 0, 0, 255.
constexpr uint32_t kRed = 0xFF0000FFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int kWidth = 4;
constexpr int kHeight = 2;

class LayerMaskBakeGLTest : public testsupport::StartedApp {
protected:
    // Layer 0 painted red all over, frames 0 and 1 holding a cel each; a mask whose
    // cel at frame 0 is black on the left half and white on the right.
    void SetUp() override
    {
        StartedApp::SetUp();
        app().newFile();
        testsupport::setCanvas(0, 0, kWidth, kHeight);
        exactPixelRender(4);
        // The document is built without records and the history is cleared afterwards, so undoAll
        // in a test takes back just what that test did and can be compared with the bytes from
        // before the bake.
        app().setUndoSuspended(true);
        app().addFrame(1);
        mLayer = app().getCurrentLayer();
        fill(app().getCelAtIndex(app().getKeyFrame(0).celInLayer[size_t(mLayer)]), [](int) { return kRed; });
        Cel* later = app().createCelAt(mLayer, 1, true);
        fill(later, [](int) { return kRed; });
        mMask = app().addMaskForLayer(mLayer)->mNumber;
        fill(app().getLayer(mMask)->getCelAtFrame(0), [](int x) { return x < kWidth / 2 ? kBlack : kWhite; });
        app().setCel(mLayer, 0);
        app().setUndoSuspended(false);
        app().clearUndo();
        app().copyToPrevoiusState();
        app().clearCache();
    }


    // The colour is chosen by column alone, so both rows come out the same.
    template <typename Colour>
    static void fill(Cel* cel, Colour colour)
    {
        // A failed ASSERT returns from this helper, not from the test that called it.
        ASSERT_NE(cel, nullptr);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t rgba = colour(x);
                // The row stride is the grid's full width, not the canvas's: cell (1, 1) is at
                // FAVEL_WIDTH + 1, not at kWidth + 1.
                std::memcpy(cel->favels()[y * FavelApp::FAVEL_WIDTH + x].color, &rgba, 4);
            }
        // The cells were written straight into the array, so the bounds and the cached render have
        // to be brought up to date here.
        cel->recalcBounds();
        cel->dirtyCache();
    }

    static uint8_t alphaAt(Cel* cel, int x, int y) { return cel->favels()[y * FavelApp::FAVEL_WIDTH + x].color[3]; }

    // The left half of the cel hidden, the right half kept.
    static void expectHalfMasked(Cel* cel)
    {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                EXPECT_EQ(alphaAt(cel, x, y), x < kWidth / 2 ? 0 : 255) << "cell " << x << ", " << y;
    }

    static void undoAll()
    {
        // The loop ends at index 0, or when an undo leaves the index where it was, which would
        // otherwise repeat forever. Starting from -1 lets the first pass through: at index 2, was
        // becomes 2, the undo gives 1, and it goes on.
        for (int was = -1; app().getUndoIndex() > 0 && app().getUndoIndex() != was;) {
            was = app().getUndoIndex();
            app().undo(false);
        }
    }

    // These are layer numbers, which change when a layer with a lower number is removed, so tests
    // that remove layers have to mind which one they still hold.
    int mLayer = 0;
    int mMask = 0;
};

TEST_F(LayerMaskBakeGLTest, TheMasksNumberBakesItIntoItsParentAndTheMaskGoes)
{
    const DocumentBytes before = documentBytes();
    const int layers = app().getLayerCount();

    // The false selects the mask; the clipping test passes true. This test gives the mask's own
    // number where the others give the owner's, and either must bake the same layer.
    app().bakeLayerMask(mMask, false);

    Layer* layer = app().getLayer(mLayer);
    EXPECT_LT(layer->mStatic.maskLayer, 0);
    EXPECT_EQ(app().getLayerCount(), layers - 1);
    expectHalfMasked(layer->getCelAtFrame(0));
    EXPECT_EQ(app().getUndoName(), "Bake Layer Mask");
    const DocumentBytes after = documentBytes();
    undoAll();
    EXPECT_EQ(firstDifference(documentBytes(), before), "");
    // A single redo has to reach the baked bytes again, so the bake must be one step in the
    // history.
    app().redo(false);
    EXPECT_EQ(firstDifference(documentBytes(), after), "");
}

TEST_F(LayerMaskBakeGLTest, ACelWhereTheMaskShowsNothingKeepsItsContent)
{
    app().setUndoSuspended(true);
    app().moveCel(app().getLayer(mMask)->getCelAtFrame(0)->mIndex, mMask, 1); // the mask starts at frame 1
    app().setUndoSuspended(false);
    app().clearUndo();
    app().copyToPrevoiusState();
    ASSERT_EQ(app().getLayer(mMask)->getCelAtFrame(0), nullptr);

    app().bakeLayerMask(mLayer, false);

    Cel* first = app().getLayer(mLayer)->getCelAtFrame(0);
    // No mask cel at a frame means nothing is hidden there, not that everything is: all four
    // columns stay at 255, while frame 1, where the mask now has its cel, is cut in half.
    for (int x = 0; x < kWidth; ++x)
        EXPECT_EQ(alphaAt(first, x, 0), 255) << "cell " << x;
    expectHalfMasked(app().getLayer(mLayer)->getCelAtFrame(1));
}

TEST_F(LayerMaskBakeGLTest, InstancesOfABakedCelElsewhereKeepTheUnmaskedContent)
{
    app().setUndoSuspended(true);
    // Removing the mask renumbers the layers above it.
    Layer* other = app().justAddLayer(Layer::LayerPlain, true);
    app().rebuildFramesAndLayers();
    const int master = app().getLayer(mLayer)->getCelAtFrame(0)->mIndex;
    Cel* instance = app().createInstanceCel(master, other->mNumber, 0);
    ASSERT_NE(instance, nullptr);
    app().setUndoSuspended(false);
    app().clearUndo();
    app().copyToPrevoiusState();
    const DocumentBytes before = documentBytes();

    app().bakeLayerMask(mLayer, false);

    // resolve() leads from the instance to the cel that holds its content. After the bake that
    // content must no longer be the masked cel's, or columns 0 and 1 would read 0 here.
    Cel* shown = other->getCelAtFrame(0)->resolve();
    for (int x = 0; x < kWidth; ++x)
        EXPECT_EQ(alphaAt(shown, x, 0), 255) << "cell " << x;
    expectHalfMasked(app().getLayer(mLayer)->getCelAtFrame(0));
    undoAll();
    EXPECT_EQ(firstDifference(documentBytes(), before), "");
}

TEST_F(LayerMaskBakeGLTest, AClippingBakesThroughTheLayerBelowAndTheFlagIsCleared)
{
    app().setUndoSuspended(true);
    // With the mask gone, the clipping alone can hide cells in this test.
    app().removeLayer(mMask);
    // The layer below: cells on the right half only.
    const int below = app().justAddLayer(Layer::LayerPlain, true)->mNumber;
    // Position 0 is the bottom of the root's children, so the new layer ends up directly under
    // mLayer, where a clipping takes its shape from. Its left cells have alpha 0, so red columns 0
    // and 1 must vanish.
    app().moveLayerTimeline(below, -1, 0);
    app().rebuildFramesAndLayers();
    fill(app().createCelAt(below, 0, true), [](int x) { return x < kWidth / 2 ? 0u : kWhite; });
    app().getLayer(mLayer)->mStatic.clipped = true;
    app().setCel(mLayer, 0);
    app().setUndoSuspended(false);
    app().clearUndo();
    app().copyToPrevoiusState();
    ASSERT_TRUE(app().canBakeClip());
    const DocumentBytes before = documentBytes();

    app().bakeLayerMask(mLayer, true);

    EXPECT_FALSE(app().getLayer(mLayer)->mStatic.clipped);
    expectHalfMasked(app().getLayer(mLayer)->getCelAtFrame(0));
    undoAll();
    EXPECT_EQ(firstDifference(documentBytes(), before), "");
}

TEST_F(LayerMaskBakeGLTest, ARasterizedCelOfARotatedLayerIsNotRotatedAndTheLayerKeepsItsRotation)
{
    app().setUndoSuspended(true);
    Cel* cel = app().getLayer(mLayer)->getCelAtFrame(0);
    // Red on the left side only makes a turn visible: a quarter turn would lay the red along the
    // top or the bottom instead.
    fill(cel, [](int x) { return x < kWidth / 2 ? kRed : 0u; });
    Layer::DynamicProps props = app().getLayer(mLayer)->dynamicData(0, true);
    props.transformKey = true;
    props.angle = 90.0f;
    app().setDynamicLayerProperty(Layer::TransformRow, mLayer, 0, props, true);
    app().setUndoSuspended(false);
    app().clearUndo();
    app().copyToPrevoiusState();
    const DocumentBytes before = documentBytes();

    app().rasterizeCel(cel->mIndex, false);

    // The cel turns into an image cel in place, so the pointer taken before the call is still
    // used.
    ASSERT_EQ(cel->mType, Cel::ImageCel);
    EXPECT_EQ(app().getLayer(mLayer)->dynamicData(0, true).angle, 90.0f);
    const ImageData* image = cel->image();
    ASSERT_TRUE(image && image->hasPixels());
    const QMath::IVec2 pixels = app().getExportPixelSize(false, true);
    EXPECT_EQ(image->width, pixels.x);
    EXPECT_EQ(image->height, pixels.y);
    // Rows are tightly packed, four bytes a pixel. The offset is computed in 64 bits so that a
    // large image can't overflow it.
    auto at = [&](int x, int y) {
        uint32_t p = 0;
        std::memcpy(&p, image->pixels + (int64_t(y) * image->width + x) * 4, 4);
        return p;
    };
    // The samples lie one pixel inside the corners. Both left ones red and the right one clear is
    // the unrotated picture; the shift by 24 leaves the alpha alone.
    EXPECT_EQ(at(1, 1), kRed) << "top left";
    EXPECT_EQ(at(1, image->height - 2), kRed) << "bottom left";
    EXPECT_EQ(at(image->width - 2, 1) >> 24, 0u) << "top right";
    EXPECT_EQ(app().getUndoName(), "Load Cel Image");
    app().undo(false);
    EXPECT_EQ(firstDifference(documentBytes(), before), "");
}

} // namespace
