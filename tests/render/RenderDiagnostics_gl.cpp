// Diagnostics that report into the log folder and onto the canvas: buffer
// exports, the NaN check, the shader log and the GPU stage profiler.
#include "render/GLProfiler.h"
#include "render/ShaderCatalogue.h"
#include "render/TykFBO.h"
#include "render/TykShader.h"
#include "render/UtilFBO.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/Profiler.h"
#include "support/GLFixture.h"

#include <QFile>
#include <QImage>

#include <cstring>
#include <limits>

namespace {

// Each test paints known values into a small float framebuffer, or sets up a shader or a profiled
// frame, runs one diagnostic and checks the file, text or timing it leaves behind. Warning text,
// error text and the profiling switch live on the application singleton and so outlast a test,
// which is why the teardown resets them. The profiler and the shader catalogue are shared in the
// same way, so the tests use stage names of their own and take out any shader they add.
class RenderDiagnosticsTest : public testsupport::GLFixture {
protected:
    void TearDown() override
    {
        FavelApp& app = FavelApp::instance();
        app.mWarningText.clear();
        app.mShaderErrorText.clear();
        app.mGLProfiling = false;
        Prefs::instance().ShowShaderErrors = false;
        GLFixture::TearDown();
    }

    // Gives every pixel of texture i the same four floats. The values go in unclamped, so a NaN
    // can be planted as easily as a colour.
    static void fill(TykFBO& fbo, int i, float r, float g, float b, float a)
    {
        // Counts floats, not pixels or bytes: a 16 x 8 buffer gives 512 floats, hence 2048 bytes.
        // The loop steps one pixel (four floats) at a time, and k must be scaled by the float size
        // because bytes is a char pointer.
        const int count = fbo.mWidth * fbo.mHeight * 4;
        auto* bytes = new unsigned char[std::size_t(count) * sizeof(float)];
        for (int k = 0; k < count; k += 4) {
            const float v[4] = {r, g, b, a};
            std::memcpy(bytes + k * sizeof(float), v, sizeof v);
        }
        fbo.fromData(BinaryData(bytes, int(count * sizeof(float)), true), fbo.mWidth, i);
    }
};

TEST_F(RenderDiagnosticsTest, ExportPutsTexturesSideBySideRightWayUp)
{
    TykFBO fbo(16, 8, true, 2);
    ASSERT_TRUE(fbo.capture());
    fill(fbo, 0, 1, 0, 0, 1);
    fill(fbo, 1, 0, 0, 1, 1);
    const std::string path = Loggin::logDirectory() + "RenderPath/steps/buffer.png";
    ASSERT_TRUE(Util::exportFBO(&fbo, path, "label"));
    QImage image(QString::fromStdString(path));
    // Two textures of 16 pixels each make 32 across. The colours are sampled at x = 8 and x = 24,
    // the middle of each half, clear of the separator at x = 16.
    ASSERT_EQ(image.width(), 32);
    ASSERT_EQ(image.height(), 8);
    EXPECT_EQ(image.pixel(8, 6), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(24, 6), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(16, 7), qRgb(255, 255, 255)) << "the separator is dashed in runs of four rows";
    EXPECT_EQ(image.pixel(16, 3), qRgb(0, 0, 0));
    // Both failures must come back as false: no buffer to read, and a path under /proc, where no
    // folder can be created.
    EXPECT_FALSE(Util::exportFBO(nullptr, path, "none"));
    EXPECT_FALSE(Util::exportFBO(&fbo, "/proc/no-such-folder/buffer.png", "label"));
}

TEST_F(RenderDiagnosticsTest, NaNcerIsSavedAndShown)
{
    TykFBO fbo(8, 8, true, 1);
    ASSERT_TRUE(fbo.capture());
    fill(fbo, 0, 0.5f, 0.5f, 0.5f, 1);
    // The finite buffer goes first and must leave no warning, so the text checked below can only
    // come from the NaN. That one sits in the red channel alone.
    nancerCheck(&fbo, "clean");
    EXPECT_TRUE(FavelApp::instance().mWarningText.empty());
    fill(fbo, 0, std::numeric_limits<float>::quiet_NaN(), 0, 0, 1);
    nancerCheck(&fbo, "step 3");
    EXPECT_EQ(FavelApp::instance().mWarningText, "NaNcer found in FBO (step 3)");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Loggin::logDirectory() + "NaNcer.png")));
    nancerCheck(nullptr, "none");
}

TEST_F(RenderDiagnosticsTest, ShaderLogWarnsAboutBrokenShadersUnlessTheyAreShown)
{
    FavelApp& app = FavelApp::instance();
    ShaderCatalogue& catalogue = app.getShaderCatalogue();
    // The checks on the first save need a catalogue with no failed shader in it.
    ASSERT_TRUE(catalogue.mBlendShaders.empty());
    app.saveShaderLogs();
    EXPECT_TRUE(app.mWarningText.empty());
    EXPECT_TRUE(app.mShaderErrorText.empty());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Loggin::logDirectory() + ShaderCatalogue::kLogFileName)));

    // A shader with a source file that does not compile.
    const std::string base = Loggin::logDirectory() + "Broken";
    QFile file(QString::fromStdString(base + ".frag"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("void main() { broken }\n");
    file.close();
    bool ok = false;
    // The shader is given the path without its extension, while the source was written to the same
    // path plus ".frag".
    catalogue.mDrawShaders.push_back(new TykShader(base, ok));
    app.saveShaderLogs();
    EXPECT_EQ(app.mWarningText, ShaderCatalogue::kErrorWarning);
    EXPECT_EQ(app.mShaderErrorText, catalogue.mDrawShaders.back()->mCompileLog);

    // Emptied by hand so that the warning from the previous save can't be mistaken for a new one.
    app.mWarningText.clear();
    Prefs::instance().ShowShaderErrors = true;
    app.saveShaderLogs();
    EXPECT_TRUE(app.mWarningText.empty()) << "the error text is shown on the canvas instead";
    EXPECT_FALSE(app.mShaderErrorText.empty());

    // The catalogue holds plain pointers, so pop_back alone would leak the shader; leaving it in
    // would carry its compile error into later tests.
    delete catalogue.mDrawShaders.back();
    catalogue.mDrawShaders.pop_back();
}

TEST_F(RenderDiagnosticsTest, ProfilerTimesStagesOnlyWhileOn)
{
    quickprof::Profiler& profiler = quickprof::Profiler::instance();
    if (!profiler.enabled())
        profiler.init(0.0, "", 1, quickprof::MILLISECONDS); // as the program's start does
    glProfBeginFrame();
    glProfCheckpoint("Off Stage");
    glProfEndFrame();
    // This stage name is used nowhere else here, so a missing block shows that the checkpoint
    // recorded nothing while profiling was off.
    EXPECT_EQ(profiler.getProfileBlock("GLProf:  Off Stage"), nullptr);

    FavelApp::instance().mGLProfiling = true;
    glProfBeginFrame();
    glProfCheckpoint("Scene");
    glProfCheckpoint("Glow");
    // An empty name opens no stage of its own; the second one checks that repeating it adds no
    // further call to Glow, whose count must stay at 1.
    glProfCheckpoint("");
    glProfCheckpoint("");
    glProfEndFrame();
    const quickprof::BlockTimes* scene = profiler.getProfileBlock("GLProf:  Scene");
    const quickprof::BlockTimes* glow = profiler.getProfileBlock("GLProf:  Glow");
    // No checkpoint names this block: it comes from the begin and end of the frame.
    const quickprof::BlockTimes* frame = profiler.getProfileBlock("GLProf:  Full Frame");
    ASSERT_TRUE(scene && glow && frame);
    EXPECT_EQ(scene->calls, 1);
    EXPECT_EQ(glow->calls, 1);
    EXPECT_EQ(frame->calls, 1);
}

} // namespace
