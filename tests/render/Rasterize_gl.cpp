// Rasterising in a real context, after the program's own start-up: a cell layer
// becomes a pixel layer whose image cels show the cells' colours, instances shared
// with another layer are parted from it first, and what cannot be rasterised stays
// as it was; a pixel layer made so becomes its cells again.
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/KeyFrame.h"
#include "files/UndoField.h"
#include "foundation/Prefs.h"
#include "geometry/FavelDrawer.h"
#include "layers/ShaderProperties.h"
#include "render/GLResources.h"
#include "support/StartedApp.h"
#include "support/GridSize.h"

#include <QDir>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The four cells of a 2 x 2 canvas, row by row from the top: 0xAABBGGRR.
constexpr std::array<uint32_t, 4> kCells = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFF00FFFFu};
// Pixels along a cell's side. The tests that set the resolution to zero go back to this value
// after each case.
constexpr int kPerCell = 4;

FavelApp& app() { return FavelApp::instance(); }

// The cel stores its cells in rows of FAVEL_WIDTH, not in rows of two, so i = 3 becomes row 1,
// column 1, at index FAVEL_WIDTH + 1.
Favel& cellOf(Cel& cel, int i) { return cel.favels()[(i / 2) * FavelApp::FAVEL_WIDTH + i % 2]; }

void paint(Cel& cel)
{
    for (int i = 0; i < 4; ++i)
        std::memcpy(cellOf(cel, i).color, &kCells[size_t(i)], 4);
    // The colours were copied straight into the cells, so the bounds have to be worked out again
    // afterwards.
    cel.recalcBounds();
}

// The undo history's records, each as its name and the group it belongs to.
std::vector<std::string> records()
{
    std::vector<std::string> out;
    for (int i = 0; i < app().getUndoCount(); ++i) {
        const UndoField* r = app().getUndoState(i);
        out.push_back(r->name + " in " + r->getMenuName());
    }
    return out;
}

class RasterizeGLTest : public testsupport::StartedApp {
protected:
    // The order matters: newFile comes before the canvas and resolution are set on the new
    // document, and the layer number is read from that document. The history is cleared last, so
    // records() lists only what the test itself does.
    void SetUp() override
    {
        StartedApp::SetUp();
        // Each test starts on a document of its own: the one before may end on an image cel.
        app().newFile();
        testsupport::setCanvas(0, 0, 2, 2);
        exactPixelRender(kPerCell);
        app().getDocData().canvasMode = 1;
        mLayer = app().getCurrentLayer();
        ASSERT_NE(app().getCurrentCel(), nullptr);
        paint(*app().getCurrentCel());
        app().clearCache();
        app().clearUndo();
    }

    // The layer and its cels are looked up by number at each call, so the tests need not hold
    // pointers across a conversion, an undo or a redo.
    Layer& layer() { return *app().getLayer(mLayer); }
    Cel* celAt(int layerNumber) { return app().getLayer(layerNumber)->getCelAtFrame(0); }

    // A second plain layer with its own painted cel, added outside the history.
    int addPaintedLayer()
    {
        app().setUndoSuspended(true);
        const int added = app().addLayer(Layer::LayerPlain)->mNumber;
        paint(*celAt(added));
        // Makes the fixture's layer current again after the new one was added and painted.
        app().setCel(mLayer, 0);
        app().setUndoSuspended(false);
        app().clearUndo();
        return added;
    }

    // Every pixel of the cel's image well inside a cell shows the cell's colour,
    // and each cell has such pixels.
    static void expectCellColours(Cel& cel)
    {
        ASSERT_EQ(cel.mType, Cel::ImageCel);
        const ImageData& image = *cel.image();
        ASSERT_TRUE(image.hasPixels());
        const QMath::Matrix toCanvas = cel.getImageTransform(0);
        std::array<int, 4> inside{};
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                // found is -2 until the first sample, then the cell that all samples so far agree
                // on, or -1 once one lies off the canvas or in another cell. After -1 it cannot
                // become a cell again, because no later sample in a cell equals it.
                int found = -2;
                for (const float d : {-0.4f, 0.0f, 0.4f}) {
                    for (const float e : {-0.4f, 0.0f, 0.4f}) {
                        // Nine points up to 0.4 pixels from the pixel's position are mapped to the
                        // canvas. A pixel on a border between cells gives two different cells and
                        // is skipped, since its colour may be a blend.
                        const QMath::Vec3 c = toCanvas.xformPt(QMath::Vec3(float(x) + d, float(y) + e, 0.0f));
                        // The lookup is given y with its sign turned, so that rows count downwards
                        // as in kCells.
                        const int index = app().getCurrentDrawer()->getFavelIndex(QMath::Vec3(c.x, -c.y, 0.0f));
                        const int column = index % FavelApp::FAVEL_WIDTH, row = index / FavelApp::FAVEL_WIDTH;
                        const int cell = index >= 0 && column < 2 && row < 2 ? row * 2 + column : -1;
                        found = found == -2 || found == cell ? cell : -1;
                    }
                }
                if (found < 0)
                    continue;
                ++inside[size_t(found)];
                uint32_t pixel = 0;
                // The row offset is computed in 64 bits, so a large image cannot overflow an int;
                // the copy avoids reading bytes through a pointer of another type.
                std::memcpy(&pixel, image.pixels + (int64_t(y) * image.width + x) * 4, 4);
                EXPECT_EQ(pixel, kCells[size_t(found)]) << "pixel " << x << ", " << y;
            }
        }
        // Without this count the check would pass on an image in which every pixel had been
        // skipped.
        for (int cell = 0; cell < 4; ++cell)
            EXPECT_GT(inside[size_t(cell)], 0) << "cell " << cell;
    }

    // A failed ASSERT ends only this helper and not the test that called it; it keeps the loop
    // from reading cells of a missing cel or of another type.
    static void expectPaintedCells(Cel* cel)
    {
        ASSERT_NE(cel, nullptr);
        ASSERT_EQ(cel->mType, Cel::FavelCel);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(cellOf(*cel, i).colorWord(), kCells[size_t(i)]) << "cell " << i;
    }

    int mLayer = 0;
};

TEST_F(RasterizeGLTest, ACellLayerBecomesAPixelLayerShowingItsCellsUntilUndone)
{
    app().rasterizeLayer(mLayer);

    EXPECT_EQ(layer().mStatic.pixelLayer, 1);
    EXPECT_EQ(layer().mStatic.imageSizeMode, 1);
    EXPECT_FLOAT_EQ(layer().mStatic.pixelsPerCell, float(kPerCell));
    // Opacity has to be off while the image is drawn, or it would be drawn in and then applied
    // again by the layer. This checks that it is switched on again.
    EXPECT_TRUE(layer().getProperty(Layer::OpacityRow)->enabled) << "switched off for the render only";
    ASSERT_NE(celAt(mLayer), nullptr);
    expectCellColours(*celAt(mLayer));
    const std::vector<std::string> all = records();
    ASSERT_FALSE(all.empty());
    // All records carry the same group name, which is why the single undo below takes back the
    // whole conversion.
    for (const std::string& record : all)
        EXPECT_NE(record.find(" in Rasterize Layer"), std::string::npos) << record;

    app().undo(false);
    EXPECT_EQ(layer().mStatic.pixelLayer, 0);
    EXPECT_EQ(layer().mStatic.imageSizeMode, 0);
    expectPaintedCells(celAt(mLayer));
}

TEST_F(RasterizeGLTest, TheLayersMoveAndOpacityStayOnTheLayerAndOutOfTheImage)
{
    const QMath::Vec4 oneCell(1.0f, 1.0f, 1.0f, 1.0f), half(0.5f, 0.5f, 0.5f, 0.5f);
    layer().getProperty(Layer::TransformRow)->getProperty("X")->fill(oneCell);
    layer().getProperty(Layer::OpacityRow)->getProperty("Opacity")->fill(half);
    // Confirms that the filled property reaches the layer's data; otherwise the checks below would
    // say nothing about a moved layer.
    ASSERT_FLOAT_EQ(layer().dynamicDataf(0.0f).x, 1.0f);

    app().rasterizeLayer(mLayer);
    // kCells are fully opaque and compared exactly, so half opacity drawn into the image would
    // fail here, and so would cells shifted by the layer's move.
    expectCellColours(*celAt(mLayer));
    EXPECT_FLOAT_EQ(layer().dynamicDataf(0.0f).x, 1.0f);
    EXPECT_FLOAT_EQ(layer().dynamicDataf(0.0f).opacity, 0.5f);
}

// Sharing is tried in both directions, with the rasterised layer holding either the instance or
// its source. In both, the other layer must keep its cells, and one undo must restore the cells
// and the sharing.
TEST_F(RasterizeGLTest, ACelSharedWithAnotherLayerIsPartedFromItFirst)
{
    struct Case {
        const char* what;
        // Makes the rasterised layer's cel at frame 0 share its content with the other layer.
        std::function<void(int rasterised, int other)> share;
    };
    const Case cases[] = {
        {"an instance of the other layer's cel",
         [](int rasterised, int other) {
             Cel* own = app().getLayer(rasterised)->getCelAtFrame(0);
             app().removeCel(own->mIndex);
             // The source's index is read after the removal, so it is the one the cel table uses
             // at that moment.
             app().createInstanceCel(app().getLayer(other)->getCelAtFrame(0)->mIndex, rasterised, 0);
         }},
        {"the source of an instance on the other layer", [](int rasterised, int other) {
             Cel* theirs = app().getLayer(other)->getCelAtFrame(0);
             app().removeCel(theirs->mIndex);
             app().createInstanceCel(app().getLayer(rasterised)->getCelAtFrame(0)->mIndex, other, 0);
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int other = addPaintedLayer();
        app().setUndoSuspended(true);
        c.share(mLayer, other);
        app().rebuildFramesAndLayers();
        app().setUndoSuspended(false);
        app().clearUndo();
        // Makes sure the setup really produced an instance, since two separate cels would pass the
        // checks that follow.
        ASSERT_TRUE(celAt(mLayer)->mType == Cel::InstanceCel || celAt(other)->mType == Cel::InstanceCel);

        app().rasterizeLayer(mLayer);
        expectCellColours(*celAt(mLayer));
        expectPaintedCells(celAt(other));
        // resolve() leads from an instance to the cel that holds the content, so different results
        // mean that the layers no longer share any.
        EXPECT_NE(celAt(mLayer)->resolve(), celAt(other)->resolve());

        app().undo(false);
        EXPECT_EQ(layer().mStatic.pixelLayer, 0);
        expectPaintedCells(celAt(mLayer)->resolve());
        expectPaintedCells(celAt(other)->resolve());
        EXPECT_EQ(celAt(mLayer)->resolve(), celAt(other)->resolve()) << "shared again";
        app().setUndoSuspended(true);
        // The layer is removed so that the next case starts with the fixture's layer alone. The
        // removal stays out of the history, which addPaintedLayer clears again in the next round.
        app().removeLayer(other);
        app().setUndoSuspended(false);
    }
}

TEST_F(RasterizeGLTest, InstancesOfOneSourceOnAnotherLayerShareOneCopy)
{
    const int other = addPaintedLayer();
    Cel* source = celAt(other);
    // Frame 0's key is copied twice, giving two frames, so that the layer can show the same source
    // at both.
    std::vector<KeyFrame> two(2, app().getKeyFrame(0));
    app().setUndoSuspended(true);
    app().replaceFrames(two.data(), 2);
    app().removeCel(celAt(mLayer)->mIndex);
    for (const int frame : {0, 1})
        app().createInstanceCel(source->mIndex, mLayer, frame);
    app().rebuildFramesAndLayers();
    app().setUndoSuspended(false);
    app().clearUndo();

    app().rasterizeLayer(mLayer);
    Cel* first = layer().getCelAtFrame(0);
    Cel* second = layer().getCelAtFrame(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // The two cels stay separate objects but lead to the same content. A copy made for each
    // instance would give two different results here.
    EXPECT_EQ(first->resolve(), second->resolve()) << "one copy, shown at both frames";
    expectCellColours(*first->resolve());
    expectPaintedCells(celAt(other));
    // Parting must leave the source in place: the other layer still holds the very same cel
    // object.
    EXPECT_EQ(celAt(other), source);
}

TEST_F(RasterizeGLTest, WhatCannotBeRasterizedStaysAsItWasWithoutARecord)
{
    struct Case {
        const char* what;
        std::function<int(int painted)> setUp; // the layer to rasterise
    };
    const Case cases[] = {
        {"a document without a pixel resolution",
         [](int painted) {
             app().getDocData().pixelsPerCell = 0;
             return painted;
         }},
        {"a pixel layer",
         [](int painted) {
             app().getLayer(painted)->mStatic.pixelLayer = 1;
             return painted;
         }},
        {"a group", [](int) {
             app().setUndoSuspended(true);
             const int group = app().addLayer(Layer::LayerGroup)->mNumber;
             app().setUndoSuspended(false);
             app().clearUndo();
             return group;
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int target = c.setUp(mLayer);
        // Taken after the case's own change, so the comparison covers only what rasterizeLayer
        // does.
        const Layer::StaticProps before = app().getLayer(target)->mStatic;
        app().rasterizeLayer(target);

        EXPECT_TRUE(records().empty());
        EXPECT_EQ(app().getLayer(target)->mStatic, before);
        expectPaintedCells(celAt(mLayer));
        // Both settings are put back after every case, whichever one it changed, so that each case
        // is refused for its own reason alone.
        app().getDocData().pixelsPerCell = kPerCell;
        layer().mStatic.pixelLayer = 0;
    }
}

// The bake is asked for on a cell layer, so it has to turn the layer into pixels before the blur
// can go into them. The rasterising must join the bake's undo group and not open one of its own.
TEST_F(RasterizeGLTest, ABakeOfAnEffectThatNeedsPixelsRasterizesTheLayerFirst)
{
    TykShader* blur = app().getPostShader("Blur");
    ASSERT_NE(blur, nullptr);
    ShaderProperties effect(blur);
    effect.name = "Blur";
    layer().addPostShader(effect);
    app().clearUndo();

    app().bakeShaders(&layer(), &layer(), true);

    EXPECT_EQ(layer().mStatic.pixelLayer, 1);
    ASSERT_NE(celAt(mLayer), nullptr);
    EXPECT_EQ(celAt(mLayer)->mType, Cel::ImageCel);
    EXPECT_TRUE(layer().mPostEffects.empty()) << "the effect went into the image";
    const std::vector<std::string> all = records();
    ASSERT_FALSE(all.empty());
    for (const std::string& record : all)
        EXPECT_NE(record.find(" in Bake Layer Effects"), std::string::npos) << record;
}

// Cell layer to pixel layer and back again, outside the history.
void rasterizeQuietly(int layer)
{
    app().rasterizeLayer(layer);
    // With the history emptied here, a later undo can go back to the image cel but not to the
    // cells before it.
    app().clearUndo();
}

// Each cell's colour, within what averaging over the pixels that straddle its
// edges leaves of it.
void expectNearlyPaintedCells(Cel* cel)
{
    ASSERT_NE(cel, nullptr);
    ASSERT_EQ(cel->mType, Cel::FavelCel);
    for (int i = 0; i < 4; ++i) {
        const Favel got = cel->favels()->cell((i / 2) * FavelApp::FAVEL_WIDTH + i % 2);
        uint8_t want[4];
        std::memcpy(want, &kCells[size_t(i)], 4);
        // A margin of 48 lets a full channel fall to 207 and an empty one rise to 48, which still
        // tells the four colours apart.
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(int(got.color[c]), int(want[c]), 48) << "cell " << i << ", channel " << c;
    }
}

// Averaged per cell: every cell here is an edge cell, and the canvas's edge runs
// through the edge cells' centres, where one sample would read off the image.
TEST_F(RasterizeGLTest, ARasterizedLayerUnrasterizesToItsCellsInOneUndoStep)
{
    // One line of pixels is a sixteenth of a cell here, and blending it in shifts a channel by
    // about 16. At kPerCell it would be a quarter, about 64, which is beyond the margin of 48.
    app().getDocData().pixelsPerCell = 16;
    rasterizeQuietly(mLayer);
    ASSERT_EQ(celAt(mLayer)->mType, Cel::ImageCel);
    // Set just before the conversion, so a glow switched off by it and not restored would be seen.
    app().getDocData().glowOff = 0;

    app().unrasterizeLayer(mLayer, true);

    EXPECT_EQ(layer().mStatic.pixelLayer, 0);
    EXPECT_EQ(app().getDocData().glowOff, 0) << "the document's settings are its own";
    expectNearlyPaintedCells(celAt(mLayer));
    Cel& cel = *celAt(mLayer);
    // The first two rows skip their two canvas cells and the other rows start at column 0, so
    // every cell off the canvas is checked. ASSERT stops at the first wrong one and does not
    // report the whole grid.
    for (int row = 0; row < FavelApp::FAVEL_HEIGHT; ++row)
        for (int column = row < 2 ? 2 : 0; column < FavelApp::FAVEL_WIDTH; ++column)
            ASSERT_EQ(cel.favels()->cell(row * FavelApp::FAVEL_WIDTH + column).colorWord(), 0u)
                << "off the canvas at " << column << ", " << row;
    const std::vector<std::string> all = records();
    ASSERT_FALSE(all.empty());
    for (const std::string& record : all)
        EXPECT_NE(record.find(" in Unrasterize Layer"), std::string::npos) << record;

    app().undo(false);
    EXPECT_EQ(layer().mStatic.pixelLayer, 1);
    EXPECT_EQ(celAt(mLayer)->mType, Cel::ImageCel);
    app().redo(false);
    EXPECT_EQ(layer().mStatic.pixelLayer, 0);
    expectNearlyPaintedCells(celAt(mLayer));
}

// The conversion back into cells turns the glow off as an import does; the cel's
// document keeps its own glow through the step, its undo and its redo.
TEST_F(RasterizeGLTest, AnUnrasterizedCelLeavesTheDocumentsGlowOnThroughUndoAndRedo)
{
    rasterizeQuietly(mLayer);
    app().getDocData().glowOff = 0;
    // glowOff was written directly, so the settings are brought up to date here, before the step;
    // otherwise a later settings check might record this test's own change.
    app().createDocDataUndoState(true, false);
    const int cel = celAt(mLayer)->mIndex;
    const auto expectGlowAndNoSettingsRecord = [] {
        EXPECT_EQ(app().getDocData().glowOff, 0);
        for (const std::string& record : records())
            EXPECT_EQ(record.find("Change Document Settings"), std::string::npos) << record;
        // Nothing is left over for the next settings check to record.
        const int count = app().getUndoCount();
        app().createDocDataUndoState(false, false);
        EXPECT_EQ(app().getUndoCount(), count);
    };

    // The same check runs after the step, its undo and its redo, because each of them could switch
    // the glow by itself.
    app().unrasterizeCel(cel, false);
    ASSERT_EQ(celAt(mLayer)->mType, Cel::FavelCel);
    expectGlowAndNoSettingsRecord();
    app().undo(false);
    EXPECT_EQ(celAt(mLayer)->mType, Cel::ImageCel);
    expectGlowAndNoSettingsRecord();
    app().redo(false);
    EXPECT_EQ(celAt(mLayer)->mType, Cel::FavelCel);
    expectGlowAndNoSettingsRecord();
}

TEST_F(RasterizeGLTest, WhatCannotBeUnrasterizedStaysAsItWasWithoutARecord)
{
    struct Case {
        const char* what;
        std::function<void(int painted)> setUp;
        std::function<void(int painted)> unrasterize;
    };
    const auto layerAt = [](int number) { app().unrasterizeLayer(number, true); };
    const Case cases[] = {
        {"a cell layer", [](int painted) { app().getLayer(painted)->mStatic.pixelLayer = 0; }, layerAt},
        {"a document without a pixel resolution", [](int) { app().getDocData().pixelsPerCell = 0; }, layerAt},
        {"an image larger than images may be",
         [](int painted) { app().getLayer(painted)->getCelAtFrame(0)->image()->width = 1 << 20; }, layerAt},
        {"a cel that is not in the table", [](int) {}, [](int) { app().unrasterizeCel(app().getCelCount(), true); }},
        {"a group", [](int) {}, [](int) {
             app().setUndoSuspended(true);
             const int group = app().addLayer(Layer::LayerGroup)->mNumber;
             app().setUndoSuspended(false);
             // Cleared before the call, so a record found afterwards can only come from
             // unrasterizeLayer.
             app().clearUndo();
             app().unrasterizeLayer(group, true);
         }}};
    rasterizeQuietly(mLayer);
    // The reference is kept through all cases, which works because none of them may convert or
    // replace the cel.
    Cel& cel = *celAt(mLayer);
    ASSERT_EQ(cel.mType, Cel::ImageCel);
    const int width = cel.image()->width;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp(mLayer);
        const Layer::StaticProps before = layer().mStatic;
        c.unrasterize(mLayer);

        EXPECT_TRUE(records().empty());
        EXPECT_EQ(layer().mStatic, before);
        EXPECT_EQ(cel.mType, Cel::ImageCel);
        app().getDocData().pixelsPerCell = kPerCell;
        layer().mStatic.pixelLayer = 1;
        // The real width must be back before the image is used again, both by the next case and by
        // the colour check after the loop.
        cel.image()->width = width;
    }
    expectCellColours(cel);
}

} // namespace
