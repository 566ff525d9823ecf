// The GPU stroke buffer in a real context: splots read back against the CPU
// strokes' footprint, the buffer's clear and wrapping, and bakes of the "Paint"
// composite against Util::blend.
#include "PixelBrushGLFixture.h"

#include "color/ColorMath.h"
#include "render/GLResources.h"
#include "render/ShippedShaders.h"
#include "render/TykFBO.h"
#include "render/TykShader.h"
#include "support/GLFixture.h"

#include <GL/glew.h>
#include <QDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using QMath::Vec3;
using QMath::Vec4;

namespace {

// The CPU strokes' weight at distance d from a splot of radius r: a Circle
// wider than one pixel keeps its hard core of r x hardness and falls along half
// a sine period to 0 at r; any other footprint is full out to r in each axis.
float footprint(float dx, float dy, float r, float hardness, BrushShape shape)
{
    // The test is on the diameter, so a Circle of radius 0.5 is exactly one pixel wide, not soft,
    // and takes the square branch below: full weight at its own pixel's centre and none at the
    // next centre, 1 away.
    const bool soft = 2.0f * r > 1.0f && shape == BrushShape::Circle;
    if (!soft)
        return std::max(std::abs(dx), std::abs(dy)) <= r ? 1.0f : 0.0f;
    // With radius 4.5 and hardness 0.5 both the core and the soft ring are 2.25 wide; with
    // hardness 0 there is no core and the whole radius falls off.
    const float softWidth = (1.0f - hardness) * r, hard = r - softWidth;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d <= hard)
        return 1.0f;
    // The floor on the divisor matters at hardness 1, where softWidth is 0: a point beyond the
    // core then gives a very large q, which is clamped to 1 and turned into weight 0 instead of
    // dividing by zero.
    float q = (d - hard) / std::max(softWidth, 0.0001f);
    q = std::max(0.0f, 1.0f - std::min(1.0f, q));
    // Here q runs from 1 at the core's edge to 0 at the radius. For radius 4.5 and hardness 0.5, d
    // = 3.375 gives q = 0.5, sin(0) = 0 and so a weight of 0.5.
    return float((std::sin(q * M_PI - M_PI / 2) + 1) / 2);
}

// Position and radius are in buffer pixels, with pixel centres at halves: x = 4.5 is the middle of
// column 4. The size field takes the radius, not the diameter, and the colour's alpha is the
// opacity that the bake tests expect.
StrokePoint splot(float x, float y, float radius, Vec4 colour, float hardness = 1.0f)
{
    StrokePoint p;
    p.color = colour;
    p.pos = Vec3(x, y, 0);
    p.size = radius;
    p.hardness = hardness;
    p.time = 1.0f;
    return p;
}

// Reads one channel of a tightly packed four-channel image. It does no range check, so callers
// keep x and y inside the image, and y counts in whatever row order the image was read back in.
int byteAt(const ImageData& image, int x, int y, int channel)
{
    return image.pixels[(int64_t(y) * image.width + x) * 4 + channel];
}

} // namespace

// Tests of the stroke buffer on a known image whose size equals the paintable area, so that a
// buffer pixel and an image pixel with the same indices are the same place. Most tests stamp
// splots with stamp, then either read the buffer through attachment or bake and compare with the
// image. Blend mode, tool, tiling and selection live outside the fixture object, so SetUp and
// TearDown put them back between tests.
class StrokeBufferGLTest : public PixelBrushGLFixture {
protected:
    void SetUp() override
    {
        PixelBrushGLFixture::SetUp();
        app().mPaintBlendMode = 0;
        // Emptied so that a warning found later must have been raised by the test itself.
        app().mWarningText.clear();
        // Comes last because it needs the cel made by the base SetUp. A fatal assertion in it
        // returns from the helper only, but Google Test then skips the test body and still runs
        // TearDown.
        useFixedImage();
    }

    void TearDown() override
    {
        // The resets come before the base TearDown, while the app and its layer can still be
        // reached. A selection or tiling mode left behind would change what the next test's
        // strokes cover.
        PixelBrush::pixelSelection.clear();
        app().getLayer(0)->mStatic.tilingMode = 0;
        app().mPaintBlendMode = 0;
        app().setTool(FavelApp::PAINT);
        PixelBrushGLFixture::TearDown();
    }

    // An image as large as the paintable area, its pixels a pattern of colours
    // and alphas 0, 64, 200 and 255.
    void useFixedImage()
    {
        ASSERT_NE(cel, nullptr);
        app().getLayer(0)->mStatic.imageSizeMode = 0;
        ImageData image = ImageData::blank(kWidth, kHeight);
        image.valid = true;
        const int alphas[] = {0, 64, 200, 255};
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                unsigned char* p = image.pixels + (y * kWidth + x) * 4;
                // Red grows with the column and green with the row, so a shifted or flipped result
                // shows up as wrong colours. The products must fit a byte: at 32 pixels a side the
                // largest is 31 * 8 = 248.
                p[0] = uint8_t(x * 8);
                p[1] = uint8_t(y * 8);
                p[2] = 128;
                // The alphas run along diagonals, so any four neighbours in a row or column hold
                // all four values, and a blend is tried over transparent, partly covered and
                // opaque pixels.
                p[3] = uint8_t(alphas[(x + y) % 4]);
            }
        }
        cel->setImage(image);
        // Checks that the area really is the image's size. The other tests index baked pixels and
        // buffer pixels alike, which only works without an offset or growth.
        const PixelBrush::PixelSharedInfo info = PixelBrush::gatherSharedData();
        ASSERT_EQ(info.width, kWidth);
        ASSERT_EQ(info.height, kHeight);
    }

    // A square footprint has full weight out to its edge, with no soft ring, so tests can name the
    // exact pixels a splot covers.
    static Brush squareBrush()
    {
        Brush b;
        b.shape = BrushShape::Square;
        b.supportsFlow = false;
        return b;
    }

    // With clear set the buffer is emptied before the points are drawn; without it they land on
    // what is already there. An empty list with clear set is a plain clear.
    static void stamp(const std::vector<StrokePoint>& points, bool clear, const Brush& brush = Brush())
    {
        PixelBrush::drawStrokeToBuffer(points, clear, nullptr, brush);
    }

    // What draw puts into a cleared target of the image's size with blending off,
    // under an orthographic projection (left, right, bottom, top) and a model-view
    // matrix; rows from the top, or no pixels when the target can't be drawn into.
    template <typename Draw>
    static ImageData drawnInto(std::array<double, 4> ortho, const QMath::Matrix& modelView, Draw draw)
    {
        TykFBO target(kWidth, kHeight, false, 1);
        target.enable();
        // The early return gives an image without pixels, so callers assert hasPixels before they
        // index the result.
        if (!target.capture())
            return ImageData();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        // With blending off the drawn alpha lands in the target unchanged, so it can be checked
        // directly instead of being mixed with the cleared background.
        glDisable(GL_BLEND);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(ortho[0], ortho[1], ortho[2], ortho[3], -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(modelView.m);
        draw();
        glLoadIdentity();
        target.disable();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        // GL reads rows from the bottom up; the flip puts the top row first, the order in which
        // callers compare with image rows.
        return target.toData(0).yFlipped();
    }

    // Attachment i of the stroke buffer, rows from area row 0 up.
    static ImageData attachment(int i) { return PixelBrush::mStrokeFBO->toData(i); }

    // Opaque green over the three by three pixels from (x0, y0), the original elsewhere.
    static void expectGreenSquareOver(const unsigned char* pixels, const ImageData& original, int x0, int y0)
    {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const size_t i = size_t(y * kWidth + x) * 4;
                const bool inStroke = x >= x0 && x < x0 + 3 && y >= y0 && y < y0 + 3;
                const std::vector<unsigned char> expected = inStroke
                    ? std::vector<unsigned char>{0, 255, 0, 255}
                    : std::vector<unsigned char>(original.pixels + i, original.pixels + i + 4);
                ASSERT_EQ(std::vector<unsigned char>(pixels + i, pixels + i + 4), expected) << x << ", " << y;
            }
        }
    }

};

TEST_F(StrokeBufferGLTest, ASplotsCoverageFollowsTheCPUFootprintAndStopsWithinTwoRadii)
{
    struct Case {
        float radius;
        float hardness;
        BrushShape shape;
    };
    const Case cases[] = {
        {4.5f, 0.5f, BrushShape::Circle}, {4.5f, 1.0f, BrushShape::Circle}, {6.5f, 0.0f, BrushShape::Circle},
        {0.5f, 1.0f, BrushShape::Circle}, {3.5f, 1.0f, BrushShape::Square},
    };
    // The centre lies on a pixel's centre, so dx and dy below are whole numbers and the footprint
    // is symmetric about column 12 and row 14.
    const float cx = 12.5f, cy = 14.5f;
    for (const Case& c : cases) {
        Brush brush;
        brush.shape = c.shape;
        brush.supportsFlow = false;
        stamp({splot(cx, cy, c.radius, Vec4(1, 1, 1, 1), c.hardness)}, true, brush);
        const ImageData coverage = attachment(0);
        ASSERT_EQ(coverage.width, kWidth);
        int painted = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
                const int got = byteAt(coverage, x, y, 3);
                painted += got > 0;
                // Nothing may be drawn from two radii outwards, whatever the shape. For radius 0.5
                // that limit is 1, so even the direct neighbours must stay exactly 0, without the
                // tolerance of 1 used nearer in.
                if (std::sqrt(dx * dx + dy * dy) >= 2 * c.radius) {
                    EXPECT_EQ(got, 0) << "radius " << c.radius << " at " << x << ", " << y;
                    continue;
                }
                const int expected = int(std::lround(footprint(dx, dy, c.radius, c.hardness, c.shape) * 255));
                EXPECT_NEAR(got, expected, 1)
                    << "radius " << c.radius << " hardness " << c.hardness << " at " << x << ", " << y;
            }
        }
        EXPECT_GT(painted, 0) << c.radius;
    }
}

TEST_F(StrokeBufferGLTest, AnEmptyClearLeavesTheBrushSizeInAttachmentOnesBlueAndForgetsTheStroke)
{
    stamp({splot(5.5f, 5.5f, 3.0f, Vec4(1, 0, 0, 1))}, true);
    // Makes sure there is a history to forget; otherwise the check after the clear would pass
    // without showing anything.
    ASSERT_FALSE(PixelBrush::gStrokeHistory.empty());
    stamp({}, true);
    EXPECT_TRUE(PixelBrush::gStrokeHistory.empty());
    // The brush size is stored as hundredths in a byte channel: a size of 20 is 0.2, read back as
    // 51. A size over 100 would not fit the channel, so the expected value holds only up to there.
    const int blue = int(std::lround(float(app().getBrushSize()) * 0.01f * 255));
    const ImageData colour = attachment(0), plus = attachment(1), plusPlus = attachment(2);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            for (int ch = 0; ch < 4; ++ch) {
                EXPECT_EQ(byteAt(colour, x, y, ch), 0);
                EXPECT_EQ(byteAt(plusPlus, x, y, ch), 0);
                EXPECT_NEAR(byteAt(plus, x, y, ch), ch == 2 ? blue : 0, 1) << x << ", " << y;
            }
        }
    }
}

TEST_F(StrokeBufferGLTest, ASplotOfSizeZeroDrawsNothingAndLeavesTheLastPosition)
{
    stamp({}, true);
    // A marker position that the splot does not share, so any write to it by the zero-sized splot
    // would be noticed. The second stamp does not clear, so it cannot hide a drawn pixel either.
    PixelBrush::gLastSplotPos = Vec3(3, 4, 0);
    StrokePoint none = splot(10.5f, 10.5f, 0.0f, Vec4(1, 1, 1, 1));
    none.time = 5.0f;
    stamp({none}, false);
    EXPECT_EQ(PixelBrush::gLastSplotPos, Vec3(3, 4, 0));
    EXPECT_TRUE(PixelBrush::gStrokeHistory.empty());
    const ImageData colour = attachment(0);
    EXPECT_TRUE(std::all_of(colour.pixels, colour.pixels + colour.byteCount(), [](unsigned char b) { return b == 0; }));
}

TEST_F(StrokeBufferGLTest, OnAWrappingLayerASplotLeftOfTheBufferIsDrawnAtItsRightEdgeAndItsCopies)
{
    app().getLayer(0)->mStatic.tilingMode = 1;
    stamp({splot(-3.0f, 10.5f, 2.0f, Vec4(1, 1, 1, 1))}, true, squareBrush());
    // The remembered position is the wrapped one: -3 + 32 = 29. With radius 2 the splot then spans
    // 27 to 31, which holds the centres of columns 27 to 30.
    EXPECT_EQ(PixelBrush::gLastSplotPos.x, float(kWidth - 3));
    const ImageData colour = attachment(0);
    // Columns 27 .. 30; its copies at -3 and 61 are off the buffer.
    for (int x = 0; x < kWidth; ++x)
        EXPECT_EQ(byteAt(colour, x, 10, 3) > 0, x >= kWidth - 5 && x <= kWidth - 2) << x;
    // At -1 the splot covers columns 29 .. 31 and its copy one side left column
    // 0.
    stamp({splot(-1.0f, 10.5f, 2.0f, Vec4(1, 1, 1, 1))}, true, squareBrush());
    const ImageData across = attachment(0);
    for (int x = 0; x < kWidth; ++x)
        EXPECT_EQ(byteAt(across, x, 10, 3) > 0, x == 0 || x >= kWidth - 3) << x;
    // Likewise one side up: rows 29 .. 31 and row 0.
    stamp({splot(15.5f, -1.0f, 2.0f, Vec4(1, 1, 1, 1))}, true, squareBrush());
    const ImageData vertical = attachment(0);
    // Column 15 is the splot's own column. Both edge rows must be painted, while the middle row
    // shows that the wrapped splot was not stretched across the buffer.
    EXPECT_GT(byteAt(vertical, 15, kHeight - 1, 3), 0);
    EXPECT_GT(byteAt(vertical, 15, 0, 3), 0);
    EXPECT_EQ(byteAt(vertical, 15, kHeight / 2, 3), 0);
}

TEST_F(StrokeBufferGLTest, APaintBakeMatchesTheCPUBlendOfEveryModeAndOfErasing)
{
    // A clone, because each bake changes the cel's image; every case starts again from this copy
    // and computes its expected values from it.
    const ImageData original = PixelBrush::currentImage()->clone();
    const Vec3 colour(0.8f, 0.3f, 0.1f);
    struct Case {
        int mode;
        bool erase;
        float opacity;
    };
    const Case cases[] = {{0, false, 0.5f}, {0, false, 1.0f}, {1, false, 0.4f}, {2, false, 0.6f},
                          {3, false, 0.7f}, {0, true, 0.25f}, {0, true, 1.0f}};
    for (const Case& c : cases) {
        cel->setImage(original.clone());
        app().mPaintBlendMode = c.mode;
        app().setTool(c.erase ? FavelApp::ERASE : FavelApp::PAINT);
        // Radius 40 about (16, 16) reaches from -24 to 56, past all sides of the area. Every pixel
        // therefore has full weight, and the case's opacity alone sets the strength.
        stamp({splot(16, 16, 40, Vec4(colour.x, colour.y, colour.z, c.opacity))}, true, squareBrush());
        PixelBrush::bakeStrokeBuffer(false);
        const ImageData* baked = PixelBrush::currentImage();
        ASSERT_EQ(baked->width, kWidth);
        ASSERT_EQ(baked->height, kHeight);
        for (int i = 0; i < kWidth * kHeight; ++i) {
            Vec4 expected = Util::colorFromBytes(original.pixels + i * 4);
            // Erasing scales only the alpha and keeps the colour: at opacity 0.25 an alpha of 200
            // becomes 150, and at opacity 1 it becomes 0.
            if (c.erase)
                expected.w *= 1 - c.opacity;
            else
                Util::blend(expected, Vec4(colour.x, colour.y, colour.z, c.opacity), PaintBlendMode(c.mode));
            uint8_t bytes[4];
            Util::colorToBytes(expected, bytes);
            for (int ch = 0; ch < 4; ++ch) {
                // A transparent pixel's colour is not seen; the normal blend writes
                // over it.
                if (ch < 3 && bytes[3] == 0)
                    continue;
                EXPECT_NEAR(baked->pixels[i * 4 + ch], bytes[ch], 1)
                    << "mode " << c.mode << (c.erase ? " erasing" : "") << " pixel " << i << " channel " << ch;
            }
        }
    }
}

TEST_F(StrokeBufferGLTest, TheSelectionMaskScalesTheStrokesStrength)
{
    const ImageData original = PixelBrush::currentImage()->clone();
    // Weight 1 in the left half, 0.25 in column 16, 0 to its right.
    std::vector<unsigned char> mask(size_t(kWidth * kHeight * 4), 0);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x <= kWidth / 2; ++x)
            mask[size_t(y * kWidth + x) * 4] = x < kWidth / 2 ? 255 : 64;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // Nearest filtering keeps column 16's weight from mixing with its neighbours. The minifying
    // filter must be set in any case, since GL's default expects mipmaps and this texture has only
    // one level.
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, mask.data());
    PixelBrush::mSelectionTexID = texture;
    // One entry is enough to make the selection non-empty; the weights under test come from the
    // texture, not from this pixel.
    PixelBrush::pixelSelection.push_back(SelectionPixel());
    app().mPaintBlendMode = 1;
    stamp({splot(16, 16, 40, Vec4(1, 1, 1, 1))}, true, squareBrush());
    PixelBrush::bakeStrokeBuffer(false);
    const ImageData* baked = PixelBrush::currentImage();
    for (int y = 0; y < kHeight; ++y) {
        EXPECT_EQ(baked->pixels[(y * kWidth + 3) * 4 + 3], 255);
        // Column 16 has weight 64 / 255. The old alphas differ from row to row there, yet 64 is
        // expected in each, so in mode 1 the result's alpha is the stroke's strength and not a mix
        // with the old one.
        EXPECT_NEAR(baked->pixels[(y * kWidth + kWidth / 2) * 4 + 3], 64, 1);
        const int right = (y * kWidth + kWidth - 2) * 4;
        // Where the weight is 0 all four channels must be the original's, even though mode 1
        // replaces alpha elsewhere.
        EXPECT_EQ(std::vector<unsigned char>(baked->pixels + right, baked->pixels + right + 4),
                  std::vector<unsigned char>(original.pixels + right, original.pixels + right + 4));
    }
    glDeleteTextures(1, &texture);
}

TEST_F(StrokeBufferGLTest, AnImageSmallerThanTheAreaBakesToTheAreaAtItsOffsetPlusTheCorner)
{
    app().getLayer(0)->mStatic.imageSizeMode = 1;
    ImageData image = ImageData::blank(8, 6);
    image.valid = true;
    image.offsetX = 5;
    image.offsetY = 4;
    std::memset(image.pixels, 0x80, size_t(image.byteCount()));
    cel->setImage(image);
    const PixelBrush::PixelSharedInfo info = PixelBrush::gatherSharedData();
    // The area must be larger than the image in both directions, or the bake would have nothing to
    // grow and the offset checks would prove little.
    ASSERT_GT(info.width, 8);
    ASSERT_GT(info.height, 6);
    // A splot at the area's corner pixel.
    stamp({splot(0.5f, 0.5f, 0.5f, Vec4(1, 1, 1, 1))}, true, squareBrush());
    PixelBrush::bakeStrokeBuffer(false);
    const ImageData* baked = PixelBrush::currentImage();
    ASSERT_EQ(baked->width, info.width);
    ASSERT_EQ(baked->height, info.height);
    // The area's corner is given relative to the image, so the new offset is the sum. With a minX
    // of -5, for example, the offset becomes 0 and the old column 0 moves to column 5, which keeps
    // it at canvas x = 5.
    EXPECT_EQ(baked->offsetX, 5 + info.minX);
    EXPECT_EQ(baked->offsetY, 4 + info.minY);
    EXPECT_EQ(byteAt(*baked, 0, 0, 3), 255);
    // The old pixels where they were on the canvas.
    const int ox = -info.minX, oy = -info.minY;
    // Guards the reads below: the old 8 by 6 block has to lie wholly inside the baked image.
    ASSERT_TRUE(ox >= 0 && oy >= 0 && ox + 8 <= info.width && oy + 6 <= info.height);
    for (int ch = 0; ch < 4; ++ch) {
        EXPECT_EQ(byteAt(*baked, ox, oy, ch), 0x80);
        EXPECT_EQ(byteAt(*baked, ox + 7, oy + 5, ch), 0x80);
    }
    EXPECT_EQ(byteAt(*baked, ox + 8, oy + 5, 3), 0);
}

TEST_F(StrokeBufferGLTest, WithoutAUsablePaintShaderTheBakeKeepsTheImageAndSaysWhy)
{
    ImageData original = PixelBrush::currentImage()->clone();
    TykShader* paint = app().getPixelToolShader("Paint");
    ASSERT_NE(paint, nullptr);
    const unsigned char vertex = paint->mHasVertex, fragment = paint->mHasFragment;
    // Makes the shader look unusable without destroying it. The app owns it and other tests use
    // it, so the flags are put back right after the bake, before any check.
    paint->mHasVertex = paint->mHasFragment = 0;
    stamp({splot(16, 16, 40, Vec4(1, 1, 1, 1))}, true, squareBrush());
    PixelBrush::bakeStrokeBuffer(false);
    paint->mHasVertex = vertex;
    paint->mHasFragment = fragment;
    EXPECT_TRUE(PixelBrush::sameImage(*PixelBrush::currentImage(), original));
    EXPECT_NE(app().mWarningText.find("pixel tool shader"), std::string::npos) << app().mWarningText;
    // The stroke is dropped even though it could not be baked; left in the buffer, it would show
    // up in the next stroke.
    const ImageData colour = attachment(0);
    EXPECT_TRUE(std::all_of(colour.pixels, colour.pixels + colour.byteCount(), [](unsigned char b) { return b == 0; }));
}

TEST_F(StrokeBufferGLTest, AFastBakeCopiesIntoTheCelTextureWhateverTheCallersMatrices)
{
    ImageData original = PixelBrush::currentImage()->clone();
    app().mPaintBlendMode = 1;
    stamp({splot(4.5f, 6.5f, 1.5f, Vec4(0, 1, 0, 1))}, true, squareBrush());
    // A caller drawing in pixels: the copy must not use this projection.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, 0, kHeight, -1, 1);
    PixelBrush::bakeStrokeBuffer(true);
    glLoadIdentity();
    // The CPU copy is left as it was; the texture holds the stroke.
    EXPECT_TRUE(PixelBrush::sameImage(*PixelBrush::currentImage(), original));
    // Four bytes a pixel make each row a multiple of GL's default pack alignment of 4, so the rows
    // arrive without padding and this size is enough.
    std::vector<unsigned char> texture(size_t(kWidth * kHeight * 4));
    glBindTexture(GL_TEXTURE_2D, cel->texID());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture.data());
    // A radius of 1.5 about (4.5, 6.5) spans columns 3 to 5 and rows 5 to 7, hence the corner (3,
    // 5).
    expectGreenSquareOver(texture.data(), original, 3, 5);
}

TEST_F(StrokeBufferGLTest, ThePreviewShowsTheCompositeOnTheImageSquareAtTheRendersOpacity)
{
    ImageData original = PixelBrush::currentImage()->clone();
    app().mPaintBlendMode = 1;
    stamp({splot(4.5f, 6.5f, 0.5f, Vec4(1, 1, 1, 1))}, true, squareBrush());
    // The caller's image transform: the image's unit square over the whole target.
    const ImageData shown = drawnInto({0, 1, 0, 1}, QMath::Matrix(), [] {
        RenderData rd;
        rd.onionWeight = 0.5f;
        PixelBrush::overlayStrokeBuffer(rd, false);
    });
    ASSERT_TRUE(shown.hasPixels());
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = size_t(y * kWidth + x) * 4;
            const bool inStroke = x == 4 && y == 6;
            // The render's opacity must scale alpha alone. Colours are compared exactly, and an
            // original alpha of 200 should come out as 100, one of 255 as 127 or 128.
            for (int ch = 0; ch < 3; ++ch)
                EXPECT_EQ(shown.pixels[i + ch], inStroke ? 255 : original.pixels[i + ch]) << x << ", " << y;
            EXPECT_NEAR(shown.pixels[i + 3], (inStroke ? 255 : original.pixels[i + 3]) / 2.0, 1) << x << ", " << y;
        }
    }
    EXPECT_TRUE(PixelBrush::sameImage(*PixelBrush::currentImage(), original));
}

TEST_F(StrokeBufferGLTest, ABakeTakesBackTheBoxTheStrokeReachedAndLeavesTheBufferCleared)
{
    ImageData original = PixelBrush::currentImage()->clone();
    app().mPaintBlendMode = 1;
    // The first pass keeps the brush size and the second changes it, so the clear after a bake is
    // tried both with the old blue value still right and with one that must be replaced over the
    // whole buffer.
    const int sizes[] = {app().getBrushSize(), app().getBrushSize() + 10};
    for (const int size : sizes) {
        app().setBrushSize(size, true);
        cel->setImage(original.clone());
        // Stamped without a clear, so the second pass also relies on the first bake having emptied
        // the buffer. The splot covers columns 4 to 6 and rows 6 to 8.
        stamp({splot(5.5f, 7.5f, 1.5f, Vec4(0, 1, 0, 1))}, false, squareBrush());
        PixelBrush::bakeStrokeBuffer(false);
        const ImageData* baked = PixelBrush::currentImage();
        ASSERT_EQ(baked->width, kWidth);
        expectGreenSquareOver(baked->pixels, original, 4, 6);
        // Cleared where the stroke was, and everywhere for the new brush size.
        const int blue = int(std::lround(float(size) * 0.01f * 255));
        const ImageData colour = attachment(0), plus = attachment(1), plusPlus = attachment(2);
        for (int i = 0; i < kWidth * kHeight; ++i) {
            ASSERT_EQ(colour.pixels[i * 4 + 3], 0) << "size " << size << " pixel " << i;
            ASSERT_EQ(plusPlus.pixels[i * 4 + 3], 0) << "size " << size << " pixel " << i;
            ASSERT_NEAR(plus.pixels[i * 4 + 2], blue, 1) << "size " << size << " pixel " << i;
        }
    }
}

// The selection's marching ants: only the border pixels of the selected block are
// drawn, in black or white, and the rest of the image is left as it was.
TEST_F(StrokeBufferGLTest, TheSelectionMaskDrawsAntsOnItsBorderPixelsOnly)
{
    std::vector<SelectionPixel> block;
    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 8; ++x)
            block.push_back({int16_t(x), int16_t(y), 1.0f});
    PixelBrush::pixelSelection = block;
    // The selection was assigned directly, so the lookup has to be rebuilt and the texture marked
    // as out of date before drawing, or the outline could come from an earlier selection.
    PixelBrush::updateSelectionLookup();
    PixelBrush::mSelectionTexDirty = true;
    ASSERT_NE(PixelBrush::strokeBuffer(), nullptr);
    // Image pixels, rows down, over the whole target.
    const ImageData shown = drawnInto({-0.5, kWidth - 0.5, kHeight - 0.5, -0.5}, cel->getImageTransform(1).inverse(),
                                      [] { PixelBrush::drawPixelSelectionOutline(); });
    ASSERT_TRUE(shown.hasPixels());
    int ants = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const unsigned char* p = shown.pixels + size_t(y * kWidth + x) * 4;
            const bool border = x >= 4 && x < 8 && y >= 4 && y < 8 && (x == 4 || x == 7 || y == 4 || y == 7);
            // The target starts at alpha 0, so alpha tells drawn pixels from untouched ones,
            // including the block's inner pixels.
            EXPECT_EQ(p[3], border ? 255 : 0) << x << ", " << y;
            if (border) {
                // Either colour is accepted for a pixel, since the test does not fix where along
                // the border the pattern starts.
                EXPECT_TRUE(p[0] == p[1] && p[1] == p[2] && (p[0] == 0 || p[0] == 255)) << x << ", " << y;
                ++ants;
            }
        }
    }
    // The 4 by 4 block has 16 pixels, and its inner 2 by 2 is not border: 16 - 4 = 12.
    EXPECT_EQ(ants, 12);
}

