// Off-screen renders in a real context, after the program's own start-up: the
// document rendered into an image at its pixel resolution, the fitted preview,
// refusals that leave the document alone, the images the tools sample, the
// timeline thumbnails drawn within a budget of the profiler's clock, the previews
// beside a saved document, and the picture of a copied selection.
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/KeyFrame.h"
#include "files/DocumentPreviews.h"
#include "foundation/Prefs.h"
#include "foundation/UtilClipboard.h"
#include "foundation/UtilFiles.h"
#include "io/ImageFiles.h"
#include "geometry/FavelDrawer.h"
#include "render/GLCaps.h"
#include "render/GLResources.h"
#include "render/RenderStep.h"
#include "render/TykFBO.h"
#include "support/StartedApp.h"
#include "support/GUIHookRecorder.h"
#include "support/GridSize.h"
#include "support/ModalAnswerer.h"
#include "support/SteppingClock.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLockFile>
#include <QImage>
#include <QMimeData>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <initializer_list>
#include <set>
#include <vector>

namespace {

// The four cells of a 2 x 2 canvas, row by row from the top: 0xAABBGGRR.
constexpr std::array<uint32_t, 4> kCells = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFF00FFFFu};
constexpr int kPerCell = 4;

class OffscreenGLTest : public testsupport::StartedApp {
protected:
    void SetUp() override
    {
        StartedApp::SetUp();
        testsupport::setCanvas(0, 0, 2, 2);
        app().setWindowSize(48, 32);
        DocData& doc = app().getDocData();
        exactPixelRender(kPerCell);
        doc.canvasMode = 1;
        doc.zoom = 8.0f;
        const QMath::Vec4 area = app().getCanvasArea();
        doc.viewPanX = -(area.x + area.z * 0.5f);
        doc.viewPanY = -(area.y - area.w * 0.5f);
        Cel* cel = app().getCurrentCel();
        ASSERT_NE(cel, nullptr);
        for (int i = 0; i < 4; ++i) {
            Favel& cell = cel->favels()[(i / 2) * FavelApp::FAVEL_WIDTH + i % 2];
            std::memcpy(cell.color, &kCells[size_t(i)], 4);
        }
        cel->recalcBounds();
        app().clearCache();
        app().postRedraw("test", false);
    }

    void TearDown() override { GLCaps::setMaxRenderbufferSize(mMaxSide); }


    static uint32_t at(const ImageData& image, int x, int y)
    {
        uint32_t p = 0;
        std::memcpy(&p, image.pixels + (int64_t(y) * image.width + x) * 4, 4);
        return p;
    }

    // The painted cell (0 .. 3, row by row from the top) that covers a pixel of
    // the render and its neighbourhood, or -1.
    static int cellAt(const RenderData& render, int x, int y)
    {
        RenderData r = render;
        r.oversampling = 1;
        r.paddingX = r.paddingY = 0;
        const QMath::Matrix toCanvas = r.getLayerToPixelMatrix(false).inverse();
        int found = -2;
        for (const float d : {0.1f, 0.5f, 0.9f}) {
            for (const float e : {0.1f, 0.5f, 0.9f}) {
                const QMath::Vec3 c = toCanvas.xformPt(QMath::Vec3(float(x) + d, float(y) + e, 0.0f));
                const int index = app().getCurrentDrawer()->getFavelIndex(QMath::Vec3(c.x, -c.y, 0.0f));
                const int column = index % FavelApp::FAVEL_WIDTH, row = index / FavelApp::FAVEL_WIDTH;
                const int cell = index >= 0 && column < 2 && row < 2 ? row * 2 + column : -1;
                if (found != -2 && cell != found)
                    return -1;
                found = cell;
            }
        }
        return found;
    }

    // Every pixel well inside a painted cell shows the cell's colour, and each
    // cell has such pixels.
    static void expectCells(const ImageData& image, const RenderData& render)
    {
        ASSERT_TRUE(image.hasPixels());
        std::array<int, 4> inside{};
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const int cell = cellAt(render, x, y);
                if (cell < 0)
                    continue;
                ++inside[size_t(cell)];
                EXPECT_EQ(at(image, x, y), kCells[size_t(cell)]) << "pixel " << x << ", " << y;
            }
        }
        for (int cell = 0; cell < 4; ++cell)
            EXPECT_GT(inside[size_t(cell)], 0) << "cell " << cell;
    }

    // The four colours are all in the image.
    static void expectColoursShown(const ImageData& image)
    {
        ASSERT_TRUE(image.hasPixels());
        for (uint32_t colour : kCells) {
            bool shown = false;
            for (int64_t p = 0; p < image.pixelCount() && !shown; ++p)
                shown = at(image, int(p % image.width), int(p / image.width)) == colour;
            EXPECT_TRUE(shown) << std::hex << colour;
        }
    }

    static std::vector<unsigned char> cellBytes()
    {
        Cel* cel = app().getCurrentCel();
        std::vector<unsigned char> bytes;
        for (int i = 0; i < 4; ++i) {
            const Favel& cell = cel->favels()[(i / 2) * FavelApp::FAVEL_WIDTH + i % 2];
            bytes.insert(bytes.end(), cell.color, cell.color + 4);
        }
        return bytes;
    }

    static RenderData plain(int width, int height)
    {
        RenderData render(width, height, 4.0f, 0.5f, 0.5f);
        render.frame = 0.0f;
        render.oversampling = 1;
        render.name = "test";
        return render;
    }

    const int mMaxSide = GLCaps::maxRenderbufferSize();
};

TEST_F(OffscreenGLTest, TheRasterViewRendersEachCellAtThePixelResolution)
{
    const RenderData render = app().getDocumentRasterView(false, false);
    const ImageData image = app().drawToBuffer(render, true);
    const QMath::IVec2 pixels = app().getExportPixelSize(false, false);
    EXPECT_EQ(image.width, pixels.x);
    EXPECT_EQ(image.height, pixels.y);
    expectCells(image, render);
}

TEST_F(OffscreenGLTest, AWidthOfZeroRendersOnePixelWide)
{
    const ImageData image = app().drawToBuffer(plain(0, 8), false);
    ASSERT_TRUE(image.hasPixels());
    EXPECT_EQ(image.width, 1);
    EXPECT_EQ(image.height, 8);
}

TEST_F(OffscreenGLTest, AnOversizeRequestGivesAnInvalidImageAndAnAlert)
{
    struct Case {
        const char* name;
        int width, height, maxSide;
    };
    const Case cases[] = {
        {"more than a gigabyte", 40000, 40000, mMaxSide},
        {"past 32 bits", 1 << 30, 1 << 30, mMaxSide},
        {"too large for the GPU", 64, 64, 16},
    };
    const std::vector<unsigned char> before = cellBytes();
    for (const Case& c : cases) {
        GLCaps::setMaxRenderbufferSize(c.maxSide);
        testsupport::ModalAnswerer answer;
        const ImageData image = app().drawToBuffer(plain(c.width, c.height), false);
        EXPECT_FALSE(image.valid) << c.name;
        EXPECT_FALSE(image.hasPixels()) << c.name;
        ASSERT_EQ(answer.texts().size(), 1) << c.name;
        EXPECT_TRUE(answer.texts()[0].contains("too large")) << c.name << ": " << answer.texts()[0].toStdString();
        EXPECT_EQ(cellBytes(), before) << c.name;
    }
    GLCaps::setMaxRenderbufferSize(mMaxSide);
    const RenderData render = app().getDocumentRasterView(false, false);
    expectCells(app().drawToBuffer(render, true), render);
}

TEST_F(OffscreenGLTest, APreviewAsLargeAsTheDocumentIsPixelExact)
{
    RenderData from;
    from.name = "preview";
    from.frame = 0.0f;
    const ImageData exact = app().drawPreview(256, from, true);
    const RenderData raster = app().getDocumentRasterView(true, false);
    ASSERT_TRUE(exact.hasPixels());
    EXPECT_EQ(exact.width, raster.width) << "no larger than the document's pixels";
    EXPECT_EQ(exact.height, raster.height);
    expectCells(exact, raster);

    app().getDocData().vectorMode = 1;
    const ImageData fitted = app().drawPreview(64, from, true);
    EXPECT_EQ(fitted.width, 64);
    EXPECT_EQ(fitted.height, 64);
    expectColoursShown(fitted);
}

// The recent-file thumbnail and the backup's picture beside a saved document show its cells.
TEST_F(OffscreenGLTest, SavingWritesPreviewsThatShowTheCells)
{
    const std::string path = testfiles::inHome("previewed.fvd");
    ASSERT_TRUE(app().save(path));
    const int backupSlot = (Prefs::instance().BackupSlot + 9) % 10;
    for (const std::string& picture :
         {documentPreviewPath(path), Util::changeExtension(FavelApp::getBackupName(backupSlot), "png")}) {
        const ImageData preview = Util::loadImage(picture);
        ASSERT_TRUE(preview.valid) << picture;
        expectColoursShown(preview);
    }
}

TEST_F(OffscreenGLTest, ThePixelCompositeMapsTheCanvasCornerToItsOrigin)
{
    app().updatePixelComposite();
    const RenderData raster = app().getDocumentRasterView(true, true);
    const ImageData& composite = app().mPixelComposite;
    EXPECT_EQ(composite.width, raster.width);
    EXPECT_EQ(composite.height, raster.height);
    EXPECT_FLOAT_EQ(app().mPixelCompositeScale, raster.zoom);
    RenderData corner = raster;
    corner.oversampling = 1;
    corner.paddingX = corner.paddingY = 0;
    const QMath::Vec3 at = corner.getLayerToPixelMatrix(false).xformPt(app().getCurrentDrawer()->getCanvasTopLeft());
    EXPECT_EQ(app().mPixelCompositeOrigin, QMath::IVec2(int(-at.x), int(at.y)));
    EXPECT_NEAR(at.y, float(raster.height), 0.5f) << "the corner is the image's top left";
    expectCells(composite, raster);
}

// The glow is off in this fixture: a render makes no glow buffer, and shows what a
// render through a glow buffer left lit from before shows, darkened as it is.
TEST_F(OffscreenGLTest, WithTheGlowOffARenderMakesNoGlowBufferAndShowsNoLight)
{
    GLResources& gl = app().getGLResources();
    gl.targets[GLResources::kGlow].reset();
    const RenderData render = app().getDocumentRasterView(false, false);
    const ImageData lean = app().drawToBuffer(render, true);
    EXPECT_EQ(gl.targets[GLResources::kGlow], nullptr);
    expectCells(lean, render);

    TykFBO& lit = gl.made(GLResources::kGlow, QMath::IVec2(render.width, render.height), 0);
    ImageData white = ImageData::blank(lit.mWidth, lit.mHeight);
    std::memset(white.pixels, 0xFF, size_t(white.pixelCount()) * 4);
    lit.fromData(white, 0);
    const ImageData kept = app().drawToBuffer(render, true);
    ASSERT_TRUE(kept.hasPixels());
    ASSERT_EQ(kept.pixelCount(), lean.pixelCount());
    EXPECT_EQ(std::memcmp(kept.pixels, lean.pixels, size_t(lean.pixelCount()) * 4), 0);

    gl.targets[GLResources::kGlow].reset();
    app().getDocData().glowOff = 0;
    app().clearCache();
    app().drawToBuffer(render, true);
    const TykFBO* glow = gl.targets[GLResources::kGlow].get();
    ASSERT_NE(glow, nullptr) << "the glow pass has its buffer";
    EXPECT_EQ(glow->mNumTextures, 1);
}

// With the glow on, a render without the glow's pass (a cel's preview, a copy's
// picture) shows no light that the glow buffer held from the render before it.
TEST_F(OffscreenGLTest, ARenderWithoutTheGlowsPassShowsNoLightLeftFromBefore)
{
    constexpr int kGlowPass = 0x2;
    app().getDocData().glowOff = 0;
    RenderData render = app().getDocumentRasterView(false, false);
    render.drawFlags &= ~kGlowPass;
    const ImageData lean = app().drawToBuffer(render, true);
    expectCells(lean, render);
    TykFBO* lit = app().getGLResources().targets[GLResources::kGlow].get();
    ASSERT_NE(lit, nullptr);
    ImageData white = ImageData::blank(lit->mWidth, lit->mHeight);
    std::memset(white.pixels, 0xFF, size_t(white.pixelCount()) * 4);
    lit->fromData(white, 0);
    const ImageData after = app().drawToBuffer(render, true);
    ASSERT_TRUE(after.hasPixels());
    ASSERT_EQ(after.pixelCount(), lean.pixelCount());
    EXPECT_EQ(std::memcmp(after.pixels, lean.pixels, size_t(lean.pixelCount()) * 4), 0);
}

// At zoom 8 over four pixels a cell the scene is rendered at half the view's size
// and enlarged: the final slot then holds the view's picture under its own name,
// which is what is shown, frame after frame.
TEST_F(OffscreenGLTest, AnEnlargedFrameLeavesTheViewsPictureInTheFinalSlot)
{
    GLResources& gl = app().getGLResources();
    std::vector<unsigned char> first;
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        app().postRedraw("test", false);
        app().draw();
        TykFBO* final = gl.targets[size_t(RenderStep::kPoolSize - 1)].get();
        TykFBO* combined = gl.targets[GLResources::kCombined].get();
        ASSERT_TRUE(final && combined && gl.targets[0]);
        EXPECT_EQ(final->mName, "Worker FBO 7, context 0");
        EXPECT_EQ(gl.targets[0]->mName, "Worker FBO 0, context 0");
        EXPECT_EQ(QMath::IVec2(final->mWidth, final->mHeight), QMath::IVec2(48, 32));
        const ImageData picture = final->toData(0);
        expectColoursShown(picture);
        const ImageData shown = combined->toData(0);
        ASSERT_EQ(shown.pixelCount(), picture.pixelCount());
        const std::vector<unsigned char> bytes(picture.pixels, picture.pixels + picture.pixelCount() * 4);
        EXPECT_EQ(std::vector<unsigned char>(shown.pixels, shown.pixels + shown.pixelCount() * 4), bytes);
        if (frame == 0)
            first = bytes;
        else
            EXPECT_EQ(bytes, first);
    }
}

TEST_F(OffscreenGLTest, TheFinalColourDropSamplesTheLastViewPicture)
{
    app().draw();
    EXPECT_FALSE(app().mLastCanvasImage.valid) << "a scene makes it stale";
    // Each cell's colour at a pixel well inside it, found in the raster view.
    const RenderData raster = app().getDocumentRasterView(false, false);
    RenderData flat = raster;
    flat.oversampling = 1;
    flat.paddingX = flat.paddingY = 0;
    const QMath::Matrix toCanvas = flat.getLayerToPixelMatrix(false).inverse();
    std::array<bool, 4> sampled{};
    for (int y = 0; y < raster.height; ++y) {
        for (int x = 0; x < raster.width; ++x) {
            const int cell = cellAt(raster, x, y);
            if (cell < 0 || sampled[size_t(cell)])
                continue;
            sampled[size_t(cell)] = true;
            const QMath::Vec3 c = toCanvas.xformPt(QMath::Vec3(float(x) + 0.5f, float(y) + 0.5f, 0.0f));
            // Layer-local positions, y pointing down.
            const FavelApp::ColorDropResult r = app().colorDrop(QMath::Vec3(c.x, -c.y, 0.0f), true);
            ASSERT_TRUE(r.found) << cell;
            // Placed into the view through the GL's blending: within a step of rounding.
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(int(r.data.color[c]), int((kCells[size_t(cell)] >> (8 * c)) & 0xFF), 2)
                    << "cell " << cell << " channel " << c;
        }
    }
    EXPECT_EQ(sampled, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_TRUE(app().mLastCanvasImage.valid);
    EXPECT_FALSE(app().colorDrop(QMath::Vec3(-100.0f, -100.0f, 0.0f), true).found);
}

// Each canvas redraw request (one per cel preview) takes this long on the clock.
class SlowCanvas : public testsupport::GUIHookRecorder {
public:
    SlowCanvas(testsupport::SteppingClock& clock, double seconds) : mClock(clock), mSeconds(seconds) {}
    void repaintCanvas(bool immediate) override
    {
        mClock.advance(mSeconds);
        GUIHookRecorder::repaintCanvas(immediate);
    }

private:
    testsupport::SteppingClock& mClock;
    double mSeconds;
};

class PreviewSchedulerGLTest : public OffscreenGLTest {
protected:
    void SetUp() override
    {
        OffscreenGLTest::SetUp();
        mTweening = app().getDocData().tweening;
        mLooping = app().getDocData().propertyLooping;
        for (int f = 0; f < app().getNumAnimationFrames(); ++f)
            mSavedFrames.push_back(app().getKeyFrame(f));
        // Three frames showing the painted cel.
        std::vector<KeyFrame> three(3, app().getKeyFrame(app().getCurrentFrame()));
        app().replaceFrames(three.data(), 3);
        app().setFrame(0);
        for (int f = 0; f < 3; ++f)
            app().getKeyFrame(f).previewStatus = "New keyframe";
        app().mTweenPreviews.clear();
        for (int c = 0; c < app().getCelCount(); ++c) {
            if (Cel* cel = app().getCelAtIndex(c))
                cel->mPreviewNote.clear();
        }
    }

    void TearDown() override
    {
        app().input().setMouseDown(0, false);
        app().getDocData().tweening = int8_t(mTweening);
        app().getDocData().propertyLooping = uint8_t(mLooping);
        app().replaceFrames(mSavedFrames.data(), int(mSavedFrames.size()));
        app().setFrame(0);
        OffscreenGLTest::TearDown();
    }

    static bool framesPending()
    {
        for (int f = 0; f < app().getNumAnimationFrames(); ++f) {
            if (!app().getKeyFrame(f).previewStatus.empty())
                return true;
        }
        return false;
    }

    int mTweening = 0, mLooping = 0;
    std::vector<KeyFrame> mSavedFrames;
};

TEST_F(PreviewSchedulerGLTest, TweenFramesGetTheirOwnPreviewsAndWholeOnesReuseTheKeyFrames)
{
    app().getDocData().tweening = 1;
    app().getDocData().propertyLooping = 0;
    ASSERT_EQ(app().getTotalExportedFrameCount(), 5);
    testsupport::SteppingClock clock(100.0);
    EXPECT_EQ(app().updatePreviews(10), 5) << "three key frames and the two between them";
    ASSERT_EQ(app().mTweenPreviews.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const ImageData& preview = app().mTweenPreviews[size_t(i)];
        EXPECT_TRUE(preview.hasPixels()) << i;
        if (i % 2 == 0) {
            EXPECT_EQ(preview.pixels, app().getKeyFrame(i / 2).preview.pixels) << "frame " << i / 2 << " is reused";
        }
    }
    EXPECT_EQ(app().mTweenPreviews[1].name, "FloatFrame 0.50 (1) preview from 100.00");
    EXPECT_EQ(app().mTweenPreviews[3].name, "FloatFrame 1.50 (3) preview from 100.00");
    EXPECT_FALSE(framesPending());
    EXPECT_EQ(app().updatePreviews(10), 0) << "nothing left to draw";
}

TEST_F(PreviewSchedulerGLTest, ABudgetUsedUpByCelPreviewsLeavesTheFramesForTheNextTick)
{
    testsupport::SteppingClock clock(100.0);
    SlowCanvas canvas(clock, 0.006);
    Cel* cel = app().getCurrentCel();
    cel->mPreviewNote = "edited";
    // The cel's preview takes 6 ms of the 5: the frames wait.
    ASSERT_TRUE(framesPending());
    EXPECT_EQ(app().updatePreviews(5), 0);
    EXPECT_TRUE(cel->mPreviewNote.empty());
    EXPECT_TRUE(framesPending());
    EXPECT_TRUE(app().mTweenPreviews.empty());

    EXPECT_EQ(app().updatePreviews(5), 3) << "the next tick draws the frames";
    EXPECT_FALSE(framesPending());
}

TEST_F(PreviewSchedulerGLTest, NothingIsDrawnWhileTheLeftButtonIsHeld)
{
    testsupport::SteppingClock clock(100.0);
    app().getCurrentCel()->mPreviewNote = "edited";
    app().input().setMouseDown(0, true);
    EXPECT_EQ(app().updatePreviews(10), 0);
    EXPECT_EQ(app().getCurrentCel()->mPreviewNote, "edited");
    EXPECT_TRUE(framesPending());
    EXPECT_TRUE(app().mTweenPreviews.empty());

    app().input().setMouseDown(0, false);
    EXPECT_EQ(app().updatePreviews(10), 3);
}

// Two frames, the second with a cel of its own in other colours, shown; the
// clipboard empty.
class ClipboardCopyGLTest : public OffscreenGLTest {
protected:
    static constexpr std::array<uint32_t, 4> kLater = {0xFF123456u, 0xFF654321u, 0xFF0A0B0Cu, 0xFFC0B0A0u};

    void SetUp() override
    {
        OffscreenGLTest::SetUp();
        // The X server's clipboard is one for every test on the display: these tests take
        // turns, across the processes that run them side by side.
        ASSERT_TRUE(mClipboardTurn.lock());
        catchUpWithTheServersClock();
        // Cells large enough to have pixels of their own colour inside.
        app().getDocData().pixelsPerCell = 16;
        for (int f = 0; f < app().getNumAnimationFrames(); ++f)
            mSavedFrames.push_back(app().getKeyFrame(f));
        std::vector<KeyFrame> two(2, app().getKeyFrame(app().getCurrentFrame()));
        app().replaceFrames(two.data(), 2);
        mLater = app().justAddCel(app().getCurrentLayer(), 1, Cel::FavelCel);
        ASSERT_NE(mLater, nullptr);
        for (int i = 0; i < 4; ++i)
            std::memcpy(mLater->favels()[(i / 2) * FavelApp::FAVEL_WIDTH + i % 2].color, &kLater[size_t(i)], 4);
        mLater->recalcBounds();
        app().setFrame(1);
        ASSERT_EQ(app().getCurrentCel(), mLater);
        app().setSelectionArea({}, true);
        app().clearUndo();
        QApplication::clipboard()->clear();
    }

    void TearDown() override
    {
        app().setSelectionArea({}, true);
        app().getMoveBuffer()->clear();
        app().setFrame(0);
        if (mLater)
            app().justRemoveCel(mLater->mIndex);
        app().replaceFrames(mSavedFrames.data(), int(mSavedFrames.size()));
        app().setFrame(0);
        app().clearUndo();
        OffscreenGLTest::TearDown();
    }

    // X ignores a selection owner set with a time older than the selection's last change,
    // and Qt stamps the clipboard with the time of the last event it saw: a test that waited
    // for its turn while another took the clipboard would lose it. A window shown now brings
    // events stamped after that change.
    static void catchUpWithTheServersClock()
    {
        QWidget window;
        window.setWindowTitle("clipboard turn");
        window.resize(8, 8);
        window.show();
        ASSERT_TRUE(testsupport::waitUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
    }

    // Selects cells (0 .. 3, row by row from the top) and draws a frame with a copy
    // or a cut asked for.
    static void copy(std::initializer_list<int> cells, bool cut)
    {
        for (int c : cells)
            app().selectFavel(ZizIndex((c / 2) * FavelApp::FAVEL_WIDTH + c % 2));
        app().selectionChanged();
        app().requestCopy(cut);
        app().draw();
        EXPECT_FALSE(app().mCopyRequested || app().mCutRequested) << "the request is served once";
    }

    // The opaque colours of the picture, and whether it has transparent pixels.
    static std::set<uint32_t> opaqueColours(const ImageData& image, bool& transparent)
    {
        std::set<uint32_t> colours;
        transparent = false;
        for (int64_t p = 0; p < image.pixelCount(); ++p) {
            const uint32_t pixel = at(image, int(p % image.width), int(p / image.width));
            if (pixel >> 24 == 0xFF)
                colours.insert(pixel);
            transparent = transparent || pixel == 0;
        }
        return colours;
    }

    // The clipboard's picture, upright, as RGBA bytes.
    static QImage clipboardPicture()
    {
        const QMimeData* mime = QApplication::clipboard()->mimeData();
        if (!mime || !mime->hasFormat(Util::kImageMimeType))
            return QImage();
        return QImage::fromData(mime->data(Util::kImageMimeType)).convertToFormat(QImage::Format_RGBA8888);
    }

    static bool clipboardHasCells()
    {
        const QMimeData* mime = QApplication::clipboard()->mimeData();
        return mime && mime->hasFormat(Util::kCellsMimeType);
    }

    std::vector<KeyFrame> mSavedFrames;
    Cel* mLater = nullptr;
    QLockFile mClipboardTurn{QDir::tempPath() + "/favels-test-clipboard-" + qEnvironmentVariable("DISPLAY") + ".lock"};
};

TEST_F(ClipboardCopyGLTest, ACopyPicturesTheSelectedCellsOfTheCurrentFrameAndNothingElse)
{
    copy({0, 3}, false);
    const ImageData& image = app().mClipboardImage;
    ASSERT_TRUE(image.hasPixels());
    EXPECT_EQ(image.width % 2, 0);
    EXPECT_EQ(image.height % 2, 0);
    // A point a little inside each cell from its centre towards the box's centre,
    // found in the picture: rows from the top, the box centre in the middle, 16
    // pixels per canvas unit.
    const auto [corner, box] = app().getCurrentDrawer()->getSelectionBounds(true);
    const QMath::Vec3 middle(corner.x + box.x * 0.5f, corner.y - box.y * 0.5f, 0.0f);
    const auto inside = [&](int cell) {
        const QMath::Vec3 c = app().getPosForFavel(cell % 2, cell / 2);
        const QMath::Vec3 p = c + (middle - c) * (0.25f / (middle - c).length());
        return at(image, int((p.x - middle.x) * 16.0f + image.width * 0.5f),
                  int((middle.y - p.y) * 16.0f + image.height * 0.5f));
    };
    EXPECT_EQ(inside(0), kLater[0]) << "the second frame's cells";
    EXPECT_EQ(inside(3), kLater[3]);
    EXPECT_EQ(inside(1), 0u) << "unselected cells are transparent";
    EXPECT_EQ(inside(2), 0u);
    bool transparent = false;
    const std::set<uint32_t> colours = opaqueColours(image, transparent);
    for (uint32_t firstFrame : kCells)
        EXPECT_EQ(colours.count(firstFrame), 0u) << std::hex << firstFrame;

    ASSERT_TRUE(clipboardHasCells());
    const QImage picture = clipboardPicture();
    ASSERT_EQ(picture.size(), QSize(image.width, image.height));
    EXPECT_EQ(std::memcmp(picture.constBits(), image.pixels, size_t(image.byteCount())), 0);
    EXPECT_EQ(app().getUndoCount(), 0) << "a copy changes nothing";
}

TEST_F(ClipboardCopyGLTest, ACutPicturesTheCellsBeforeTakingThemAway)
{
    copy({1}, true);
    bool transparent = false;
    const std::set<uint32_t> colours = opaqueColours(app().mClipboardImage, transparent);
    EXPECT_EQ(colours.count(kLater[1]), 1u);
    EXPECT_EQ(colours.count(kLater[0]), 0u);
    EXPECT_TRUE(clipboardHasCells());
    EXPECT_FALSE(clipboardPicture().isNull());
    uint32_t left = 0;
    std::memcpy(&left, mLater->favels()[1].color, 4);
    EXPECT_EQ(left >> 24, 0u) << "the cut cell is gone from the second frame's cel";
    app().setFrame(0);
    EXPECT_EQ(cellBytes()[4 * 1 + 3], 0xFF) << "the first frame's cel keeps its cell";
}

TEST_F(ClipboardCopyGLTest, ABoxWiderThan2048PixelsIsPicturedAt2048WithItsAspect)
{
    app().getDocData().vectorMode = 1;
    app().selectFavel(ZizIndex(0));
    app().selectFavel(ZizIndex(1));
    app().selectionChanged();
    const auto box = app().getCurrentDrawer()->getSelectionBounds(true).second;
    // The view's zoom puts the box 5000 pixels wide.
    app().getDocData().zoom = 5000.0f / box.x;
    copy({}, false);
    const ImageData& image = app().mClipboardImage;
    EXPECT_EQ(image.width, 2048);
    EXPECT_EQ(image.height % 2, 0);
    EXPECT_NEAR(image.height, 2048.0f * box.y / box.x, 2.0f);
    bool transparent = false;
    EXPECT_EQ(opaqueColours(image, transparent).count(kLater[0]), 1u);
}

TEST_F(ClipboardCopyGLTest, ACopyWithNothingSelectedLeavesTheClipboardAlone)
{
    copy({}, false);
    EXPECT_FALSE(clipboardHasCells());
    EXPECT_TRUE(clipboardPicture().isNull());
}

} // namespace
