// Cells drawn by the hexagon mode into a float framebuffer: body colours, which
// passes a pass mask and the zoom allow, the one-texel-per-cell shortcut, cell
// textures on top and in the body shader against the rules of the shader README,
// halftone, mask layers and the canvas mask.
#include "geometry/CellDrawingFixture.h"
#include "layers/ShaderProperties.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// CPU reference of the body shader's texture blend rule (Resources/Shaders/README.md).
float blendChannel(int mode, float c, float t)
{
    // The mode is passed straight from the Texturer blend constants. Overlay switches formula at
    // one half, where both give t, so there is no jump. For example c = 60/255 with t = 100/255
    // gives 0.185 by the first formula, and c = 200/255 with t = 30/255 gives 0.619 by the second.
    switch (mode) {
    case 1: return c < 0.5f ? 2 * c * t : 1 - 2 * (1 - c) * (1 - t);
    case 2: return t;
    case 3: return std::max(c - t, 0.0f);
    default: return c * t;
    }
}

float textured(int mode, float c, float t, float opacity, float textureAlpha)
{
    // Opacity times texture alpha says how far the colour moves from the plain cell to the full
    // blend. Multiplying 200 by 128 with alpha 128 and opacity 0.5 moves it 0.251 of the way from
    // 0.784 to 0.394, which gives 0.686.
    return c + opacity * textureAlpha * (blendChannel(mode, c, t) - c);
}

RGBA8 colourOf(int x, int y)
{
    // Red tells the column and green the row, in steps of 29 and 27, so showing a neighbour's
    // colour fails by far more than the tolerance. On the 8 x 8 grid the values stay within a
    // byte: red ends at 223, green at 51 and blue at 98.
    return {uint8_t(20 + 29 * x), uint8_t(240 - 27 * y), uint8_t(7 * (x + y)), 255};
}

TEST_F(CellDrawingTest, EveryCellCentreShowsTheCellsColour)
{
    paintEvery(colourOf);
    // Mask 1 draws bodies alone; 255 asks for all eight pass bits, which must leave the cell
    // centres as they were.
    for (int mask : {1, 255}) {
        const RenderData rd = view(14, mask);
        const std::vector<float> pixels = render(rd);
        EXPECT_TRUE(mDrew);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                expectColour(at(pixels, rd, centre(x, y)), unit(colourOf(x, y)),
                             "mask " + std::to_string(mask) + " cell " + std::to_string(x) + ", " + std::to_string(y));
    }
}

TEST_F(CellDrawingTest, TheBodyArrayGivesThePixelsOfBodiesDrawnOneByOne)
{
    // Refusing the corner table sends this drawer down the path that draws each body by itself.
    struct OneByOne : FavelDrawer {
        bool bodiesFromCornerTable() override { return false; }
    } oneByOne;
    paintEvery(colourOf);
    for (bool halftone : {false, true}) {
        layer->mStatic.halftone = halftone;
        // A zoom that is not whole puts cell edges at uneven places within pixels, where two ways
        // of drawing would most easily differ.
        const RenderData rd = view(13.3f, 1);
        const std::vector<float> batched = render(rd);
        const std::vector<float> single = render(rd, &oneByOne);
        // Compared float for float without a tolerance, so coverage along the edges has to agree
        // as well.
        EXPECT_TRUE(batched == single) << (halftone ? "halftone" : "plain");
        // Two blank images would also be equal, so one of them has to show something.
        EXPECT_TRUE(std::any_of(single.begin(), single.end(), [](float v) { return v != 0.0f; }));
    }
}

TEST_F(CellDrawingTest, GridLinesNeedTheirPassBitAndFourPixelsPerCellUnlessExporting)
{
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            paint(x, y, {40, 40, 200, 255});
    layer->getProperty(Layer::GridRow)->enabled = true;
    auto linePixels = [&](float zoom, int mask, bool exporting) {
        RenderData rd = view(zoom, mask);
        // Red lines over cells whose own red is 40/255, about 0.16. The threshold of 0.3 below
        // therefore counts line pixels and no plain body pixels.
        rd.props.gridColor = QMath::Vec4(1, 0, 0, 1);
        rd.props.gridWidth = 1.0f;
        rd.fullRender = exporting;
        const std::vector<float> pixels = render(rd);
        int count = 0;
        // Steps over four floats per pixel and looks at red only.
        for (size_t i = 0; i < pixels.size(); i += 4)
            count += pixels[i] > 0.3f;
        return count;
    };
    // Either 0x80 or 0x20 next to the body bit brings the lines, the body bit alone does not. A
    // zoom of 3.5 is too small unless exporting, while exactly 4 is enough.
    struct Case {
        float zoom;
        int mask;
        bool exporting;
        bool lines;
    } cases[] = {
        {14, 0x81, false, true}, {14, 0x1, false, false}, {14, 0x21, false, true}, {3.5f, 0x81, false, false},
        {3.5f, 0x81, true, true}, {4, 0x81, false, true},
    };
    // Only whether lines appear is compared, since the number of pixels they cover depends on the
    // zoom.
    for (const Case& c : cases)
        EXPECT_EQ(linePixels(c.zoom, c.mask, c.exporting) > 0, c.lines)
            << "zoom " << c.zoom << " mask " << c.mask << (c.exporting ? " export" : "");
}

TEST_F(CellDrawingTest, BelowOneAndAHalfPixelsPerCellTheCelIsOneTexelPerCellWithTheSameColours)
{
    // Four quadrants of one colour each; the cell texture holds the cells as texels.
    const RGBA8 quadrant[4] = {{250, 10, 10, 255}, {10, 250, 10, 255}, {10, 10, 250, 255}, {200, 200, 30, 255}};
    std::vector<uint8_t> texels(size_t(kSide * kSide * 4));
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // The comparisons add up as 0 or 1, so cell (5, 6) takes 1 + 2 = 3, the last quadrant.
            const RGBA8 c = quadrant[(x >= 4) + 2 * (y >= 4)];
            paint(x, y, c);
            // The texture is packed kSide texels to a row, unlike the cel, and its first row holds
            // cell row 0.
            std::copy(c.begin(), c.end(), texels.begin() + (y * kSide + x) * 4);
        }
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    mTextures.push_back(id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Put in place by hand, so the shortcut has a texture to draw from; TearDown sets the name
    // back to 0.
    app().getGLResources().cellTexture = id;

    EXPECT_FALSE(drawer().canDrawFavelsAsTexture(view(1.5f, 1))) << "exactly 1.5 draws bodies";
    const RenderData shortcut = view(1.4f, 1);
    // Fatal, because comparing the two paths means nothing if this view does not take the
    // shortcut.
    ASSERT_TRUE(drawer().canDrawFavelsAsTexture(shortcut));
    RenderData bodies = shortcut;
    bodies.fullRender = true; // export quality never takes the shortcut
    ASSERT_FALSE(drawer().canDrawFavelsAsTexture(bodies));
    const std::vector<float> fast = render(shortcut);
    EXPECT_TRUE(mDrew);
    const std::vector<float> slow = render(bodies);
    // Points well inside each quadrant. At 1.4 pixels per cell a pixel covers most of a cell, and
    // these lie more than two pixels from where the colours change.
    const QMath::Vec3 samples[4] = {QMath::Vec3(1.5f * kW, -1.5f, 0), QMath::Vec3(5.5f * kW, -1.5f, 0),
                                    QMath::Vec3(1.5f * kW, -5.5f, 0), QMath::Vec3(5.5f * kW, -5.5f, 0)};
    for (int q = 0; q < 4; ++q) {
        expectColour(at(fast, shortcut, samples[q]), unit(quadrant[q]), "texel path, quadrant " + std::to_string(q));
        expectColour(at(slow, bodies, samples[q]), unit(quadrant[q]), "body path, quadrant " + std::to_string(q));
    }
}

TEST_F(CellDrawingTest, TexturesOnTopCoverTheirCellsAndDecalIgnoresTheCellColour)
{
    const RGBA8 cell = {200, 100, 50, 255}, texel = {128, 255, 64, 255};
    // Multiplying bytes gives a product over 255 x 255 = 65025, so red 200 x 128 becomes 0.394.
    // The texel's green of 255 leaves the cell's 100 unchanged.
    struct Case {
        int mapping, blend;
        bool cellShown;
        RGBA onTop;
    } cases[] = {
        {Texturer::TILE_ON_TOP, Texturer::BLEND_MULTIPLY, true, {200 * 128 / 65025.0f, 100 / 255.0f, 50 * 64 / 65025.0f, 1}},
        {Texturer::TILE_ON_TOP_HIDE_FAVEL, Texturer::BLEND_MULTIPLY, false, {200 * 128 / 65025.0f, 100 / 255.0f, 50 * 64 / 65025.0f, 1}},
        {Texturer::TILE_ON_TOP, Texturer::BLEND_DECAL, true, unit(texel)},
    };
    for (const Case& c : cases) {
        // Each case fills slot 1 again, so the cell can keep naming the same slot.
        addTextureSlot(1, texel, c.mapping, c.blend, 1.0f);
        paint(3, 3, cell, 1);
        // The body bit together with 0x10, the pass for textures on top.
        const RenderData rd = view(24, 0x11);
        const std::vector<float> pixels = render(rd);
        const std::string what = "mapping " + std::to_string(c.mapping) + " blend " + std::to_string(c.blend);
        // The texture's unit square lies up and right of the cell centre.
        expectColour(at(pixels, rd, centre(3, 3) + QMath::Vec3(0.25f, 0.25f, 0)), c.onTop, what + " on top");
        // Down and left of the centre, where the texture does not reach: either the cell itself
        // shows, or the cleared background when the mapping hides it.
        const RGBA beside = at(pixels, rd, centre(3, 3) + QMath::Vec3(-0.3f, -0.3f, 0));
        expectColour(beside, c.cellShown ? unit(cell) : RGBA{0, 0, 0, 0}, what + " beside the texture");
    }
}

TEST_F(CellDrawingTest, BodyTextureBlendModesFollowTheReadmeRule)
{
    // The overlay cell has channels on both sides of one half, and its blue of 128 falls just
    // above it. Subtract takes green below zero, 100 - 255, which is held at 0; at opacity 0.25
    // that channel ends at 75/255.
    struct Case {
        int blend;
        RGBA8 cell, texel;
        float opacity;
    } cases[] = {
        {Texturer::BLEND_MULTIPLY, {200, 100, 50, 255}, {128, 255, 64, 255}, 1.0f},
        {Texturer::BLEND_MULTIPLY, {200, 100, 50, 255}, {128, 255, 64, 128}, 0.5f},
        {Texturer::BLEND_OVERLAY, {60, 200, 128, 255}, {100, 30, 240, 255}, 1.0f},
        {Texturer::BLEND_OVERLAY, {60, 200, 128, 255}, {100, 30, 240, 200}, 0.75f},
        {Texturer::BLEND_DECAL, {60, 200, 128, 255}, {100, 30, 240, 255}, 1.0f},
        {Texturer::BLEND_DECAL, {60, 200, 128, 255}, {100, 30, 240, 64}, 1.0f},
        {Texturer::BLEND_SUBTRACT, {200, 100, 50, 255}, {128, 255, 20, 255}, 1.0f},
        {Texturer::BLEND_SUBTRACT, {200, 100, 50, 255}, {128, 255, 20, 255}, 0.25f},
    };
    for (const Case& c : cases) {
        addTextureSlot(1, c.texel, Texturer::TILE_LOCAL, c.blend, c.opacity);
        paint(3, 3, c.cell, 1);
        // The body bit is enough here, since this mapping blends the texture into the body itself.
        const RenderData rd = view(24, 1);
        const std::vector<float> pixels = render(rd);
        const RGBA C = unit(c.cell), T = unit(c.texel);
        // Texture alpha only weighs the blend; the cell stays opaque even under a texel of alpha
        // 64.
        const RGBA want = {textured(c.blend, C.r, T.r, c.opacity, T.a), textured(c.blend, C.g, T.g, c.opacity, T.a),
                           textured(c.blend, C.b, T.b, c.opacity, T.a), 1};
        expectColour(at(pixels, rd, centre(3, 3)), want, "blend " + std::to_string(c.blend));
    }
}

TEST_F(CellDrawingTest, ACellNamingASlotTheStoreLacksIsDrawnUntextured)
{
    // Black under multiply turns a textured cell black, which cannot be mistaken for its own
    // colour.
    addTextureSlot(1, {0, 0, 0, 255}, Texturer::TILE_LOCAL, Texturer::BLEND_MULTIPLY, 1.0f);
    paint(2, 2, {200, 100, 50, 255}, 1);
    // The store has slots 0 and 1 only, so 200 lies past its end and must not be looked up there.
    paint(5, 5, {30, 160, 90, 255}, 200);
    const RenderData rd = view(24, 0x11);
    const std::vector<float> pixels = render(rd);
    expectColour(at(pixels, rd, centre(2, 2)), {0, 0, 0, 1}, "a known slot textures its cell");
    expectColour(at(pixels, rd, centre(5, 5)), unit({30, 160, 90, 255}), "slot 200 of a store of 2");
}

TEST_F(CellDrawingTest, HalftoneShrinksACellByItsAlphaAndDrawsItOpaque)
{
    layer->mStatic.halftone = true;
    paint(3, 3, {30, 60, 220, 128});
    const RenderData rd = view(24, 1);
    const std::vector<float> pixels = render(rd);
    expectColour(at(pixels, rd, centre(3, 3)), {30 / 255.0f, 60 / 255.0f, 220 / 255.0f, 1}, "centre");
    // Inside the full cell (inner radius 0.5) but outside one of 128/255 of its size.
    expectColour(at(pixels, rd, centre(3, 3) + QMath::Vec3(0.4f, 0, 0)), {0, 0, 0, 0}, "outside the shrunk cell");
    // The shrunk radius is 0.5 x 128/255, about 0.25. At 24 pixels per cell both samples lie more
    // than two pixels from that edge, so rounding to a pixel cannot change the answer.
    expectColour(at(pixels, rd, centre(3, 3) + QMath::Vec3(0.15f, 0, 0)), {30 / 255.0f, 60 / 255.0f, 220 / 255.0f, 1},
                 "inside the shrunk cell");
}

TEST_F(CellDrawingTest, AMaskLayerClearsToWhiteAndDrawsGrey)
{
    layer->mType = Layer::LayerMask;
    // Black tells a painted cell from the white that unpainted places get.
    paint(3, 3, {0, 0, 0, 255});
    paint(5, 5, {200, 100, 50, 255});
    const RenderData rd = view(14, 1);
    const std::vector<float> pixels = render(rd);
    // The framebuffer was cleared to zero beforehand, so this white comes from drawScene.
    expectColour(at(pixels, rd, centre(1, 6)), {1, 1, 1, 1}, "unpainted");
    expectColour(at(pixels, rd, centre(3, 3)), {0, 0, 0, 1}, "black cell");
    // Weighted brightness of the colour: 59.8 + 58.7 + 5.7 = 124.2, or 0.487 after dividing by
    // 255.
    const float grey = (0.299f * 200 + 0.587f * 100 + 0.114f * 50) / 255.0f;
    expectColour(at(pixels, rd, centre(5, 5)), {grey, grey, grey, 1}, "coloured cell");
}

TEST_F(CellDrawingTest, TheCanvasMaskFadesWithTheWrappingPreview)
{
    const QMath::Vec4 mask = app().mCanvasMaskColor;
    struct Case {
        // At preview 0 the mask is fully opaque whatever the alpha of its own colour, and at 127
        // it has faded to nothing.
        int preview;
        RGBA outside;
    } cases[] = {{0, {mask.x, mask.y, mask.z, 1}}, {127, {0, 0, 0, 0}}};
    for (const Case& c : cases) {
        app().getDocData().wrapPreview = uint8_t(c.preview);
        // At 8 pixels per cell the canvas takes about half the height of the view, which leaves
        // room for a sample outside it.
        const RenderData rd = view(8, 255);
        const std::vector<float> pixels = render(rd, nullptr, true);
        const std::string what = "preview " + std::to_string(c.preview);
        expectColour(at(pixels, rd, QMath::Vec3(-2, 2, 0)), c.outside, what + " outside");
        expectColour(at(pixels, rd, centre(3, 3)), {0, 0, 0, 0}, what + " inside");
    }
}

TEST_F(CellDrawingTest, AnOutlineIsABandAlongItsEdgeAsDeepAsItsWidthWholePixelsAtPixelScale)
{
    paint(3, 3, {40, 40, 40, 255});
    // Lines are stored slot by slot for each cell, row after row, so this is edge 0 of cell (3,
    // 3).
    Outline& line = cel->outlines.byIndex((3 * FavelApp::FAVEL_WIDTH + 3) * FavelDrawer::kLineSlots + 0);
    line.width = 100;
    std::copy_n(std::array<uint8_t, 4>{255, 0, 0, 255}.begin(), 4, line.color);
    // The line was changed in place, so the ordered list is brought up to date before drawing.
    cel->outlines.updateOrderedList(true);
    QMath::Vec3 a, b, inward, unused;
    drawer().getFavelLine(3, 3, 0, a, b, inward, unused, 0, 0);
    // The end points are relative to the cell centre, which is why it is added to their mean.
    const QMath::Vec3 mid = centre(3, 3) + (a + b) * 0.5f;
    // Both cases end up at 64 pixels per unit. Without a pixel scale the band is 100/255 of a
    // unit, about 25 pixels; at scale 4 it is 1.75 coarse pixels of 16 each, so 28.
    struct Case {
        float pixelScale, zoom, depth; // depth in canvas units
    } cases[] = {{0, 64, 100 / 255.0f}, {4, 4 * 16, 1.75f / 4}}; // 100 / 255 x 4 = 1.6 pixels: 2, less a quarter
    for (const Case& c : cases) {
        RenderData rd = view(c.zoom, 0x8);
        // Brings the middle of the edge to the middle of the view, as at this zoom only two units
        // fit into its height.
        rd.panX = -mid.x;
        rd.panY = -mid.y;
        rd.pixelSnapScale = c.pixelScale;
        const std::vector<float> pixels = render(rd);
        const std::string what = "pixel scale " + std::to_string(c.pixelScale);
        // The samples lie 0.03 units, about two pixels, to either side of the band's limits, so a
        // band that is a few pixels too deep or too shallow fails.
        EXPECT_GT(at(pixels, rd, mid + inward * (c.depth - 0.03f)).r, 0.9f) << what << " inside the band";
        EXPECT_EQ(at(pixels, rd, mid + inward * (c.depth + 0.03f)).a, 0.0f) << what << " past the band";
        EXPECT_EQ(at(pixels, rd, mid - inward * 0.03f).a, 0.0f) << what << " outside the cell";
    }
}

TEST_F(CellDrawingTest, AnEmptyCelDrawsNothingUnlessThePixelGridIsAsked)
{
    // The pixels do not matter here, only what the call leaves in mDrew.
    render(view(14, 255));
    EXPECT_TRUE(mDrew) << "the pixel grid counts as drawn";
    // All bits except 0x40, the one for the pixel grid.
    const std::vector<float> pixels = render(view(14, 255 & ~0x40));
    EXPECT_FALSE(mDrew);
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](float v) { return v == 0.0f; }));
    // Reads the count left by the render just above.
    EXPECT_EQ(drawer().visibleTiles().count, 0u);
}

} // namespace
