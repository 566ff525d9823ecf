// Frames of the main canvas in a real context, after the program's own start-up:
// the picture is rendered again only when a change asked for it, a picture too
// large for the GPU is skipped with a warning, the render-step dump writes one
// frame and opens its folder, full redraws leave draw reports, the brightness
// histogram is drawn in the view's lower right corner when asked, and a frame over
// the kept grid picture shows the pixels of the grid drawn again.
#include "color/ColorAdjustment.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UtilFiles.h"
#include "geometry/FavelDrawer.h"
#include "render/GLCaps.h"
#include "render/GLResources.h"
#include "render/RenderPipeline.h"
#include "render/TykFBO.h"
#include "support/DesktopCatcher.h"
#include "support/StartedApp.h"
#include "support/TestFiles.h"

#include <QColor>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kFirst = 0xFF2040C0u; // red C0, green 40, blue 20
constexpr uint32_t kSecond = 0xFF10E080u;

// One context for the suite: the display modes keep the shaders they first find.
class FrameGLTest : public testsupport::StartedApp {
protected:
    void SetUp() override
    {
        StartedApp::SetUp();
        // The canvas fills a small window.
        app().setWindowSize(48, 32);
        const QMath::Vec4 area = app().getCanvasArea();
        DocData& doc = app().getDocData();
        doc.zoom = 4.0f;
        doc.viewPanX = -(area.x + area.z * 0.5f);
        doc.viewPanY = -(area.y - area.w * 0.5f);
        doc.canvasMode = 0;
        doc.canvasColor = kFirst;
        app().postRedraw("test", false);
    }

    void TearDown() override
    {
        app().frameDriver() = FrameDriver();
        GLCaps::setMaxRenderbufferSize(mMaxSide);
    }

    static int scenes() { return app().getRenderPipeline().gDrawScenes; }

    // The presented picture's centre, as 0xAABBGGRR.
    static uint32_t presented()
    {
        TykFBO* combined = app().getGLResources().targets[GLResources::kCombined].get();
        if (!combined)
            return 0;
        const ImageData image = combined->toData(0);
        const unsigned char* p = image.pixels + (size_t(image.height / 2) * size_t(image.width) + size_t(image.width / 2)) * 4;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }

    // The pixel at (x, y) from the bottom left of the view, as drawn into a
    // framebuffer of the view's size by what.
    template <typename Draw>
    static QColor drawnAt(int x, int y, Draw what)
    {
        TykFBO target(app().getWindowWidth(), app().getWindowHeight(), false, 1);
        EXPECT_TRUE(target.capture());
        target.enable();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        what();
        unsigned char p[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        target.disable();
        return QColor(p[0], p[1], p[2]);
    }

    static bool near(const QColor& a, const QColor& b)
    {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
               std::abs(a.blue() - b.blue()) <= 2;
    }

    const int mMaxSide = GLCaps::maxRenderbufferSize();
};

TEST_F(FrameGLTest, OnlyAPendingChangeRendersTheSceneAgain)
{
    app().draw();
    EXPECT_GE(scenes(), 1);
    EXPECT_EQ(presented(), kFirst);
    EXPECT_FALSE(app().needsRedraw());

    // A change nobody announced is not seen: the frames present the last picture.
    app().getDocData().canvasColor = kSecond;
    for (int paint = 0; paint < 11; ++paint) {
        app().draw();
        EXPECT_EQ(scenes(), 0) << "paint " << paint;
    }
    EXPECT_EQ(presented(), kFirst);

    app().postRedraw("canvas colour", false);
    app().draw();
    EXPECT_GE(scenes(), 1);
    EXPECT_EQ(presented(), kSecond);
}

TEST_F(FrameGLTest, ThePictureIsClearedToTheCanvasColourOnlyOnAnOpaqueCanvas)
{
    struct Case {
        int canvasMode;
        uint32_t presented;
    };
    // Mode 1 is transparent: the background tile shows through where nothing is painted.
    const Case cases[] = {{0, kFirst}, {1, 0u}};
    for (const Case& c : cases) {
        app().getDocData().canvasMode = uint8_t(c.canvasMode);
        app().postRedraw("canvas mode", false);
        app().draw();
        EXPECT_EQ(presented(), c.presented) << "canvas mode " << c.canvasMode;
    }
}

TEST_F(FrameGLTest, APictureTooLargeForTheGPUIsSkippedWithAWarning)
{
    app().draw();
    GLCaps::setMaxRenderbufferSize(16);
    app().getDocData().canvasColor = kSecond;
    app().postRedraw("canvas colour", false);
    app().draw();
    EXPECT_EQ(scenes(), 0);
    EXPECT_EQ(app().frameDriver().skippedFrames, 1);
    EXPECT_NE(app().mWarningText.find("too large"), std::string::npos) << app().mWarningText;
    EXPECT_EQ(presented(), kFirst) << "the last picture stays";
    EXPECT_FALSE(app().needsRedraw()) << "the frame is skipped, not retried on every paint";

    GLCaps::setMaxRenderbufferSize(mMaxSide);
    app().postRedraw("window smaller", false);
    app().draw();
    EXPECT_EQ(presented(), kSecond);
}

TEST_F(FrameGLTest, TheRenderStepDumpWritesOneFrameAndOpensItsFolder)
{
    const std::string folder = Loggin::logDirectory() + "RenderPath";
    QDir().mkpath(QString::fromStdString(folder + "/steps"));
    testfiles::writeFile(folder + "/steps/Step99.png", "stale");
    app().draw();

    testsupport::DesktopCatcher desktop;
    app().exportRenderSteps();
    EXPECT_TRUE(app().savingFrames());
    EXPECT_FALSE(Util::fileExists(folder + "/steps/Step99.png"));
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0].toLocalFile().toStdString(), folder + "/");

    app().draw();
    EXPECT_GE(scenes(), 1) << "the dump asks for a full redraw";
    EXPECT_FALSE(app().savingFrames());
    for (const char* name : {"final.png", "final-with-UI.png"})
        EXPECT_TRUE(Util::fileExists(folder + "/intermediate/" + name)) << name;
}

// The dumped scene tells how it was planned and run: the path file holds the view,
// the layer tree, both paths, the caching verdicts and the log; every step run
// with a target leaves its image, and so do the picture's copies. A frame drawn
// without the dump writes nothing.
TEST_F(FrameGLTest, TheDumpedSceneWritesItsPathAndAnImagePerStep)
{
    const std::string folder = Loggin::logDirectory() + "RenderPath";
    app().addLayer(Layer::LayerPlain)->mStatic.name = "Dumped Below";
    app().addLayer(Layer::LayerPlain);
    app().clearCache();
    app().draw();
    testsupport::DesktopCatcher desktop;
    app().exportRenderSteps();
    app().draw();

    bool read = false;
    const std::string text = Util::loadTextFile(folder + "/steps/path.txt", read);
    ASSERT_TRUE(read);
    for (const char* part : {"-------------View Info-------------\n", "Dumped Below", "\nInitial Render Path:\n0  ",
                             "lower cache until step", "\ncheck step ", "\nFinal Render Path:\n",
                             "------------------------Full Log---------------\n"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;

    const CachedScene& scene = app().getRenderPipeline().lastScene();
    ASSERT_LE(scene.firstStep, scene.lastStep);
    for (int i = scene.firstStep; i <= scene.lastStep; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/steps/Step%02i.png", i);
        EXPECT_EQ(Util::fileExists(folder + name), RenderStep::validFBO(scene.steps[size_t(i)].dstFBO)) << name;
    }
    for (const char* name : {"AACopy0.png", "AACopy2.png", "Favels_Post.png"})
        EXPECT_TRUE(Util::fileExists(folder + "/intermediate/" + name)) << name;

    QFile::remove(QString::fromStdString(folder + "/steps/path.txt"));
    app().postRedraw("after the dump", false);
    app().draw();
    EXPECT_FALSE(Util::fileExists(folder + "/steps/path.txt"));
}

TEST_F(FrameGLTest, FullRedrawsLeaveDrawReportsWhileAsked)
{
    app().draw();
    EXPECT_TRUE(app().frameDriver().reports().empty()) << "off by default";

    app().frameDriver().showDrawReports = true;
    app().postRedraw("brush stroke", false);
    app().draw();
    app().draw();
    ASSERT_EQ(app().frameDriver().reports().size(), 1u) << "an unchanged frame keeps none";
    const DrawReport& report = app().frameDriver().reports().front();
    EXPECT_EQ(report.note, "brush stroke");
    EXPECT_TRUE(report.fullRedraw);
    EXPECT_GE(report.scenes, 1);
    EXPECT_FALSE(report.path.steps.empty());
}

// The histogram's panel is 522 pixels in from the view's right edge, 10 up from its bottom.
constexpr int kHistogramWidth = 600, kHistogramHeight = 200, kHistogramLeft = kHistogramWidth - 522;
const QColor kPanel(77, 77, 102), kBar(153, 153, 255), kCurve(51, 51, 51), kMean(179, 51, 51), kCleared(0, 0, 0);

TEST_F(FrameGLTest, TheHistogramScalesItsBarsToThePeakAndMarksTheMeanBrightness)
{
    app().setWindowSize(kHistogramWidth, kHistogramHeight);
    // Bins 10 to 20 at the peak, 100 to 110 at half of it; a mean brightness of
    // 513 / 1024 puts the mean half a pixel right of bin 128.
    Histogram filled;
    std::fill(filled.bins + 10, filled.bins + 21, 4.0f);
    std::fill(filled.bins + 100, filled.bins + 111, 2.0f);
    filled.peak = 4.0f;
    filled.count = 1024;
    filled.total = 513.0f;
    std::fill(std::begin(filled.totals), std::end(filled.totals), filled.total);
    // No cells: the panel alone.
    Histogram empty;
    empty.fromData(nullptr);

    struct Case {
        const char* what;
        int bin; // two pixels a bin from the panel's left
        int y;
        QColor filled, empty;
    };
    const Case cases[] = {
        {"a bar at the peak, below the top", 15, 150, kBar, kPanel},
        {"a bar at half the peak, below its top", 105, 80, kBar, kPanel},
        {"above a bar at half the peak", 105, 90, kPanel, kPanel},
        {"the totals' curve along the top", 200, 159, kCurve, kPanel},
        {"the mean brightness", 128, 100, kMean, kPanel},
        {"an empty bin", 200, 100, kPanel, kPanel},
        {"left of the panel", -2, 100, kCleared, kCleared},
        {"right of the panel", 259, 100, kCleared, kCleared},
        {"above the panel", 15, 164, kCleared, kCleared},
    };
    for (const Case& c : cases) {
        const int x = kHistogramLeft + 2 * c.bin;
        const QColor drawn = drawnAt(x, c.y, [&] { filled.draw(); });
        EXPECT_TRUE(near(drawn, c.filled)) << c.what << ": " << drawn.name().toStdString();
        const QColor drawnEmpty = drawnAt(x, c.y, [&] { empty.draw(); });
        EXPECT_TRUE(near(drawnEmpty, c.empty)) << c.what << " (no cells): " << drawnEmpty.name().toStdString();
    }
}

TEST_F(FrameGLTest, AFrameDrawsTheHistogramOverThePictureWhileAsked)
{
    app().setWindowSize(kHistogramWidth, kHistogramHeight);
    app().draw();
    // Inside the panel, left of its bars.
    const int x = kHistogramLeft - 1, y = 100;
    const QColor without = drawnAt(x, y, [] { app().draw(); });
    EXPECT_FALSE(near(without, kPanel)) << "off by default";
    app().frameDriver().showHistogram = true;
    const QColor with = drawnAt(x, y, [] { app().draw(); });
    EXPECT_TRUE(near(with, kPanel)) << with.name().toStdString();
}

// Every pixel of a frame drawn into a framebuffer of the view's size, rows bottom up.
std::vector<unsigned char> framePixels()
{
    FavelApp& app = FavelApp::instance();
    const int width = app.getWindowWidth(), height = app.getWindowHeight();
    TykFBO target(width, height, false, 1);
    EXPECT_TRUE(target.capture());
    target.enable();
    app.draw();
    std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    target.disable();
    return pixels;
}

// Each change in turn, on top of the ones before: the first frame after it must
// notice it, and a second one, from the kept picture, must give the same pixels.
TEST_F(FrameGLTest, AFrameOverTheKeptGridShowsThePixelsOfTheGridDrawnAgain)
{
    struct Case {
        const char* name;
        std::function<void(FavelApp&)> change;
    };
    const Case cases[] = {
        {"lines", [](FavelApp&) {}},
        {"zoomed", [](FavelApp& a) { a.getDocData().zoom = 7.0f; }},
        {"panned", [](FavelApp& a) { a.getDocData().viewPanX += 0.37f; }},
        {"grid colour", [](FavelApp& a) { a.getDocData().gridColor = 0xC000FF40u; }},
        {"dots", [](FavelApp& a) { a.getDocData().pointGrid = 1; }},
        {"mirrored", [](FavelApp& a) { a.setFlipViewportH(true); }},
        {"new picture", [](FavelApp& a) {
             a.getDocData().canvasColor = kSecond;
             a.postRedraw("canvas colour", false);
         }},
        {"transparent canvas", [](FavelApp& a) {
             a.getDocData().canvasMode = 1;
             a.postRedraw("canvas mode", false);
         }},
    };
    DocData& doc = app().getDocData();
    doc.zoom = 6.0f;
    doc.showPixelGrid = 0;
    GridBaseCache& cache = app().frameDriver().gridBase;
    for (const Case& c : cases) {
        c.change(app());
        doc.gridDisabled = 0;
        cache.enabled = true;
        const std::vector<unsigned char> first = framePixels();
        const std::vector<unsigned char> kept = framePixels();
        cache.enabled = false;
        const std::vector<unsigned char> drawn = framePixels();
        doc.gridDisabled = 1;
        const std::vector<unsigned char> withoutGrid = framePixels();
        EXPECT_TRUE(first == drawn) << c.name << ": the first frame after the change";
        EXPECT_TRUE(kept == drawn) << c.name << ": the frame from the kept picture";
        EXPECT_FALSE(drawn == withoutGrid) << c.name << ": no grid drawn";
    }
    app().setFlipViewportH(false);
}

} // namespace
