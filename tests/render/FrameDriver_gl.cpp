// Frames of the main canvas in a real context, after the program's own start-up:
// the picture is rendered again only when a change asked for it, a picture too
// large for the GPU is skipped with a warning, the render-step dump writes one
// frame and opens its folder, and full redraws leave draw reports.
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
#include "support/GLFixture.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <string>

namespace {

constexpr uint32_t kFirst = 0xFF2040C0u; // red C0, green 40, blue 20
constexpr uint32_t kSecond = 0xFF10E080u;

// One context for the suite: the display modes keep the shaders they first find.
class FrameGLTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sSavedDirectory = new QString(QDir::currentPath());
        QDir::setCurrent(FAVELS_SOURCE_DIR);
        sContext = new testsupport::GLContext();
        Prefs::loadAtStartup();
        app().earlyInit();
        app().init();
        app().getGLResources() = GLResources();
        app().setGLContext(0);
    }

    static void TearDownTestSuite()
    {
        app().getGLResources() = GLResources();
        delete sContext;
        QDir::setCurrent(*sSavedDirectory);
        delete sSavedDirectory;
    }

    void SetUp() override
    {
        ASSERT_EQ(sContext->problem(), "");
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

    static FavelApp& app() { return FavelApp::instance(); }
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

    static inline testsupport::GLContext* sContext = nullptr;
    static inline QString* sSavedDirectory = nullptr;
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
    EXPECT_EQ(desktop.opened[0].toLocalFile().toStdString(), folder);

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

} // namespace
