/*
 * Turns shader files into a linked GL program and passes parameter values to it. reload() prepares
 * the sources, compares them with those held and raises mLoadVersion when they differ, but
 * compiles nothing. enable() compares that number with mLinkedVersion and runs glInit(), which
 * compiles and links, only when the two differ. The outcome is kept in mBroken and mCompileLog; a
 * broken shader is not bound and its parameter calls do nothing. Parameters go to the program in
 * use, so they are set after enable() and before disable().
 */
#include "render/TykShader.h"

#include "foundation/Loggin.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "render/GLDiagnostics.h"
#include "render/ShaderSource.h"
#include "render/TykShaderator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Room for the driver's messages including the closing zero; longer ones are cut off.
constexpr int kMaxCompileLog = 4096;
constexpr int kMaxLinkLog = 1024;

std::string shaderInfoLog(GLuint object)
{
    std::string text(kMaxCompileLog, '\0');
    GLsizei length = 0;
    glGetShaderInfoLog(object, kMaxCompileLog, &length, &text[0]);
    // The returned length leaves out the closing zero, so this trims the unused rest of the
    // buffer. A failed query leaves 0 and gives an empty string, which callers take as no
    // messages.
    text.resize(std::size_t(std::max(length, 0)));
    return text;
}

std::string programInfoLog(GLuint program)
{
    std::string text(kMaxLinkLog, '\0');
    GLsizei length = 0;
    glGetProgramInfoLog(program, kMaxLinkLog, &length, &text[0]);
    text.resize(std::size_t(std::max(length, 0)));
    return text;
}

void logEntryPointsOnce()
{
    // Shared by all shaders: the first one to get this far logs the entry points for the whole
    // run.
    static bool logged = false;
    if (logged)
        return;
    logged = true;
    Util::logGLFunction("glCreateShaderObjectARB", reinterpret_cast<const void*>(glCreateShaderObjectARB));
    Util::logGLFunction("glShaderSourceARB", reinterpret_cast<const void*>(glShaderSourceARB));
    Util::logGLFunction("glCompileShaderARB", reinterpret_cast<const void*>(glCompileShaderARB));
    Util::logGLFunction("glGetInfoLogARB", reinterpret_cast<const void*>(glGetInfoLogARB));
    Util::logGLFunction("glAttachObjectARB", reinterpret_cast<const void*>(glAttachObjectARB));
    Util::logGLFunction("glLinkProgramARB", reinterpret_cast<const void*>(glLinkProgramARB));
    Util::logGLFunction("glShaderSource", reinterpret_cast<const void*>(glShaderSource));
    Util::logGLFunction("glCompileShader", reinterpret_cast<const void*>(glCompileShader));
    Util::logGLFunction("glLinkProgram", reinterpret_cast<const void*>(glLinkProgram));
}

// The program uses the GL 2.0 entry points; a driver without them cannot compile.
bool coreShaderEntryPoints()
{
    // These names are function pointers that GLEW fills in, so the test is only meaningful after
    // initGLExtensions().
    return glCreateShader && glShaderSource && glCompileShader && glGetShaderiv && glGetShaderInfoLog &&
           glCreateProgram && glAttachShader && glLinkProgram && glGetProgramiv && glGetProgramInfoLog &&
           glUseProgram && glDeleteShader && glDeleteProgram && glGetUniformLocation;
}

} // namespace

TykShader::TykShader(const std::string& basePath, bool& ok) : TykShader(basePath, std::string(), basePath, ok) {}

TykShader::TykShader(const std::string& basePath, const std::string& linkedFragment, const std::string& name,
                     bool& ok)
{
    setBaseName(name);
    mLoadVersion = 0;
    ok = true;
    mVertexFiles.push_back(basePath + ".vert");
    mFragmentFiles.push_back(basePath + ".frag");
    // Listing the shader's own fragment file a second time would put the same definitions into the
    // stage twice.
    if (!linkedFragment.empty() && linkedFragment != mFragmentFiles.front())
        mFragmentFiles.push_back(linkedFragment);
    reload();
}

TykShader::~TykShader()
{
    deleteGLObjects();
}

void TykShader::setBaseName(const std::string& path)
{
    mBaseName = path;
    // The order counts: the short name is derived from mBaseName, and the properties take a copy
    // of the result.
    mShortName = genShortName();
    mProperties.name = mShortName;
}

std::string TykShader::genShortName() const
{
    std::string name = Util::getFileSansDirectory(mBaseName);
    // A file called Soft_Glow is thus looked up and shown as "Soft Glow".
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

// Brings the held sources of one stage up to date and tells whether anything differs. Slots count
// readable files, not listed ones: if the second of three cannot be read, the third takes slot 1.
// The version line likewise goes to the first file that could be read.
bool TykShader::reloadStage(const std::vector<std::string>& files, std::vector<std::string>& sources)
{
    bool changed = false;
    std::size_t readable = 0;
    for (const std::string& path : files) {
        if (readable >= std::size_t(kMaxFilesPerStage))
            break;
        std::string text;
        if (!ShaderSource::prepare(path, mDefines, readable == 0, text)) {
            Loggin::instance()(LOG_INFO, "unable to load file %s\n", path.c_str());
            continue;
        }
        // The prepared text is compared, defines included, so switching a define counts as a
        // change even when the file on disk is the same.
        if (readable >= sources.size() || sources[readable] != text) {
            std::printf("change detected in file %s\n", path.c_str());
            changed = true;
            if (readable >= sources.size())
                sources.push_back(std::move(text));
            else
                sources[readable] = std::move(text);
        }
        ++readable;
    }
    // A file that can no longer be read must not stay in the program.
    if (sources.size() > readable) {
        sources.resize(readable);
        changed = true;
    }
    return changed;
}

void TykShader::parseAnnotations()
{
    const bool builtIn = mBuiltIn;
    // Resets just the flags part of this object, so an annotation removed from the files does not
    // linger. mBuiltIn is carried across the reset.
    static_cast<ShaderFlags&>(*this) = ShaderFlags();
    mBuiltIn = builtIn;
    mProperties = ShaderProperties();
    mProperties.name = mShortName;
    const std::string nickname = Util::SillyName(reinterpret_cast<unsigned long>(this));
    for (const std::vector<std::string>* stage : {&mVertexSources, &mFragmentSources}) {
        for (const std::string& text : *stage) {
            ShaderAnnotations::parse(text, mProperties, *this);
            std::printf("Loading shader %s(%s) found %i uniforms\n", mShortName.c_str(), nickname.c_str(),
                        int(mProperties.uniforms.size()));
        }
    }
}

void TykShader::reload()
{
    Loggin::instance()(LOG_ECHO, "Reloading %s shader\n", mBaseName.c_str());
    // Both stages are read before the results are combined; joining the calls with || would skip
    // the fragment files whenever a vertex file had changed.
    const bool vertexChanged = reloadStage(mVertexFiles, mVertexSources);
    const bool fragmentChanged = reloadStage(mFragmentFiles, mFragmentSources);
    if (vertexChanged || fragmentChanged) {
        parseAnnotations();
        if (mLoadVersion > 0)
            std::printf("Changes detected!\n");
        // Makes enable() compile at the next use. With unchanged files the version, mBroken and
        // the log all stay, so reloading a broken shader does not compile it again until its text
        // differs.
        ++mLoadVersion;
        mBroken = 0;
        mCompileLog = Util::swf("(\"%s\" not compiled yet.)", mBaseName.c_str());
    }
    mHasVertex = !mVertexSources.empty();
    mHasFragment = !mFragmentSources.empty();
}

void TykShader::linkFragmentShader(const std::string& path)
{
    // A path already listed is not added again, but the reload still runs and picks up edits in
    // the stage's files.
    if (std::find(mFragmentFiles.begin(), mFragmentFiles.end(), path) == mFragmentFiles.end())
        mFragmentFiles.push_back(path);
    reload();
}

void TykShader::linkVertexShader(const std::string& path)
{
    if (std::find(mVertexFiles.begin(), mVertexFiles.end(), path) == mVertexFiles.end())
        mVertexFiles.push_back(path);
    reload();
}

void TykShader::deleteGLObjects()
{
    if (mContext.canDeleteNow()) {
        // The program goes first: a shader still attached to a program would only be marked for
        // deletion.
        if (mProgram)
            glDeleteProgram(mProgram);
        if (mVertexShader)
            glDeleteShader(mVertexShader);
        if (mFragmentShader)
            glDeleteShader(mFragmentShader);
    }
    // Cleared even when nothing could be deleted. glInit() relies on the zeros, since it attaches
    // each stage whose handle is set, and a stage that lost its files must not be attached.
    mProgram = mVertexShader = mFragmentShader = 0;
}

bool TykShader::compileStage(GLenum type, const std::vector<std::string>& sources, const char* stageName,
                             GLuint& object, std::string& collected)
{
    Loggin& log = Loggin::instance();
    object = glCreateShader(type);
    std::vector<const GLchar*> texts;
    std::vector<GLint> lengths;
    // The files stay separate strings in one call, and GL compiles them as if joined in this
    // order. The header file therefore has to come before the code using it.
    for (const std::string& s : sources) {
        texts.push_back(s.data());
        lengths.push_back(GLint(s.size()));
    }
    glShaderSource(object, GLsizei(texts.size()), texts.data(), lengths.data());
    glCompileShader(object);
    GLint status = GL_FALSE;
    glGetShaderiv(object, GL_COMPILE_STATUS, &status);
    const std::string info = shaderInfoLog(object);
    if (status != GL_TRUE)
        log(LOG_WARN, "Errors compiling %s: (status flag:  %i)\n", mBaseName.c_str(), int(status));
    if (!info.empty())
        log(LOG_WARN, "%s Program Compilation Log:\n%s\n", stageName, info.c_str());
    // The vertex stage gets a section even without messages, the fragment stage only when there
    // are some. The text reaches mCompileLog only if the shader turns out broken.
    if (type == GL_VERTEX_SHADER || !info.empty())
        collected += Util::swf("%s Shader Log:\n%s\n", stageName, info.c_str());
    return status == GL_TRUE;
}

bool TykShader::linkProgram(std::string& collected)
{
    Loggin& log = Loggin::instance();
    log(LOG_INFO, "Linking with glLinkProgram\n");
    glLinkProgram(mProgram);
    // Set whether or not linking succeeds. Otherwise a shader that fails would be compiled again
    // at every enable(), which means every frame.
    mLinkedVersion = mLoadVersion;
    GLint status = GL_FALSE;
    glGetProgramiv(mProgram, GL_LINK_STATUS, &status);
    const std::string info = programInfoLog(mProgram);
    if (status != GL_TRUE)
        log(LOG_WARN, "Errors compiling %s:\n", mBaseName.c_str());
    if (!info.empty()) {
        log(LOG_WARN, "GLSL Program Compilation Log:\n%s\n", info.c_str());
        collected += Util::swf("Link Log:\n%s\n", info.c_str());
    }
    return status == GL_TRUE;
}

void TykShader::glInit()
{
    Loggin& log = Loggin::instance();
    if (!TykShaderator::instance().init()) {
        const GLubyte* version = glGetString(GL_VERSION);
        log(LOG_ERROR, "Shader objects are unsupported on this computer!\n(OpenGL Version:  %s\n",
            version ? reinterpret_cast<const char*>(version) : "none");
        mBroken = 1;
        // Marks this version as tried, for the same reason as in linkProgram(): the next enable()
        // then skips straight to the broken case.
        mLinkedVersion = mLoadVersion;
        return;
    }
    Util::initGLExtensions();
    CHECK_GL_ERRORS("TykShader::glInit");
    mBroken = 0;
    log(LOG_INFO, "creating shader objects... [vert:  %i  frag:  %i   geom:  %i\n", int(mHasVertex), int(mHasFragment),
        0);
    logEntryPointsOnce();
    if (!coreShaderEntryPoints()) {
        log(LOG_WARN, "Unable to link program because no glLinkProgram function is available\n");
        mBroken = 1;
        mLinkedVersion = mLoadVersion;
        return;
    }
    // Must come before mContext.capture(), because the deletion depends on the context recorded
    // for the old objects.
    deleteGLObjects();
    mContext.capture();
    mProgram = glCreateProgram();
    std::string collected = Util::swf("-----------\"%s\" Compile Log------------\n", mBaseName.c_str());
    log(LOG_INFO, "Init shader %s:  line %i\n", mShortName.c_str(), 1);
    // A failing stage does not end the set-up: the other stage and the link still run, so one log
    // gathers the messages of all steps.
    if (mHasVertex && !compileStage(GL_VERTEX_SHADER, mVertexSources, "Vertex", mVertexShader, collected))
        mBroken = 1;
    if (mHasFragment && !compileStage(GL_FRAGMENT_SHADER, mFragmentSources, "Fragment", mFragmentShader, collected))
        mBroken = 1;
    if (mVertexShader) {
        log(LOG_INFO, "Init shader  Attach Vertex Program %i:  line %i\n", int(mVertexShader), 2);
        glAttachShader(mProgram, mVertexShader);
    }
    if (mFragmentShader) {
        log(LOG_INFO, "Init shader  Attach Fragment Program %i:  line %i\n", int(mFragmentShader), 3);
        glAttachShader(mProgram, mFragmentShader);
    }
    // Without any source there is nothing to draw with, so the shader counts as broken whatever
    // the link below reports.
    if (!mHasVertex && !mHasFragment)
        mBroken = 1;
    log(LOG_INFO, "Init shader:  line %i about to link program ID:  %i\n", 4, int(mProgram));
    if (!linkProgram(collected))
        mBroken = 1;
    log(LOG_INFO, "Init shader:  Linked program  line %i\n", 5);
    CHECK_GL_ERRORS("TykShader::glInit");
    if (mBroken)
        mCompileLog = "****SHADER ERRORS FOUND****\nShader: " + mShortName + "\n" + collected;
    else
        mCompileLog = Util::swf("\"%s\" Compiled and linked successfully!\n", mBaseName.c_str());
}

void TykShader::enable()
{
    CHECK_GL_ERRORS("TykShader::enable");
    const bool fresh = mLinkedVersion != mLoadVersion;
    if (fresh)
        glInit();
    // Leaves whichever program was in use before in place; callers get no return value.
    if (mBroken)
        return;
    static bool logged = false;
    if (!logged) {
        logged = true;
        Util::logGLFunction("glUseProgramObjectARB", reinterpret_cast<const void*>(glUseProgramObjectARB));
    }
    if (fresh)
        Loggin::instance()(LOG_INFO, "Enable shader:  line %i\n", 1);
    glUseProgram(mProgram);
    CHECK_GL_ERRORS("TykShader::enable");
    if (fresh)
        Loggin::instance()(LOG_INFO, "Enable shader:  line %i\n", 2);
}

void TykShader::disable()
{
    glUseProgram(0);
}

GLint TykShader::uniformLocation(const std::string& name) const
{
    // Returning -1 makes the setters skip the call. The same value comes back for a name the
    // shader does not declare or that the linker dropped as unused, so setting such a parameter is
    // harmless. Locations are asked for each time and need no renewal after a new link.
    if (mBroken || !mProgram)
        return -1;
    return glGetUniformLocation(mProgram, name.c_str());
}

void TykShader::setIntParameter(const std::string& name, int value)
{
    GLint at = uniformLocation(name);
    if (at >= 0)
        glUniform1i(at, value);
}

void TykShader::setInt2Parameter(const std::string& name, int a, int b)
{
    GLint at = uniformLocation(name);
    if (at >= 0)
        glUniform2i(at, a, b);
}

void TykShader::setFloatParameter(const std::string& name, float value)
{
    GLint at = uniformLocation(name);
    if (at >= 0)
        glUniform1f(at, value);
}

void TykShader::setFloat2Parameter(const std::string& name, float a, float b)
{
    GLint at = uniformLocation(name);
    if (at >= 0)
        glUniform2f(at, a, b);
}

void TykShader::setFloat3Parameter(const std::string& name, float a, float b, float c)
{
    GLint at = uniformLocation(name);
    if (at >= 0)
        glUniform3f(at, a, b, c);
}

void TykShader::setFloat4Parameter(const std::string& name, float a, float b, float c, float d)
{
    GLint at = uniformLocation(name);
    if (at >= 0)
        glUniform4f(at, a, b, c, d);
}

void TykShader::setMatrixParameter(const std::string& name, const QMath::Matrix& matrix)
{
    GLint at = uniformLocation(name);
    // GL_FALSE means no transposing: the sixteen floats have to be in column order already.
    if (at >= 0)
        glUniformMatrix4fv(at, 1, GL_FALSE, matrix.m);
}

void TykShader::applyUniforms(const ShaderProperties& properties, float time)
{
    // A list shorter than the shader's own would leave some uniforms at the values of an earlier
    // draw, so the shader's own list is applied first, at time 0. The inner call passes
    // mProperties itself, whose size equals the one compared with, so it goes no deeper.
    if (properties.uniforms.size() < mProperties.uniforms.size())
        applyUniforms(mProperties, 0.0f);
    if (mBroken)
        return;
    for (const GUIUniform& u : properties.uniforms) {
        const QMath::Vec4 v = u.getValue(time, &properties);
        switch (u.type) {
        case GUIUniform::Int:
        case GUIUniform::Checkbox:
        case GUIUniform::Enum:
            // The small addition absorbs float error before rounding down: 2.9999 gives 3, while
            // 2.5 gives 2 and -1 stays -1.
            setIntParameter(u.name, int(std::floor(v.x + 0.001f)));
            break;
        case GUIUniform::Float:
        case GUIUniform::Angle:
            setFloatParameter(u.name, v.x);
            break;
        case GUIUniform::Range:
            setFloat2Parameter(u.name, v.x, v.y);
            break;
        case GUIUniform::Integral:
            // Without animation the rate is constant, so the integral is simply rate times time:
            // 0.5 at time 4 gives 2. This reads the first entry of values, which must exist.
            setFloatParameter(u.name, properties.animated ? v.y : u.values[0].x * time);
            break;
        case GUIUniform::Color4:
        case GUIUniform::Vec4:
        case GUIUniform::Color3:
            // Four floats are sent for three-component colours as well, so the shader has to
            // declare these uniforms as vec4; GL rejects the call for a vec3.
            setFloat4Parameter(u.name, v.x, v.y, v.z, v.w);
            break;
        default: // textures are bound by the caller; constant ints are read on the host
            break;
        }
    }
}

int TykShader::getNumPasses() const
{
    const GUIUniform* passes = mProperties.getProperty("Render_Passes");
    if (!passes)
        return 1;
    // The conversion cuts off decimals, so the addition keeps a stored 2.9999 from becoming 2.
    // Negative values give 0 and large ones stop at kMaxPasses; only a shader without the property
    // gets the 1 above.
    return int(std::clamp(passes->defaultValue.x + 0.01f, 0.0f, float(kMaxPasses)));
}
