// Shader loading without GL: the prepared source text, change detection on
// reload, names and pass counts.
#include "render/ShaderSource.h"
#include "render/TykShader.h"
#include "render/TykShaderator.h"

#include "support/LogTail.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <string>

namespace {

// Tests hand TykShader a path without an extension; the shader finds the .vert and .frag beside
// it, so write() is given the full file name and path() the bare base name.
class TykShaderTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return testfiles::inHome(name); }

    std::string write(const std::string& name, const std::string& text) const
    {
        testfiles::writeFile(path(name), text);
        return path(name);
    }
};

// Counts newline characters, so a last line without one is not counted.
int lineCount(const std::string& text)
{
    return int(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(TykShaderTest, PreparedTextIsPaddedAndVersioned)
{
    // The source has no final newline, yet the prepared text has one: 14 characters, a newline, 8
    // characters and a newline make the 24 compared below.
    const std::string file = write("a.frag", "void main() {}\nfloat x;");
    std::string first, later;
    ASSERT_TRUE(ShaderSource::prepare(file, {{"B_FLAG", true}, {"A_FLAG", true}, {"OFF", false}}, true, first));
    ASSERT_TRUE(ShaderSource::prepare(file, {}, false, later));
    EXPECT_EQ(lineCount(later), ShaderSource::kPaddedLines);
    EXPECT_EQ(later.substr(0, 24), "void main() {}\nfloat x;\n");
    // B_FLAG stays ahead of A_FLAG, and OFF, being false, gets no line at all: 13 characters of
    // version, twice 17 of defines and "void " make 52.
    EXPECT_EQ(first.substr(0, 52), "#version 120\n#define B_FLAG 1\n#define A_FLAG 1\nvoid ");
    // The version line and two defines come on top of the padding, hence 3 more lines than in the
    // text prepared without them.
    EXPECT_EQ(lineCount(first), ShaderSource::kPaddedLines + 3);

    // A failed prepare() must leave the caller's string as it was, so it starts with a value that
    // would show a change.
    std::string untouched = "kept";
    EXPECT_FALSE(ShaderSource::prepare(path("missing.frag"), {}, true, untouched));
    EXPECT_EQ(untouched, "kept");
    EXPECT_FALSE(ShaderSource::prepare(write("huge.frag", std::string(ShaderSource::kMaxFileBytes + 1, ' ')), {},
                                       true, untouched));
}

TEST_F(TykShaderTest, ReloadRaisesTheVersionOnlyForChanges)
{
    write("Soft_Glow.vert", "void main() { gl_Position = ftransform(); }\n");
    write("Soft_Glow.frag", "//Description: first\n#define CATEGORY Blur\nUI_Uniform_Float(Amount, 0, 1, 0.5)\n");
    bool ok = false;
    TykShader shader(path("Soft_Glow"), ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(shader.mShortName, "Soft Glow");
    EXPECT_EQ(shader.mLoadVersion, 1);
    EXPECT_TRUE(shader.mHasVertex && shader.mHasFragment);
    ASSERT_EQ(shader.mProperties.uniforms.size(), 1u);
    EXPECT_EQ(shader.mCategory, "Blur");
    // Set from outside after loading, as no source text carries it; a reload that reset the whole
    // object would lose it.
    shader.mBuiltIn = true;

    // Nothing on disk changed. The version stays at 1, and the parsed uniforms are neither doubled
    // nor dropped.
    shader.reload();
    EXPECT_EQ(shader.mLoadVersion, 1);
    EXPECT_EQ(shader.mProperties.uniforms.size(), 1u);
    EXPECT_EQ(shader.mCategory, "Blur");

    // The new text has neither a uniform nor a category, so both must be emptied, not merged with
    // what the first load found. The description keeps the space after its colon.
    write("Soft_Glow.frag", "//Description: second\n");
    shader.reload();
    EXPECT_EQ(shader.mLoadVersion, 2);
    EXPECT_TRUE(shader.mProperties.uniforms.empty());
    EXPECT_EQ(shader.mProperties.description, " second");
    EXPECT_EQ(shader.mCategory, "");
    EXPECT_TRUE(shader.mBuiltIn) << "the catalogue's mark survives a reload";
    EXPECT_EQ(shader.mCompileLog, "(\"" + path("Soft_Glow") + "\" not compiled yet.)");

    // No file is touched here: the comparison is made on the prepared text, which includes the
    // defines, and not on the files alone.
    shader.mDefines["DEBUG_MODE"] = true;
    shader.reload();
    EXPECT_EQ(shader.mLoadVersion, 3) << "a define changes every prepared text";

    QFile::remove(QString::fromStdString(path("Soft_Glow.vert")));
    shader.reload();
    EXPECT_EQ(shader.mLoadVersion, 4) << "a file that went away counts as a change";
    EXPECT_FALSE(shader.mHasVertex);
    EXPECT_TRUE(shader.mVertexSources.empty());
}

TEST_F(TykShaderTest, LinkedFilesFollowTheBaseOnce)
{
    write("Base.frag", "float base;\n");
    const std::string effect = write("Effect.frag", "UI_Uniform_Checkbox(Invert, 1)\n");
    bool ok = false;
    TykShader shader(path("Base"), ok);
    shader.setBaseName(path("My_Effect"));
    // Linking the same path twice adds it once, so the base file and the effect make two entries.
    shader.linkFragmentShader(effect);
    shader.linkFragmentShader(effect);
    EXPECT_EQ(shader.mFragmentFiles.size(), 2u);
    ASSERT_EQ(shader.mFragmentSources.size(), 2u);
    // rfind with position 0 tests only the start of the string. GLSL accepts #version only ahead
    // of all other code, so a linked source must not bring its own.
    EXPECT_EQ(shader.mFragmentSources[1].rfind("#version", 0), std::string::npos) << "only the first file gets it";
    EXPECT_EQ(shader.mShortName, "My Effect");
    EXPECT_EQ(shader.mProperties.name, "My Effect");
    EXPECT_EQ(shader.mProperties.uniforms.size(), 1u);
    EXPECT_FALSE(shader.mHasVertex);
}

TEST_F(TykShaderTest, AShaderMadeWithItsLinkedFileReadsThemOnceAndMatchesOneLinkedAfter)
{
    write("Base.frag", "float base;\n");
    write("Base.vert", "void main() { gl_Position = ftransform(); }\n");
    const std::string effect = write("Effect.frag", "#define CATEGORY Blur\nUI_Uniform_Checkbox(Invert, 1)\n");
    bool ok = false;
    TykShader after(path("Base"), ok);
    after.setBaseName(path("My_Effect"));
    after.linkFragmentShader(effect);
    // Created after the first shader has done its loading, so the single "Reloading " counted
    // below belongs to the second one.
    LogTail reads;
    TykShader once(path("Base"), effect, path("My_Effect"), ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(reads.count("Reloading "), 1);
    EXPECT_EQ(once.mLoadVersion, 1);
    EXPECT_EQ(once.mFragmentFiles, after.mFragmentFiles);
    EXPECT_EQ(once.mFragmentSources, after.mFragmentSources);
    EXPECT_EQ(once.mVertexSources, after.mVertexSources);
    EXPECT_EQ(once.mShortName, "My Effect");
    EXPECT_EQ(once.mProperties.name, after.mProperties.name);
    EXPECT_EQ(once.mProperties.uniforms.size(), 1u);
    EXPECT_EQ(once.mCategory, "Blur");
    EXPECT_EQ(once.mCompileLog, after.mCompileLog);

    // The linked file is the one the base name already leads to, so it must not be listed a second
    // time.
    TykShader itself(path("Base"), path("Base.frag"), path("Same"), ok);
    EXPECT_EQ(itself.mFragmentFiles.size(), 1u) << "the base's own file is read once";
}

// The pass count is the uniform's default, nudged up slightly and rounded down: 2.995 reaches 3
// while 2.98 stays 2. It is held between 0 and kMaxPasses, and a shader without the uniform has
// one pass.
TEST_F(TykShaderTest, PassesComeFromRenderPasses)
{
    struct Case {
        const char* declaration;
        int passes;
    } cases[] = {
        {"", 1},
        {"UI_Uniform_Const_Int(Render_Passes, 2.995)", 3},
        {"UI_Uniform_Const_Int(Render_Passes, 2.98)", 2},
        {"UI_Uniform_Float(Render_Passes, 0, 10, 4)", 4},
        {"UI_Uniform_Const_Int(Render_Passes, -3)", 0},
        {"UI_Uniform_Const_Int(Render_Passes, 100000000)", TykShader::kMaxPasses},
    };
    for (const Case& c : cases) {
        write("Passes.frag", c.declaration);
        bool ok = false;
        // A new shader for each case, so no uniform or version is carried over from the previous
        // declaration.
        TykShader shader(path("Passes"), ok);
        EXPECT_EQ(shader.getNumPasses(), c.passes) << c.declaration;
    }
}

TEST_F(TykShaderTest, WithoutReadableFilesNothingLoads)
{
    bool ok = false;
    TykShader shader(path("Nowhere"), ok);
    // The flag is set even though no file was found; a load version of 0 is what shows that
    // nothing was read.
    EXPECT_TRUE(ok);
    EXPECT_EQ(shader.mLoadVersion, 0);
    EXPECT_FALSE(shader.mHasVertex || shader.mHasFragment);
    EXPECT_FALSE(shader.mBroken);
}

TEST_F(TykShaderTest, RegistryMakesEachShaderOnce)
{
    write("Registered.frag", "UI_Uniform_Float(Amount, 0, 1, 0.5)\n");
    TykShader* first = TykShaderator::instance().loadShader(path("Registered"));
    ASSERT_NE(first, nullptr);
    // A second request for the same path returns the same object, so its users share one shader.
    EXPECT_EQ(TykShaderator::instance().loadShader(path("Registered")), first);
    write("Registered.frag", "\n");
    // The shader is reloaded in place: the pointer obtained earlier stays valid and shows the new
    // version and the emptied uniforms.
    TykShaderator::instance().reloadAll();
    EXPECT_EQ(first->mLoadVersion, 2);
    EXPECT_TRUE(first->mProperties.uniforms.empty());
}

} // namespace
