// The application's GL set-up in a real context: the checks and logs of the GL
// implementation, the first shader test, the textures, the framebuffers made when
// first asked for, the refresh of flagged textures, and installing a user's shader
// into the add-ons.
#include "CatalogueReset.h"
#include "brush/PixelBrush.h"
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/RenderData.h"
#include "foundation/Prefs.h"
#include "foundation/UserFolders.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "render/GLCaps.h"
#include "render/GLRequirements.h"
#include "render/GLResources.h"
#include "render/TykShader.h"
#include "render/UtilFBO.h"
#include "support/GLFixture.h"
#include "support/LogTail.h"
#include "support/ModalAnswerer.h"
#include "support/TestFiles.h"
#include "textures/Texturer.h"

#include <QDir>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The program's own Resources, as the shipped program reads them.
class AppGLTest : public testsupport::GLFixture {
protected:
    // Runs the application's start-up against a live GL context and inspects the outcome from
    // three sides: the lines written to the log, the application's GLResources, and values read
    // back from GL itself. Each test of the fixture begins with startWithGL, which replays the
    // start-up on emptied resources, because the application is a single instance that outlives a
    // test. Calls such as buildGlowTexture raise a flag, and the next setGLContext does the work.
    // The framebuffer tests empty the resources again through freshFramebuffer, so that one buffer
    // can be examined alone.
    void SetUp() override
    {
        GLFixture::SetUp();
        mSavedDirectory = QDir::currentPath();
        // The earlier directory is saved before this ASSERT, so TearDown, which GoogleTest runs
        // even after a failed SetUp, has it to go back to.
        ASSERT_TRUE(QDir::setCurrent(FAVELS_SOURCE_DIR));
    }

    void TearDown() override
    {
        emptyShaderCatalogue();
        QDir::setCurrent(mSavedDirectory);
        GLFixture::TearDown();
    }

    // The slot's framebuffer made anew, with no other, for a 64 x 48 canvas.
    static TykFBO& freshFramebuffer(int slot)
    {
        GLResources& gl = app().getGLResources();
        // gl refers to the application's own object, so the assignment empties it in place,
        // dropping the framebuffers made before. ready is then set by hand because setGLContext is
        // not run again, and the window size comes first since a framebuffer takes it when first
        // asked for.
        gl = GLResources();
        gl.ready = true;
        app().setWindowSize(64, 48);
        return app().getFramebuffer(slot);
    }

    // Start-up and the canvas's first set-up, with the GL objects of an earlier test
    // of this process gone with its context.
    void startWithGL(bool shaderCrashBefore)
    {
        Prefs::loadAtStartup();
        // Set after the load, which may bring in an older value, and written back before earlyInit
        // and init run.
        Prefs::instance().ShaderCrashDetected2 = shaderCrashBefore;
        Prefs::instance().write();
        app().earlyInit();
        app().init();
        GLResources fresh;
        fresh.glowNeedsRefresh = true;
        app().getGLResources() = std::move(fresh);
        mMemoryBefore = app().getGPUMemory();
        app().setGLContext(0);
    }

    static FavelApp& app() { return FavelApp::instance(); }

    QString mSavedDirectory;
    // Starts at 1, so the check for 0 fails if startWithGL never took its reading. The reading
    // falls after the resources are emptied and before setGLContext makes new ones.
    unsigned long mMemoryBefore = 1;
};

TEST(GLRequirements, OnlyTheLeadingNumbersCount)
{
    struct Case {
        const char *gl, *glsl;
        bool enough;
    };
    // Both versions must suffice, GL 2.1 and GLSL 1.20: 2.0 with 1.20 fails and so does 2.1 with
    // 1.10. Text after the number is ignored, but text before it, as in "Mesa 2.1", or a null
    // string is refused.
    const Case cases[] = {
        {"2.1 Mesa 22.3.6", "1.20", true}, {"4.5 (Compatibility Profile) Mesa", "4.50", true},
        {"2.0 Mesa", "1.20", false},       {"2.1", "1.10", false},
        {"2.1", nullptr, false},           {nullptr, "1.20", false},
        {"Mesa 2.1", "1.20", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GLRequirements::versionsSuffice(c.gl, c.glsl), c.enough) << (c.gl ? c.gl : "null");
    EXPECT_NE(GLRequirements::versionAlertText("<b>card</b>", "2.0", nullptr).find("&lt;b&gt;card"), std::string::npos);
}

unsigned long framebufferBytes(const TykFBO& fbo)
{
    // Four channels of two bytes for a float texture, of one byte otherwise: 64 x 48 with 2 float
    // textures takes 3072 * 2 * 8 = 49152 bytes. The cast on the first factor makes the whole
    // product unsigned long.
    return static_cast<unsigned long>(fbo.mWidth) * unsigned(fbo.mHeight) * unsigned(fbo.mNumTextures) *
           (fbo.mFloat ? 8u : 4u);
}

TEST_F(AppGLTest, FirstSetUpChecksTheDriverAndMakesTheCanvasResources)
{
    // Made before the start-up, because a tail finds just the lines logged after it was made.
    LogTail tail;
    startWithGL(false);
    EXPECT_EQ(mMemoryBefore, 0ul);
    EXPECT_TRUE(tail.has("GL Version:  "));
    EXPECT_TRUE(tail.has("GLSL Version:  "));
    EXPECT_GE(GLCaps::glVersion(), 2.1f);
    EXPECT_TRUE(tail.has("Begin first shader enable\n"));
    EXPECT_TRUE(tail.has("First shader enable successful\n"));
    EXPECT_TRUE(tail.has("InitGL complete line 1166.  Est GPU memory:  "));
    EXPECT_TRUE(app().glReady());
    EXPECT_TRUE(app().shadersLoaded());

    // The framebuffers wait for the first render that asks for them, but for the
    // stroke buffer and the two the brush presets' previews draw in; one small one
    // shows the driver can render into them.
    GLResources& gl = app().getGLResources();
    const std::vector<TykFBO*> made = gl.framebuffers();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->mName, "PFX Cache, context 0");
    EXPECT_EQ(made[1]->mName, "Dab FBO, context 0");
    ASSERT_NE(PixelBrush::mStrokeFBO, nullptr);
    EXPECT_TRUE(tail.has("TykFBO::capture() (Framebuffer check, context 0), line 1, final status:  "
                         "FRAMEBUFFER_COMPLETE\n"));
    // The stroke buffer is not among the framebuffers of GLResources, so its bytes are added from
    // PixelBrush. Exact equality also means the small check framebuffer adds nothing to the total.
    const unsigned long memory = framebufferBytes(*made[0]) + framebufferBytes(*made[1]) + PixelBrush::getGPUMemoryUsage();
    EXPECT_EQ(app().getGPUMemory(), memory);
    EXPECT_TRUE(tail.has(Util::swf("Est GPU memory:  %.1f MB\n", double(memory) / 1024.0 / 1024.0)));
    EXPECT_EQ(app().getStrokeMask().floatsMade(), 0u); // made by the first stroke
    for (GLuint texture : {gl.glowTexture, gl.backgroundTexture, gl.canvasTexture, gl.shardTableTexture,
                           gl.whiteTexture})
        EXPECT_TRUE(glIsTexture(texture)) << texture;
    EXPECT_FALSE(glIsTexture(gl.cellTexture)) << "the cell texture waits for the first cel it shows";
    EXPECT_EQ(gl.backgroundWidth, 32);
    EXPECT_EQ(gl.favtures.size(), 1u); // the new document's empty texture slot
    EXPECT_FALSE(gl.glowNeedsRefresh || gl.canvasNeedsRefresh || gl.favtureNeedsRefresh);
}

TEST_F(AppGLTest, AFramebufferIsMadeAtTheCanvasSizeWhenFirstAskedForAndGrowsWithTheCanvas)
{
    startWithGL(false);
    struct Case {
        int slot;
        const char* name;
        int textures;
    };
    const Case cases[] = {
        {0, "Worker FBO 0, context 0", 2},        {7, "Worker FBO 7, context 0", 2},
        {GLResources::kPfxCache, "PFX Cache, context 0", 3}, {GLResources::kCombined, "Combined FBO context 0", 1},
        {GLResources::kAA, "AA FBO context 0", 2},           {GLResources::kLastCanvas, "View Picture FBO, context 0", 2},
        {GLResources::kGlow, "Glow FBO, context 0", 1},      {GLResources::kCache, "Cache FBO, context 0", 2},
        {GLResources::kUpperCache, "Upper Cache FBO, context 0", 2},
        {GLResources::kGlowSwap, "Glow Swap FBO, context 0", 1},
        {GLResources::kGlowScratch, "Glow Scratch FBO, context 0", 2},
    };
    GLResources& gl = app().getGLResources();
    for (const Case& c : cases) {
        TykFBO& fbo = freshFramebuffer(c.slot);
        EXPECT_EQ(fbo.mName, c.name);
        EXPECT_EQ(fbo.mNumTextures, c.textures) << c.name;
        EXPECT_EQ(fbo.mWidth, 64) << c.name;
        EXPECT_EQ(fbo.mHeight, 48) << c.name;
        EXPECT_TRUE(fbo.texturesAreValid()) << c.name;
        EXPECT_EQ(gl.framebuffers(), std::vector<TykFBO*>{&fbo}) << c.name;
        // Beside the stroke buffer, which the set-up made.
        EXPECT_EQ(app().getGPUMemory(), framebufferBytes(fbo) + PixelBrush::getGPUMemoryUsage()) << c.name;

        // A smaller canvas keeps the buffer; a larger one grows each side it outgrew.
        app().setWindowSize(32, 32);
        EXPECT_EQ(&app().getFramebuffer(c.slot), &fbo);
        EXPECT_EQ(fbo.mWidth, 64) << c.name;
        // Each side is handled alone: 128 exceeds 64, so the width grows, while 40 is below 48 and
        // the height stays.
        app().setWindowSize(128, 40);
        EXPECT_EQ(&app().getFramebuffer(c.slot), &fbo);
        EXPECT_EQ(fbo.mWidth, 128) << c.name;
        EXPECT_EQ(fbo.mHeight, 48) << c.name;
        EXPECT_TRUE(fbo.texturesAreValid()) << c.name;
        EXPECT_TRUE(fbo.capture()) << c.name;
        GLint width = 0;
        // mWidth is the program's own record; asking GL for the last texture's width shows that
        // its storage was really made anew at 128.
        glBindTexture(GL_TEXTURE_2D, fbo.getTexID(c.textures - 1));
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        EXPECT_EQ(width, 128) << c.name;
    }
}

// The render's buffers keep light above 1 and fine steps; the combined picture,
// already tone-mapped for the screen, is kept in the screen's 8 bits.
TEST_F(AppGLTest, OnlyTheCombinedPictureIsKeptInEightBits)
{
    startWithGL(false);
    ASSERT_TRUE(Util::floatTextureSupported());
    struct Case {
        int slot;
        bool floats;
    };
    const Case cases[] = {
        {0, true},
        {7, true},
        {GLResources::kPfxCache, true},
        {GLResources::kCombined, false},
        {GLResources::kAA, true},
        {GLResources::kLastCanvas, true},
        {GLResources::kGlow, true},
        {GLResources::kCache, true},
        {GLResources::kUpperCache, true},
        {GLResources::kGlowSwap, true},
        {GLResources::kGlowScratch, true},
    };
    for (const Case& c : cases) {
        TykFBO& fbo = freshFramebuffer(c.slot);
        EXPECT_EQ(fbo.mFloat, c.floats) << fbo.mName;
        ASSERT_TRUE(fbo.capture()) << fbo.mName;
        GLint format = 0;
        glBindTexture(GL_TEXTURE_2D, fbo.getTexID(0));
        // mFloat is the program's own record of the format; the internal format tells what GL
        // allocated.
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_EQ(format, c.floats ? GL_RGBA16F_ARB : GL_RGBA8) << fbo.mName;
    }
}

// The cell texture gets its storage, one texel per cell, from the first cel it shows.
TEST_F(AppGLTest, TheCellTextureIsMadeByTheFirstCelItShows)
{
    startWithGL(false);
    RenderData render;
    render.cel = app().getCurrentCel();
    ASSERT_NE(render.cel, nullptr);
    const uint8_t colour[4] = {200, 100, 50, 255};
    // The cell at column 3, row 2, in an array laid out row by row with FAVEL_WIDTH cells to a
    // row.
    std::copy(colour, colour + 4, render.cel->favels()[3 + 2 * FavelApp::FAVEL_WIDTH].color);
    app().updateFavelTexture(render);

    const GLuint texture = app().getGLResources().cellTexture;
    ASSERT_TRUE(glIsTexture(texture));
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint width = 0, height = 0, filter = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    std::vector<uint8_t> texels(size_t(width) * size_t(height) * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_GE(width, FavelApp::FAVEL_WIDTH);
    EXPECT_GE(height, FavelApp::FAVEL_HEIGHT);
    EXPECT_EQ(filter, GL_NEAREST) << "cells are never blended with their neighbours";
    ASSERT_FALSE(texels.empty());
    // The texture may be wider than the grid, so the row step is the texture's width, not
    // FAVEL_WIDTH: with a width of 256, column 3 of row 2 would start at byte (512 + 3) * 4 =
    // 2060.
    const auto cell = texels.begin() + (2 * width + 3) * 4;
    EXPECT_EQ(std::vector<uint8_t>(cell, cell + 4), std::vector<uint8_t>(colour, colour + 4));
}

TEST_F(AppGLTest, LaterCallsOnlyRebuildFlaggedTextures)
{
    startWithGL(false);
    LogTail quiet;
    app().setGLContext(0);
    EXPECT_FALSE(quiet.has("Switch to GL Context"));

    LogTail glow;
    app().buildGlowTexture();
    // The call before has just raised the flag; the rebuild happens in setGLContext, without
    // repeating the driver checks that log the GL version.
    EXPECT_TRUE(app().getGLResources().glowNeedsRefresh);
    app().setGLContext(0);
    EXPECT_TRUE(glow.has("Switch to GL Context 0.  Favture update:  0\n"));
    EXPECT_FALSE(glow.has("GL Version"));
    EXPECT_FALSE(app().getGLResources().glowNeedsRefresh);

    // The empty name adds a slot beside the one the document started with, hence two textures
    // after the refresh.
    app().getTexturer().addImage("");
    app().refreshFavture();
    app().setGLContext(0);
    EXPECT_EQ(app().getGLResources().favtures.size(), 2u);
}

// Each texture slot's GL texture holds its cropped buffer, filtered as the slot says.
TEST_F(AppGLTest, EachTextureSlotUploadsItsCroppedBuffer)
{
    startWithGL(false);
    Texturer& store = app().getTexturer();
    store.addImage("");
    Texturer::Favture& slot = store.favtures[1];
    slot.image = ImageData::blank(3, 2);
    // Each byte gets its own value, from 10 to 33, so a wrong row, column or channel shows. The
    // crop starts at column 1, four bytes in, which makes its first byte 10 + 4 = 14.
    for (int i = 0; i < 3 * 2 * 4; ++i)
        slot.image.pixels[i] = uint8_t(10 + i);
    slot.cropX = 1;
    slot.cropWidth = 2;
    slot.cropHeight = 2;
    slot.samplingMode = Texturer::SAMPLE_NEAREST;
    // The texture is compared with croppedBuffer, not with image, so the crop is rebuilt after the
    // fields change and before setGLContext uploads it.
    store.updateCroppedBuffer(1);
    app().setGLContext(0);
    const GLResources& gl = app().getGLResources();
    ASSERT_EQ(gl.favtures.size(), 2u);
    glBindTexture(GL_TEXTURE_2D, gl.favtures[1]);
    std::vector<unsigned char> back(2 * 2 * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    EXPECT_EQ(back, std::vector<unsigned char>(slot.croppedBuffer.bytes.get(), slot.croppedBuffer.bytes.get() + 16));
    EXPECT_EQ(back[0], 14) << "the crop starts at column 1";
    GLint magnification = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magnification);
    EXPECT_EQ(magnification, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(AppGLTest, AShaderCrashOfThePreviousRunLeavesShadersOff)
{
    LogTail tail;
    // The stored crash flag makes the set-up skip the trial of the first shader: GL becomes ready,
    // but the shaders are not loaded.
    startWithGL(true);
    EXPECT_TRUE(tail.has("First init of shader\n"));
    EXPECT_FALSE(tail.has("Begin first shader enable"));
    EXPECT_TRUE(app().glReady());
    EXPECT_FALSE(app().shadersLoaded());
}

TEST_F(AppGLTest, InstallingAShaderTestsItAndAsksBeforeReplacing)
{
    startWithGL(false);
    const std::string source = testfiles::inHome("incoming/My_Glow.frag");
    testfiles::writeFile(source, "void main() { gl_FragColor = vec4(1.0); }\n");
    const std::string installed = Util::addOnsDirectory() + "Shaders/My_Glow.frag";
    // A copy left from before would make the first addShader ask about replacing it, with no
    // answerer in place yet.
    QFile::remove(QString::fromStdString(installed));

    EXPECT_EQ(app().addShader(source, true, false), "");
    EXPECT_TRUE(Util::fileExists(installed));
    // The underscore of the file name becomes a space in the shader's name.
    EXPECT_NE(app().getPostShader("My Glow"), nullptr);
    {
        // Each answerer lives for its own block, so the No cannot reach the second attempt. An
        // empty string from addShader means success.
        testsupport::ModalAnswerer no(QMessageBox::No);
        EXPECT_EQ(app().addShader(source, true, false), "canceled");
    }
    {
        testsupport::ModalAnswerer yes(QMessageBox::Yes);
        EXPECT_EQ(app().addShader(source, true, false), "");
    }

    // Names of built-in shaders are taken, per kind.
    const std::string normal = testfiles::inHome("incoming/Normal.frag");
    // BLEND_SHADER makes this a blend shader, the kind in which the name Normal is already taken.
    testfiles::writeFile(normal, "#define BLEND_SHADER\nvoid main() { gl_FragColor = vec4(1.0); }\n");
    EXPECT_EQ(app().addShader(normal, true, false), "Shader name conflicts with built-in shader");

    const std::string broken = testfiles::inHome("incoming/Broken.frag");
    testfiles::writeFile(broken, "void main() { this is not GLSL }\n");
    EXPECT_EQ(app().addShader(broken, true, false), "Shader had a compile error.  Check Favels log for more info.");
    // A shader that fails to compile must leave no file in the add-ons.
    EXPECT_FALSE(Util::fileExists(Util::addOnsDirectory() + "Shaders/Broken.frag"));
    // Keeps later tests from finding the installed shader.
    QFile::remove(QString::fromStdString(installed));
}

} // namespace
