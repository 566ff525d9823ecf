// The GL objects of the canvas context: the checks of the GL implementation, the
// first shader test that lets the next start recognise a driver crash, the
// framebuffers and the document's textures.
#include "document/Favels.h"

#include "brush/PixelBrush.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilDesktop.h"
#include "foundation/UtilStrings.h"
#include "io/ImageFiles.h"
#include "modes/ShardDrawer.h"
#include "render/GLCaps.h"
#include "render/GLRequirements.h"
#include "render/GLResources.h"
#include "render/RenderPipeline.h"
#include "render/TykShader.h"
#include "render/UtilFBO.h"
#include "textures/Texturer.h"

#include <GL/glu.h>

#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

// The framebuffer made at set-up to see that the driver can render into float
// targets with as many textures as the PFX cache has, the most of any.
constexpr int kProbeSide = 8;
// Has to follow the largest texture count of any framebuffer; a lower number would let a driver
// pass that fails later.
constexpr int kProbeTextures = 3;

const char* glText(GLenum name) { return reinterpret_cast<const char*>(glGetString(name)); }

// A name the driver doesn't know leaves the variable untouched, so the starting value makes the
// answer 0.
GLint glInteger(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// Sets the texture that is bound at the moment, so it has to follow the upload, which does the
// binding.
void setSampling(GLint minFilter, GLint magFilter, GLint wrap)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Builds every smaller level too, which the mipmap minification filters need. The GLU call also
// accepts sizes that aren't powers of two, by rescaling them.
void uploadMipmapped(GLuint texture, int width, int height, const unsigned char* rgba)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

// Only level 0 is stored, so the minification filter must be one without mipmaps; with a mipmap
// filter the texture would be incomplete and not sample properly.
void uploadSingleLevel(GLuint texture, int width, int height, const unsigned char* rgba)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

// Shows the explanation, offers the log folder and ends the run as a failure.
[[noreturn]] void quitForMissingGL(const std::string& alert)
{
    // The log folder opens only when the alert returns true; the run ends in both cases.
    if (Util::showAlert(alert, true, true, 0.0f, true))
        Util::openURL("file:/" + Loggin::logDirectory());
    std::exit(EXIT_FAILURE);
}

void logExtensions()
{
    const char* extensions = glText(GL_EXTENSIONS);
    // The driver may return null for the extension list, and a string can't be built from null.
    std::istringstream words(extensions ? extensions : "");
    std::string word;
    while (words >> word)
        Loggin::instance()(LOG_INFO, "GL Extension:  %s\n", word.c_str());
}

// Four channels a pixel, of two bytes each in a float target and one otherwise: 100 x 100 with 3
// float textures makes 100 * 100 * 3 * 2 * 4 = 240000 bytes.
unsigned long framebufferBytes(const TykFBO& fbo)
{
    return static_cast<unsigned long>(fbo.mWidth) * static_cast<unsigned long>(fbo.mHeight) *
           static_cast<unsigned long>(fbo.mNumTextures) * (fbo.mFloat ? 2ul : 1ul) * 4ul;
}

} // namespace

// Made on first use, so refresh flags can be set before the GL set-up has run.
GLResources& FavelApp::getGLResources()
{
    if (!mGLResources)
        mGLResources = std::make_unique<GLResources>();
    return *mGLResources;
}

TykFBO& FavelApp::getFramebuffer(int slot)
{
    return getGLResources().framebuffer(slot, QMath::IVec2(getWindowWidth(), getWindowHeight()), mGLContext);
}

// The same context with nothing marked for refresh returns at once. Otherwise initGL does either
// the whole set-up or just the pending uploads.
void FavelApp::setGLContext(int id)
{
    GLResources& gl = getGLResources();
    if (id == mGLContext && !gl.glowNeedsRefresh && !gl.canvasNeedsRefresh && !gl.favtureNeedsRefresh)
        return;
    Loggin::instance()(LOG_ECHO, "Switch to GL Context %i.  Favture update:  %i\n", id, int(gl.favtureNeedsRefresh));
    mGLContext = id;
    initGL();
}

// The first call checks the driver, tests the shader and makes the textures, in that order, since
// the later steps use the functions that the check loads. Once ready is set, further calls only
// upload what is marked for refresh.
void FavelApp::initGL()
{
    GLResources& gl = getGLResources();
    if (gl.ready) {
        // This one tests its own flag; the other two upload whenever they are called, so their
        // flags are tested here.
        genGlowTexture();
        if (gl.canvasNeedsRefresh)
            genCanvasTexture();
        if (gl.favtureNeedsRefresh)
            genFavture();
        return;
    }
    ScopedBlock block("FavelApp::initGL()");
    checkGLImplementation();
    gl.favtureNeedsRefresh = true;
    gl.canvasNeedsRefresh = true;
    runFirstShaderTest();
    setBlendEquations();
    gl.ready = true;
    checkFramebufferSupport();
    makeTextures();
    mGLReady = true;
    Loggin::instance()(LOG_ECHO, "InitGL complete line %i.  Est GPU memory:  %.1f MB\n", 1166,
                       double(getGPUMemory()) / 1024.0 / 1024.0);
}

// Logs what the driver offers and stops the run when it lacks what the program needs.
void FavelApp::checkGLImplementation()
{
    // The plain GL queries work before GLEW is set up, so the versions are logged and judged
    // first, and a driver that is too old still leaves its details in the log.
    Loggin& log = Loggin::instance();
    const char* version = glText(GL_VERSION);
    const char* glsl = glText(GL_SHADING_LANGUAGE_VERSION);
    const char* renderer = glText(GL_RENDERER);
    log(LOG_ECHO, "GL Version:  %s\n", version ? version : "");
    log(LOG_ECHO, "GL Vendor:  %s\n", glText(GL_VENDOR) ? glText(GL_VENDOR) : "");
    log(LOG_ECHO, "GLSL Version:  %s\n", glsl ? glsl : "");
    GLCaps::setMaxRenderbufferSize(glInteger(GL_MAX_RENDERBUFFER_SIZE_EXT));
    log(LOG_ECHO, "Max Renderbuffer size:  %i\n", GLCaps::maxRenderbufferSize());
    log(LOG_ECHO, "Max Fragment Shader Uniforms:  %i\n", glInteger(GL_MAX_FRAGMENT_UNIFORM_COMPONENTS));
    // A version text that can't be read gives no positive number and leaves the version in GLCaps
    // unchanged.
    if (version && GLCaps::parseVersion(version) > 0.0f) {
        GLCaps::setGLVersion(GLCaps::parseVersion(version));
        log(LOG_ECHO, "Read GL version %f\n", double(GLCaps::glVersion()));
    }
    log(LOG_ECHO, "Read GLSL version %f\n", double(glsl ? GLCaps::parseVersion(glsl) : 0.0f));
    log(LOG_ECHO, "GL Renderer:  %s\n", renderer ? renderer : "");
    if (!GLRequirements::versionsSuffice(version, glsl)) {
        log(LOG_WARN, "Unable to init GLSL or OpenGL.  Exiting ):\n");
        quitForMissingGL(GLRequirements::versionAlertText(renderer, version, glsl));
    }
    log(LOG_ECHO, "Max 3D Texture Size:  %i\n", glInteger(GL_MAX_3D_TEXTURE_SIZE));
    logExtensions();
    // Has to be set before glewInit: it makes GLEW load entry points even when the driver doesn't
    // advertise their extension.
    glewExperimental = GL_TRUE;
    const GLenum status = glewInit();
    log(LOG_ECHO, "GLEW init result:  %s\n", reinterpret_cast<const char*>(glewGetErrorString(status)));
    mShadersDisabled = false;
    if (!glsl) {
        log(LOG_INFO, "Shaders aren't supported on this GPU\n");
        mShadersDisabled = true;
    }
    // The extension flag has a meaning only after glewInit, so this test can't move up to the
    // version check.
    if (!GLEW_EXT_framebuffer_object || mShadersDisabled) {
        log(LOG_WARN, "FBOs or shaders couldn't be loaded.  Exiting...\n");
        quitForMissingGL(GLRequirements::missingFeatureAlertText(mShadersDisabled));
    }
}

// The lines around the test are what the next start looks for in the crash log.
void FavelApp::runFirstShaderTest()
{
    Loggin& log = Loggin::instance();
    log(LOG_INFO, "First init of shader\n");
    // After a recorded crash the shader isn't enabled at all, as trying again could bring the
    // program down once more.
    if (Prefs::instance().ShaderCrashDetected2) {
        mShadersDisabled = true;
        return;
    }
    TykShader* finalShader = mShaders.mFinalShader;
    if (!finalShader)
        return;
    // The catch deals with exceptions only. A crash inside the driver ends the process, and the
    // log then stops after the Begin line without the line that reports success.
    try {
        log(LOG_INFO, "Begin first shader enable\n");
        finalShader->enable();
        log(LOG_INFO, "Finish First Draw:  line %i\n", 988);
        TykShader::disable();
        log(LOG_INFO, "First shader enable successful\n");
    } catch (...) {
        log(LOG_ERROR, "Caught an exception setting up the shader!  We won't be using them!");
        mShadersDisabled = true;
    }
}

void FavelApp::setBlendEquations()
{
    // GLEW leaves the pointer null when the driver lacks the function. Colours add up while alpha
    // takes the larger value, so drawing at alpha 0.3 over 0.8 leaves 0.8, where adding with the
    // usual factors would give 0.65.
    if (glBlendEquationSeparate) {
        glBlendEquationSeparate(GL_FUNC_ADD, GL_MAX);
        return;
    }
    Loggin::instance()(LOG_INFO, "No glBlendEquationSeparateEXT function found!\n");
    if (glBlendEquationSeparateEXT)
        glBlendEquationSeparateEXT(GL_FUNC_ADD, GL_MAX);
    else
        Loggin::instance()(LOG_INFO, "No glBlendEquationSeparate function found!\n");
}

// The framebuffers are made when the render first asks for them; one small one with
// the most textures any of them has is made and attached now, so that a driver that
// cannot render into them stops the run at start instead of failing renders later.
void FavelApp::checkFramebufferSupport()
{
    TykFBO probe(kProbeSide, kProbeSide, Util::floatTextureSupported(), kProbeTextures);
    probe.mName = Util::swf("Framebuffer check, context %i", mGLContext);
    // capture is tried only after glInit has succeeded, and both must work for the framebuffer to
    // count as usable.
    const bool usable = probe.glInit() && probe.capture();
    // Unbinds the probe before the result is looked at, so that it isn't left as the render target
    // on either path.
    probe.disable();
    if (!usable) {
        Loggin::instance()(LOG_ERROR, "The framebuffer \"%s\" can't be used:  %s\n", probe.mName.c_str(),
                           probe.getInfoString().c_str());
        quitForMissingGL(GLRequirements::missingFeatureAlertText(false));
    }
}

// Names are generated before anything else, since the uploads that follow bind them.
void FavelApp::makeTextures()
{
    GLResources& gl = getGLResources();
    Loggin& log = Loggin::instance();
    log(LOG_INFO, "InitGL: Make glow and BG textures line %i\n", 1072);
    for (GLuint* id : {&gl.glowTexture, &gl.backgroundTexture, &gl.canvasTexture, &gl.cellTexture,
                       &gl.shardTableTexture, &gl.dropPreviewTexture})
        glGenTextures(1, id);
    makeShardTableTexture();
    // The cell texture gets its storage from the first cel it shows.
    mRenderPipeline->cels().forgetCellTexture();

    // Every byte is 255, so the texture is opaque white and multiplying by it leaves a colour
    // unchanged.
    const std::vector<unsigned char> white(size_t(GLResources::kWhiteSide * GLResources::kWhiteSide * 4), 255);
    glGenTextures(1, &gl.whiteTexture);
    uploadSingleLevel(gl.whiteTexture, GLResources::kWhiteSide, GLResources::kWhiteSide, white.data());
    setSampling(GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE);

    log(LOG_INFO, "InitGL: Load background image %i\n", 1153);
    loadBGPattern("Resources/ui/background.png");
    log(LOG_INFO, "InitGL: gen glow texture %i\n", 1155);
    // Does something only when the glow flag is set; the canvas and favture uploads after it run
    // regardless and clear their flags.
    genGlowTexture();
    genCanvasTexture();
    genFavture();
    PixelBrush::initGL();
}

// The shard mode's corner table, one texel per corner; unused texels hold 5.0.
void FavelApp::makeShardTableTexture()
{
    // Columns are triangles and rows are their three corners. Triangle 2, corner 1 lands in texel
    // width + 2, and its floats start at four times that.
    const int width = GLResources::kShardTableWidth, height = GLResources::kShardTableHeight;
    std::vector<float> texels(size_t(width * height * 4), 5.0f);
    for (FavelDrawer* drawer : mDrawers) {
        const auto* shards = dynamic_cast<const ShardDrawer*>(drawer);
        if (!shards)
            continue;
        for (int j = 0; j < ShardDrawer::kTileTris; ++j) {
            for (int k = 0; k < 3; ++k) {
                const QMath::Vec3 p = shards->mTriPoints[size_t(j)][size_t(k)];
                float* texel = &texels[size_t((k * width + j) * 4)];
                texel[0] = p.x;
                texel[1] = p.y;
                texel[2] = p.z;
                // The fourth value tells a filled texel, at 0.5, from an unused one, at 5.0.
                texel[3] = 0.5f;
            }
        }
    }
    glBindTexture(GL_TEXTURE_2D, getGLResources().shardTableTexture);
    // A float format keeps coordinates that are negative or above 1, which an 8-bit one would
    // clamp. Nearest sampling then returns one corner exactly, never a mix of two neighbours.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F_ARB, width, height, 0, GL_RGBA, GL_FLOAT, texels.data());
    setSampling(GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE);
}

void FavelApp::genGlowTexture()
{
    ScopedBlock block("genGlowTexture");
    GLResources& gl = getGLResources();
    if (!gl.glowNeedsRefresh)
        return;
    // Cleared before the buffer is looked at, so a document without a pattern isn't tried again
    // until something sets the flag; the texture then keeps what it had.
    gl.glowNeedsRefresh = false;
    const DocData& doc = mDocument.mDocData;
    if (!doc.GPBuffer)
        return;
    uploadMipmapped(gl.glowTexture, doc.glowPatternWidth, doc.glowPatternHeight, doc.GPBuffer);
    setSampling(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);
    std::printf("glow tex is now:  %s [genGlowTexture]\n",
                Util::SillyName(reinterpret_cast<unsigned long>(doc.GPBuffer)).c_str());
}

void FavelApp::genCanvasTexture()
{
    ScopedBlock block("genCanvasTexture");
    GLResources& gl = getGLResources();
    gl.canvasNeedsRefresh = false;
    const DocData& doc = mDocument.mDocData;
    static const unsigned char kEmpty[2 * 2 * 4] = {};
    // Without a usable canvas image, a 2 x 2 transparent one is uploaded, so the texture is
    // complete and no earlier document's image lingers.
    if (doc.CIBuffer && doc.CIBufferWidth > 0 && doc.CIBufferHeight > 0)
        uploadMipmapped(gl.canvasTexture, doc.CIBufferWidth, doc.CIBufferHeight, doc.CIBuffer);
    else
        uploadMipmapped(gl.canvasTexture, 2, 2, kEmpty);
    setSampling(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);
}

// Uploads every slot of the texture store, keeping texture i for slot i. The list of names grows
// to the slot count and isn't shortened here.
void FavelApp::genFavture()
{
    ScopedBlock block("genFavture");
    const float start = Loggin::getCurrentTime();
    GLResources& gl = getGLResources();
    gl.favtureNeedsRefresh = false;
    Texturer& store = getTexturer();
    for (int i = 0; i < store.slotCount(); ++i) {
        // The index rises by one each time, so a single new name is enough to catch up.
        if (size_t(i) >= gl.favtures.size()) {
            GLuint id = 0;
            glGenTextures(1, &id);
            gl.favtures.push_back(id);
        }
        const Texturer::Favture& slot = store.favtures[size_t(i)];
        const unsigned char* pixels = slot.croppedBuffer.bytes.get();
        // An empty slot keeps its texture name, so the numbering of the slots after it doesn't
        // shift.
        if (!pixels)
            continue;
        // Slots with nearest sampling get no smaller levels; the others are uploaded with a full
        // set.
        if (slot.samplingMode == Texturer::SAMPLE_NEAREST)
            uploadSingleLevel(gl.favtures[size_t(i)], slot.cropWidth, slot.cropHeight, pixels);
        else
            uploadMipmapped(gl.favtures[size_t(i)], slot.cropWidth, slot.cropHeight, pixels);
        store.setParametersForFavture(i);
    }
    Loggin::instance()(LOG_INFO, "Texture gen took %.2f ms\n", double(Loggin::getCurrentTime() - start) * 1000.0);
}

// Loads the tile that drawBackground repeats and records its size for it. On failure the earlier
// size and texture stay, and a size still at zero makes drawBackground draw nothing.
void FavelApp::loadBGPattern(const std::string& path)
{
    int width = 0, height = 0;
    unsigned char* pixels = Util::loadImge(path, width, height);
    if (!pixels) {
        Util::showMissingFileAlert(path);
        Loggin::instance()(LOG_WARN, "Couldn't load image %s\n", path.c_str());
        return;
    }
    GLResources& gl = getGLResources();
    gl.backgroundWidth = width;
    gl.backgroundHeight = height;
    Loggin::instance()(LOG_INFO, "setting BG pattern to %s:  %i x %i\n", path.c_str(), width, height);
    uploadMipmapped(gl.backgroundTexture, width, height, pixels);
    // Repeating is required here: backgroundQuad uses texture coordinates above 1 to lay out many
    // tiles with one quad.
    setSampling(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT);
    Loggin::instance()(LOG_INFO, "Deleting %s (%lx) [%s]\n", "buffer", reinterpret_cast<unsigned long>(pixels),
                       "loadBGPattern");
    // GL has its own copy after the upload, so the pixels loaded above can be freed.
    delete[] pixels;
}

// Only marks the work; the next setGLContext does the upload, also when the context stays the
// same.
void FavelApp::refreshFavture() { getGLResources().favtureNeedsRefresh = true; }

// An estimate made of the framebuffers, the brush's own figure and four bytes a pixel for image
// cels, so 1920 x 1080 adds 8294400 bytes. The glow, canvas and background textures aren't
// counted. Before the GL set-up is ready it returns 0.
unsigned long FavelApp::getGPUMemory()
{
    if (!mGLResources || !mGLResources->ready)
        return 0;
    unsigned long bytes = 0;
    for (TykFBO* fbo : mGLResources->framebuffers())
        bytes += framebufferBytes(*fbo);
    bytes += PixelBrush::getGPUMemoryUsage();
    for (int i = 0; i < getCelCount(); ++i) {
        Cel* cel = getCelAtIndex(i);
        const ImageData* image = cel && cel->mType == Cel::ImageCel ? cel->image() : nullptr;
        if (image && image->width > 0 && image->height > 0)
            bytes += static_cast<unsigned long>(image->width) * static_cast<unsigned long>(image->height) * 4ul;
    }
    return bytes;
}

// Asking for HDR without float texture support leaves it off, so read mUseHDR afterwards instead
// of assuming that the request took effect.
void FavelApp::setUseHDR(bool on) { mUseHDR = on && Util::floatTextureSupported(); }
