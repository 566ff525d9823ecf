// The shaders in Resources compile and link on this GPU, the shader log says so,
// and every blend mode draws what its formula gives.
#include "render/ShaderCatalogue.h"
#include "render/TykFBO.h"
#include "render/TykShader.h"

#include "foundation/UtilFiles.h"
#include "support/GLFixture.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>

namespace {

// The path is relative, so it only resolves once SetUp has made the source directory current.
const std::string kBlendFolder = "./Resources/Shaders/Blend Modes/";

bool hasExtension(const std::string& file, const std::string& extension)
{
    // The strict size comparison keeps the subtraction from wrapping below zero, and it also turns
    // away a file named only ".frag".
    return file.size() > extension.size() && file.compare(file.size() - extension.size(), extension.size(), extension) == 0;
}

// The shipped shaders, filed the way start-up files them.
void fillFromResources(ShaderCatalogue& catalogue)
{
    bool ok = false;
    catalogue.mFinalShader = new TykShader("./Resources/Shaders/HDR2SDR", ok);
    // Normal is queued ahead of the folder listing so that it becomes entry 0 whatever order the
    // listing has. The listing brings it up a second time, and the name check below drops that
    // copy.
    std::vector<std::string> blends{"Normal.frag"};
    for (const std::string& file : Util::listDir(kBlendFolder, false))
        blends.push_back(file);
    for (const std::string& file : blends) {
        if (!hasExtension(file, ".frag"))
            continue;
        std::unique_ptr<TykShader> shader = ShaderCatalogue::makeEffectShader(kBlendFolder + file, "");
        const auto& list = catalogue.mBlendShaders;
        // Ownership passes to the list only for a new name; a duplicate is still held by the
        // unique_ptr and is destroyed at the end of the round.
        if (std::none_of(list.begin(), list.end(), [&](TykShader* s) { return s->mShortName == shader->mShortName; }))
            catalogue.mBlendShaders.push_back(shader.release());
    }
    for (const std::string& file : Util::listDir("./Resources/Shaders/Post Effects/", false)) {
        // Header.frag is skipped because it is not an effect of its own.
        if (hasExtension(file, ".frag") && file != "Header.frag")
            catalogue.mPostShaders.push_back(
                ShaderCatalogue::makeEffectShader("./Resources/Shaders/Post Effects/" + file, "").release());
    }
    for (const std::string& file : Util::listDir("./Resources/Shaders/Draw", false)) {
        // Draw shaders are made from a path without extension. Names are not compared here, so two
        // files that differ only in extension give two entries, and a lookup returns the first.
        const std::string name = Util::changeExtension(file, "");
        if (!name.empty())
            catalogue.mDrawShaders.push_back(ShaderCatalogue::makeDrawShader("./Resources/Shaders/Draw/" + name).release());
    }
}

class ShippedShadersTest : public testsupport::GLFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the shaders made below need its GL context. The
        // directory has to change before the catalogue is filled, since the shader paths are
        // relative.
        GLFixture::SetUp();
        mPreviousDirectory = QDir::currentPath();
        QDir::setCurrent(FAVELS_SOURCE_DIR);
        fillFromResources(mCatalogue);
    }
    void TearDown() override
    {
        // The working directory belongs to the whole process; left changed, it would shift the
        // relative paths of later tests.
        QDir::setCurrent(mPreviousDirectory);
        GLFixture::TearDown();
    }

    std::string readLog() const
    {
        QFile file(testsupport::tempHome() + "/" + ShaderCatalogue::kLogFileName);
        // This is an EXPECT because ASSERT can't be used in a function that returns a value. If
        // the file can't be opened, the test is marked failed and the text comes back empty.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll().toStdString();
    }

    QString mPreviousDirectory;
    ShaderCatalogue mCatalogue;
};

TEST_F(ShippedShadersTest, EveryShaderCompilesAndTheLogHasNoErrors)
{
    // Normal and the 17 modes of referenceModes() make 18. A new blend mode file changes this
    // number, and it needs a formula there and a row in kBlendCases to be tested.
    ASSERT_EQ(mCatalogue.mBlendShaders.size(), 18u);
    EXPECT_EQ(mCatalogue.mBlendShaders.front()->mShortName, "Normal");
    ASSERT_NE(mCatalogue.getDrawShader("Straight"), nullptr);
    // The flag is a global request for a log; saving the logs has to clear it again, which is
    // checked below.
    gWriteShaderLogs = true;
    ShaderCatalogue::LogResult result = mCatalogue.saveShaderLogs(testsupport::tempHome().toStdString() + "/");
    EXPECT_TRUE(result.written);
    EXPECT_FALSE(result.anyBroken) << result.latestError;
    EXPECT_TRUE(result.latestError.empty());
    EXPECT_FALSE(gWriteShaderLogs);
    for (TykShader* shader : mCatalogue.mBlendShaders) {
        EXPECT_FALSE(shader->mBroken) << shader->mCompileLog;
        EXPECT_FALSE(shader->mProperties.description.empty()) << shader->mShortName;
    }
    const std::string log = readLog();
    // Searching backwards from position 0 can only match at the very start, so this tests that the
    // log begins with the title.
    EXPECT_EQ(log.rfind("Favels Shader Compilation Log", 0), 0u);
    EXPECT_NE(log.find("__________________Blend Shaders____________________"), std::string::npos);
    EXPECT_NE(log.find("HDR2SDR\" Compiled and linked successfully!"), std::string::npos);
    EXPECT_EQ(log.find("ERRORS"), std::string::npos);
    // Leaving out the first letter catches both "Error" and "error". The capitals of "ERRORS"
    // would slip past it, hence the separate search above.
    EXPECT_EQ(log.find("rror"), std::string::npos);

    mCatalogue.setShaderDebugMode(true);
    // The final shader is enabled before mBroken is read, so the check covers its state after the
    // switch to debug mode.
    mCatalogue.mFinalShader->enable();
    EXPECT_FALSE(mCatalogue.mFinalShader->mBroken) << mCatalogue.mFinalShader->mCompileLog;
    TykShader::disable();
}

TEST_F(ShippedShadersTest, ABrokenShaderIsLoggedAsBroken)
{
    const std::string path = testsupport::tempHome().toStdString() + "/Broken_Mode.frag";
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The name "nothing" is declared nowhere, so this text can't compile.
    file.write("void main() { gl_FragData[0] = nothing; }\n");
    // Closing the file puts the text on disk before the shader is made from it.
    file.close();
    mCatalogue.mBlendShaders.push_back(ShaderCatalogue::makeEffectShader(path, "").release());
    ShaderCatalogue::LogResult result = mCatalogue.saveShaderLogs(testsupport::tempHome().toStdString() + "/");
    EXPECT_TRUE(result.anyBroken);
    // The broken shader was added at the end of the blend list, so back() is the one whose compile
    // log must be reported.
    EXPECT_EQ(result.latestError, mCatalogue.mBlendShaders.back()->mCompileLog);
    EXPECT_NE(readLog().find("****SHADER ERRORS FOUND****\nShader: Broken Mode"), std::string::npos);
}

// The W3C Compositing and Blending formulas in double precision, as the blend
// modes apply them: the mixing function sees colours clamped to 0..1.
using Rgb = std::array<double, 3>;
using Mix = std::function<Rgb(Rgb, Rgb)>;

// The weights add up to 1, so a grey has its own value as luminosity, and adding d to all three
// channels raises the luminosity by exactly d. setLum relies on that.
double lum(Rgb c)
{
    return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2];
}

// Pulls channels that left 0..1 back towards the luminosity, which itself stays the same. Red {1,
// 0, 0} set to luminosity 0.8 arrives as {1.5, 0.5, 0.5} and leaves as about {1, 0.714, 0.714},
// still 0.8. The modes pass colours whose channels lie at most 1 apart, so only one of the two
// loops acts on a colour. The extremes are taken before either loop changes a channel.
Rgb clipColor(Rgb c)
{
    const double l = lum(c);
    const double n = std::min({c[0], c[1], c[2]}), x = std::max({c[0], c[1], c[2]});
    for (double& v : c) {
        if (n < 0)
            v = l + (v - l) * l / (l - n);
    }
    for (double& v : c) {
        if (x > 1)
            v = l + (v - l) * (1 - l) / (x - l);
    }
    return c;
}

Rgb setLum(Rgb c, double l)
{
    const double d = l - lum(c);
    return clipColor({c[0] + d, c[1] + d, c[2] + d});
}

double sat(Rgb c)
{
    return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
}

// Stretches the channels so that the smallest becomes 0 and the largest s: {0.25, 0.5, 0.75} with
// s = 1 gives {0, 0.5, 1}. A grey has no spread to divide by and comes out black; setLum then
// gives it its luminosity.
Rgb setSat(Rgb c, double s)
{
    const double n = std::min({c[0], c[1], c[2]}), x = std::max({c[0], c[1], c[2]});
    Rgb out{0, 0, 0};
    if (x > n) {
        for (int i = 0; i < 3; ++i)
            out[i] = (c[i] - n) * s / (x - n);
    }
    return out;
}

// Applies f to each channel, backdrop first and source second. The function pointer is captured by
// value, so the returned Mix can outlive this call.
Mix separable(double (*f)(double, double))
{
    return [f](Rgb b, Rgb s) { return Rgb{f(b[0], s[0]), f(b[1], s[1]), f(b[2], s[2])}; };
}

double screen(double b, double s)
{
    return b + s - b * s;
}

// Multiplies for a dark source and screens for a light one. The halves meet at s = 0.5, where both
// give b.
double hardLight(double b, double s)
{
    return s <= 0.5 ? b * 2 * s : screen(b, 2 * s - 1);
}

const std::map<std::string, Mix>& referenceModes()
{
    // Overlay is hard light with the two colours swapped. In dodge and burn the order of the tests
    // decides the corners: a black backdrop stays black under a white source, and a white one
    // stays white under a black source. It also keeps 0 / 0 from being reached.
    static const std::map<std::string, Mix> modes = {
        {"Multiply", separable([](double b, double s) { return b * s; })},
        {"Screen", separable(screen)},
        {"Overlay", separable([](double b, double s) { return hardLight(s, b); })},
        {"Darken", separable([](double b, double s) { return std::min(b, s); })},
        {"Lighten", separable([](double b, double s) { return std::max(b, s); })},
        {"Color Dodge", separable([](double b, double s) { return b == 0 ? 0 : s >= 1 ? 1 : std::min(1.0, b / (1 - s)); })},
        {"Color Burn", separable([](double b, double s) { return b == 1 ? 1 : s <= 0 ? 0 : 1 - std::min(1.0, (1 - b) / s); })},
        {"Hard Light", separable(hardLight)},
        {"Soft Light", separable([](double b, double s) {
             // At s = 0.5 this branch and the one below both give b, so the curve has no step
             // there.
             if (s <= 0.5)
                 return b - (1 - 2 * s) * b * (1 - b);
             // The polynomial replaces the square root near black. They meet at b = 0.25, where
             // both give 0.5.
             const double d = b <= 0.25 ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
             return b + (2 * s - 1) * (d - b);
         })},
        {"Difference", separable([](double b, double s) { return std::abs(b - s); })},
        {"Exclusion", separable([](double b, double s) { return b + s - 2 * b * s; })},
        {"Hue", [](Rgb b, Rgb s) { return setLum(setSat(s, sat(b)), lum(b)); }},
        {"Saturation", [](Rgb b, Rgb s) { return setLum(setSat(b, sat(s)), lum(b)); }},
        {"Color", [](Rgb b, Rgb s) { return setLum(s, lum(b)); }},
        {"Luminosity", [](Rgb b, Rgb s) { return setLum(b, lum(s)); }},
        {"Add", separable([](double b, double s) { return std::min(b + s, 1.0); })},
        {"Subtract", separable([](double b, double s) { return std::max(b - s, 0.0); })},
    };
    return modes;
}

using Rgba = std::array<double, 4>;

Rgba composite(const std::string& mode, Rgba backdrop, Rgba source, double opacity)
{
    const double ab = std::clamp(backdrop[3], 0.0, 1.0), as = std::clamp(source[3] * opacity, 0.0, 1.0);
    Rgb mixed{source[0], source[1], source[2]};
    // Normal has no entry in the table and takes the source colour unclamped, so values above 1
    // survive. Any other name missing from the table makes at() throw.
    if (mode != "Normal") {
        auto clamp01 = [](Rgba c) { return Rgb{std::clamp(c[0], 0.0, 1.0), std::clamp(c[1], 0.0, 1.0), std::clamp(c[2], 0.0, 1.0)}; };
        mixed = referenceModes().at(mode)(clamp01(backdrop), clamp01(source));
    }
    const double ao = as + ab * (1 - as);
    // With both alphas at zero there is nothing to divide by below.
    if (ao <= 0)
        return {0, 0, 0, 0};
    Rgba out{0, 0, 0, ao};
    for (int i = 0; i < 3; ++i) {
        // The mixing counts only as far as the backdrop covers the pixel: over a transparent
        // backdrop the source colour comes through unmixed.
        const double cs = (1 - ab) * source[i] + ab * mixed[i];
        // The sum is weighted by alpha, and dividing by ao turns it back into a straight colour.
        out[i] = (as * cs + ab * (1 - as) * backdrop[i]) / ao;
    }
    return out;
}

constexpr int kSide = 8;

// Colours on a 1/8 grid (exact in half floats) with alphas from 0 to 1, led by
// fixed ones: with the backdrop's and the source's leaders paired, black under
// white and white under black are the edge cases of dodge and burn, and the
// third pair holds values above 1.
std::vector<Rgba> testColours(unsigned seed, const std::vector<Rgba>& leaders)
{
    std::vector<Rgba> colours;
    unsigned state = seed;
    auto next = [&state](int range) {
        // Unsigned arithmetic wraps in a defined way, so a seed gives the same colours on every
        // run, and a failing pixel number can be looked up again. The result uses the higher bits,
        // as the low bits of such a generator repeat quickly.
        state = state * 1103515245u + 12345u;
        return int((state >> 16) % unsigned(range));
    };
    for (int i = 0; i < kSide * kSide; ++i)
        colours.push_back({next(9) / 8.0, next(9) / 8.0, next(9) / 8.0, next(5) / 4.0});
    // The leaders overwrite the first entries, so the count stays at 64 and the other colours
    // don't depend on them.
    std::copy(leaders.begin(), leaders.end(), colours.begin());
    return colours;
}

BinaryData toFloats(const std::vector<Rgba>& colours)
{
    // Each pixel takes 16 bytes, four floats in the order red, green, blue, alpha.
    auto* bytes = new unsigned char[colours.size() * 16];
    for (std::size_t i = 0; i < colours.size(); ++i) {
        for (int c = 0; c < 4; ++c) {
            const float v = float(colours[i][c]);
            std::memcpy(bytes + (i * 4 + c) * sizeof(float), &v, sizeof v);
        }
    }
    return BinaryData(bytes, int(colours.size() * 16), true);
}

struct BlendCase {
    const char* mode;
    float opacity;
};

// One full-buffer pass as the renderer runs it: textures on units 0, 1, ...,
// blend factors (ONE, ZERO) under the add / max equations, the destination
// cleared first. setUniforms runs with the shader current.
void drawPass(TykShader* shader, const std::vector<GLuint>& textures, TykFBO& destination,
              const std::function<void()>& setUniforms)
{
    destination.enable();
    ASSERT_TRUE(destination.capture());
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // With the factors ONE and ZERO the shader's colour replaces what is there. GL_MAX ignores the
    // factors and keeps the larger alpha, so the shader's alpha arrives unchanged only because the
    // buffer is cleared to 0 first.
    glBlendEquationSeparate(GL_FUNC_ADD, GL_MAX);
    glBlendFunc(GL_ONE, GL_ZERO);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // Counting down leaves unit 0 active at the end. The test compares before it decrements, so
    // the unsigned counter takes part with 0 as its last value.
    for (std::size_t unit = textures.size(); unit-- > 0;) {
        glActiveTexture(GL_TEXTURE0 + GLenum(unit));
        glBindTexture(GL_TEXTURE_2D, textures[unit]);
    }
    shader->enable();
    ASSERT_FALSE(shader->mBroken) << shader->mCompileLog;
    // Uniforms are set on the program in use, so this has to follow enable().
    setUniforms();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The unit square now covers the whole buffer, so the quad below touches every pixel once.
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBegin(GL_QUADS);
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners) {
        glMultiTexCoord2f(GL_TEXTURE0, c[0], c[1]);
        // The second coordinate set runs from -4 to 4 with y turned over: corner (0, 0) gets (-4,
        // 4) and corner (1, 1) gets (4, -4).
        glMultiTexCoord2f(GL_TEXTURE1, c[0] * 8 - 4, 4 - c[1] * 8);
        glVertex2f(c[0], c[1]);
    }
    glEnd();
    TykShader::disable();
    for (std::size_t unit = textures.size(); unit-- > 0;) {
        glActiveTexture(GL_TEXTURE0 + GLenum(unit));
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    destination.disable();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

Rgba pixel(const BinaryData& data, int i)
{
    Rgba out;
    for (int k = 0; k < 4; ++k) {
        float v;
        std::memcpy(&v, data.data + (i * 4 + k) * sizeof(float), sizeof v);
        out[k] = v;
    }
    return out;
}

class BlendModeTest : public ShippedShadersTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendModeTest, MatchesTheFormula)
{
    const BlendCase& c = GetParam();
    TykShader* shader = mCatalogue.getBlendShader(c.mode);
    // A missing mode would come back as Normal, so without this check the case would run against
    // the wrong shader.
    ASSERT_EQ(shader->mShortName, c.mode);
    // The fourth pair has a transparent backdrop under an opaque red source, where each mode must
    // give plain red.
    const std::vector<Rgba> backdrop = testColours(7, {{0, 0, 0, 1}, {1, 1, 1, 1}, {2.5, 1.5, 0.25, 1}, {0.5, 0.25, 0.75, 0}});
    const std::vector<Rgba> source = testColours(11, {{1, 1, 1, 1}, {0, 0, 0, 1}, {0.25, 3.0, 0.5, 0.5}, {1, 0, 0, 1}});
    TykFBO lower(kSide, kSide, true, 1), layer(kSide, kSide, true, 1), destination(kSide, kSide, true, 1);
    lower.fromData(toFloats(backdrop), kSide, 0);
    layer.fromData(toFloats(source), kSide, 0);
    // The order of the list gives the texture units: the backdrop on 0 and the source on 1, as the
    // two integer uniforms say.
    drawPass(shader, {lower.getTexID(0), layer.getTexID(0)}, destination, [&] {
        shader->setIntParameter("_LowerLayer", 0);
        shader->setIntParameter("_Layer", 1);
        shader->setFloatParameter("_LayerOpacity", c.opacity);
    });

    BinaryData result = destination.toFloatData(0);
    ASSERT_EQ(result.size, kSide * kSide * 16);
    for (int i = 0; i < kSide * kSide; ++i) {
        const Rgba expected = composite(c.mode, backdrop[i], source[i], c.opacity);
        const Rgba got = pixel(result, i);
        for (int k = 0; k < 4; ++k) {
            // The tolerance is one step of an 8-bit channel.
            ASSERT_NEAR(got[k], expected[k], 1.0 / 255.0)
                << c.mode << " pixel " << i << " channel " << k << ": backdrop (" << backdrop[i][0] << ", "
                << backdrop[i][1] << ", " << backdrop[i][2] << ", " << backdrop[i][3] << ") source (" << source[i][0]
                << ", " << source[i][1] << ", " << source[i][2] << ", " << source[i][3] << ")";
        }
    }
}

// Each mode runs at full opacity. Normal and Multiply run again at 0.6, which covers opacity both
// without and with a mixing function.
const BlendCase kBlendCases[] = {
    {"Normal", 1.0f},     {"Normal", 0.6f},     {"Multiply", 1.0f},   {"Screen", 1.0f},       {"Overlay", 1.0f},
    {"Darken", 1.0f},     {"Lighten", 1.0f},    {"Color Dodge", 1.0f}, {"Color Burn", 1.0f},  {"Hard Light", 1.0f},
    {"Soft Light", 1.0f}, {"Difference", 1.0f}, {"Exclusion", 1.0f},  {"Hue", 1.0f},         {"Saturation", 1.0f},
    {"Color", 1.0f},      {"Luminosity", 1.0f}, {"Add", 1.0f},        {"Subtract", 1.0f},    {"Multiply", 0.6f},
};

INSTANTIATE_TEST_SUITE_P(Blends, BlendModeTest, ::testing::ValuesIn(kBlendCases),
                         [](const ::testing::TestParamInfo<BlendCase>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique. "Color Dodge" becomes "ColorDodge", and the suffix tells
                             // "Normal_Faded" from "Normal".
                             std::string name = info.param.mode;
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name + (info.param.opacity < 1.0f ? "_Faded" : "");
                         });

struct ToneCase {
    const char* what;
    Rgba scene, glow;
    float glowMult, sdr, testMode;
    int premultiplied;
    Rgba expected;
};

class FinalOutputTest : public ShippedShadersTest, public ::testing::WithParamInterface<ToneCase> {};

TEST_P(FinalOutputTest, ToneMapsSceneAndGlow)
{
    const ToneCase& c = GetParam();
    TykFBO scene(kSide, kSide, true, 1), glow(kSide, kSide, true, 1), destination(kSide, kSide, true, 1);
    // Both inputs are one flat colour, so a single pixel of the result is enough; index 27 below
    // is column 3 of row 3, away from the borders.
    scene.fromData(toFloats(std::vector<Rgba>(kSide * kSide, c.scene)), kSide, 0);
    glow.fromData(toFloats(std::vector<Rgba>(kSide * kSide, c.glow)), kSide, 0);
    TykShader* shader = mCatalogue.mFinalShader;
    drawPass(shader, {scene.getTexID(0), glow.getTexID(0)}, destination, [&] {
        shader->setIntParameter("inputTex", 0);
        shader->setIntParameter("glowTex", 1);
        shader->setFloatParameter("testMode", c.testMode);
        shader->setIntParameter("premultOutput", c.premultiplied);
        shader->setInt2Parameter("viewportSize", kSide, kSide);
        shader->setIntParameter("glowSizeFactor", 4);
        shader->setFloatParameter("favelOpacity", 1.0f);
        shader->setFloatParameter("SDRConversionAmount", c.sdr);
        shader->setFloatParameter("glowMult", c.glowMult);
    });
    const Rgba got = pixel(destination.toFloatData(0), kSide * 3 + 3);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(got[k], c.expected[k], 1.0 / 255.0) << c.what << " channel " << k;
}

// Glow on a transparent scene brings its own alpha, the largest glow channel: {0.25, 0.5, 0} gives
// alpha 0.5, and dividing by it gives {0.5, 1, 0}. A negative multiplier subtracts the glow, so
// white turns into {0.75, 0.5, 1}. The overflowing red of 2 spills into the other channels with an
// SDR amount of 1 and is cut to 1 with an amount of 0.
const ToneCase kToneCases[] = {
    {"straight", {1, 1, 1, 0.5}, {0, 0, 0, 1}, 1, 1, 0, 0, {1, 1, 1, 0.5}},
    {"premultiplied", {1, 1, 1, 0.5}, {0, 0, 0, 1}, 1, 1, 0, 1, {0.5, 0.5, 0.5, 0.5}},
    {"HDR folds into white", {2, 0.5, 0.25, 1}, {0, 0, 0, 1}, 1, 1, 0, 0, {1, 1, 1, 1}},
    {"SDR clips", {2, 0.5, 0.25, 1}, {0, 0, 0, 1}, 1, 0, 0, 0, {1, 0.5, 0.25, 1}},
    {"glow on transparency", {0, 0, 0, 0}, {0.25, 0.5, 0, 1}, 1, 1, 0, 0, {0.5, 1, 0, 0.5}},
    {"inverted glow darkens", {1, 1, 1, 1}, {0.25, 0.5, 0, 1}, -1, 1, 0, 0, {0.75, 0.5, 1, 1}},
    {"test mode marks overflow", {2, 0.5, 0.25, 1}, {0, 0, 0, 1}, 1, 1, 1, 0, {1, 0, 1, 1}},
};

INSTANTIATE_TEST_SUITE_P(HDR2SDR, FinalOutputTest, ::testing::ValuesIn(kToneCases));

} // namespace
