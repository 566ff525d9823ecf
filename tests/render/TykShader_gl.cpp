// Shader programs on the GPU: compile and link results, reloading, and the
// uniforms that parameter sets give.
#include "render/TykShader.h"

#include "support/TestFiles.h"
#include "support/GLFixture.h"


#include <string>

namespace {

// A base path without extension, joined at compile time to the source directory; the uniform tests
// link their own effect behind this shader.
const char* kHeader = FAVELS_SOURCE_DIR "/Resources/Shaders/Post Effects/Header";

class TykShaderGLTest : public testsupport::GLFixture {
protected:
    std::string path(const std::string& name) const { return testfiles::inHome(name); }

    std::string write(const std::string& name, const std::string& text) const
    {
        testfiles::writeFile(path(name), text);
        return path(name);
    }

    // Asks the driver, not the shader object. The start value of -1 keeps a query that wrote
    // nothing from looking like program 0, which means that none is bound.
    static GLint currentProgram()
    {
        GLint program = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        return program;
    }
};

const char* kVertex = "void main() { gl_Position = ftransform(); }\n";

TEST_F(TykShaderGLTest, CompileAndLinkResultsComeFromTheDriver)
{
    // Each broken case fails at a different point: a missing semicolon in the fragment shader, an
    // undeclared name in the vertex shader, and a varying that is vec2 in one stage and vec3 in
    // the other. The last compiles in both stages and fails only when they are linked.
    struct Case {
        const char* name;
        const char* vertex;
        const char* fragment;
        bool broken;
    } cases[] = {
        {"Good", kVertex, "void main() { gl_FragColor = vec4(1.0); }\n", false},
        {"Syntax", kVertex, "void main() { gl_FragColor = vec4(1.0) }\n", true},
        {"Vertex", "void main() { gl_Position = nothing; }\n", "void main() { gl_FragColor = vec4(1.0); }\n", true},
        {"Link", "varying vec2 v;\nvoid main() { v = vec2(0.0); gl_Position = ftransform(); }\n",
         "varying vec3 v;\nvoid main() { gl_FragColor = vec4(v, 1.0); }\n", true},
    };
    for (const Case& c : cases) {
        write(std::string(c.name) + ".vert", c.vertex);
        write(std::string(c.name) + ".frag", c.fragment);
        bool ok = false;
        TykShader shader(path(c.name), ok);
        // Starts from program 0, so whatever is bound afterwards is the work of this enable().
        TykShader::disable();
        // Loading only prepares text. Compiling and linking happen here, so mBroken and the log
        // say nothing about the driver's verdict before this call.
        shader.enable();
        EXPECT_EQ(bool(shader.mBroken), c.broken) << c.name << "\n" << shader.mCompileLog;
        if (c.broken) {
            EXPECT_EQ(shader.mCompileLog.rfind("****SHADER ERRORS FOUND****\nShader: " + shader.mShortName, 0), 0u)
                << c.name;
            // One stage may well have compiled, but a log that reports errors must not speak of
            // success anywhere.
            EXPECT_EQ(shader.mCompileLog.find("successfully"), std::string::npos) << c.name;
            EXPECT_EQ(currentProgram(), 0) << "a broken shader binds nothing";
        } else {
            EXPECT_EQ(shader.mCompileLog, "\"" + path(c.name) + "\" Compiled and linked successfully!\n");
            EXPECT_EQ(currentProgram(), GLint(shader.mProgram));
        }
        TykShader::disable();
    }
}

TEST_F(TykShaderGLTest, UnchangedReloadKeepsTheProgramAndAChangeReplacesIt)
{
    write("Reload.vert", kVertex);
    write("Reload.frag", "void main() { gl_FragColor = vec4(1.0); }\n");
    bool ok = false;
    TykShader shader(path("Reload"), ok);
    shader.enable();
    const GLuint first = shader.mProgram;
    ASSERT_TRUE(glIsProgram(first));
    // The files are the same, so the load version does not move and the next enable() has no
    // reason to link again.
    shader.reload();
    shader.enable();
    EXPECT_EQ(shader.mProgram, first);
    EXPECT_EQ(shader.mLinkedVersion, 1);

    write("Reload.frag", "void main() { gl_FragColor = vec4(0.5); }\n");
    shader.reload();
    shader.enable();
    EXPECT_EQ(shader.mLinkedVersion, 2);
    EXPECT_FALSE(shader.mBroken);
    EXPECT_EQ(currentProgram(), GLint(shader.mProgram));
    // GL puts off deleting a program that is in use, so none is left bound before the old name is
    // checked.
    TykShader::disable();
    // GL may hand the freed name to the new program. The old name is then valid again and proves
    // nothing, so it is checked only when the two differ.
    if (shader.mProgram != first) {
        EXPECT_FALSE(glIsProgram(first)) << "the replaced program is deleted";
    }
}

TEST_F(TykShaderGLTest, MissingSourcesBindProgramZero)
{
    write("Other.vert", kVertex);
    write("Other.frag", "void main() { gl_FragColor = vec4(1.0); }\n");
    bool ok = false;
    TykShader other(path("Other"), ok), missing(path("Missing"), ok);
    // Binds a real program first, so that the 0 found below can only come from enabling the shader
    // without sources.
    other.enable();
    missing.enable();
    EXPECT_EQ(currentProgram(), 0);
    EXPECT_FALSE(missing.mBroken);
}

// Builds one linked program per test from the header and a small effect, then reads uniforms back
// from the driver to see what really arrived.
class UniformsTest : public TykShaderGLTest {
protected:
    void SetUp() override
    {
        TykShaderGLTest::SetUp();
        // The effect's main() uses every uniform it declares, because a GLSL linker may drop
        // unused ones, and a dropped uniform has no location to read back.
        const std::string effect = write("Params.frag", "UI_Uniform_Float(Amount, 0.0, 1.0, 0.5)\n"
                                                        "UI_Uniform_Int(Steps, 0, 10, 3)\n"
                                                        "UI_Uniform_Color3(Tint, 1.0, 0.5, 0.25)\n"
                                                        "UI_Uniform_Range(Span, 0, 10, 2, 8)\n"
                                                        "UI_Uniform_Checkbox(Invert, 1)\n"
                                                        "UI_Uniform_Enum Mode; /* (Mode, One, Two, Three) */\n"
                                                        "UI_Uniform_Integral(Spin, 0, 10, 2)\n"
                                                        "void main() { gl_FragData[0] = vec4(Amount + float(Steps) "
                                                        "+ Span.x + float(Invert + Mode) + Spin) * Tint; }\n");
        bool ok = false;
        shader = std::make_unique<TykShader>(kHeader, ok);
        shader->setBaseName(path("Params"));
        shader->linkFragmentShader(effect);
        // Comes after the linking, so the program includes the effect. If it is broken, the
        // assertion below ends SetUp and the test body is not run.
        shader->enable();
        ASSERT_FALSE(shader->mBroken) << shader->mCompileLog;
    }
    void TearDown() override
    {
        TykShader::disable();
        // The shader goes before the base fixture is torn down, so its destructor still runs
        // within the GL set-up it was made in.
        shader.reset();
        TykShaderGLTest::TearDown();
    }

    // The buffer has four floats because GL writes as many as the uniform has components, whatever
    // the caller wants to keep.
    float floatUniform(const char* name) const
    {
        float v[4] = {0, 0, 0, 0};
        glGetUniformfv(shader->mProgram, glGetUniformLocation(shader->mProgram, name), v);
        return v[0];
    }
    int intUniform(const char* name) const
    {
        // GL leaves the variable alone when the query fails, so a missing uniform shows up as -99,
        // a value no test expects.
        GLint v = -99;
        glGetUniformiv(shader->mProgram, glGetUniformLocation(shader->mProgram, name), &v);
        return v;
    }
    QMath::Vec4 vecUniform(const char* name) const
    {
        float v[4] = {0, 0, 0, 0};
        glGetUniformfv(shader->mProgram, glGetUniformLocation(shader->mProgram, name), v);
        return QMath::Vec4(v[0], v[1], v[2], v[3]);
    }

    std::unique_ptr<TykShader> shader;
};

TEST_F(UniformsTest, DefaultsOfTheShaderReachItsProgram)
{
    shader->applyUniforms(shader->mProperties, 0.0f);
    EXPECT_FLOAT_EQ(floatUniform("Amount"), 0.5f);
    EXPECT_EQ(intUniform("Steps"), 3);
    EXPECT_EQ(intUniform("Invert"), 1);
    EXPECT_EQ(intUniform("Mode"), 0);
    QMath::Vec4 tint = vecUniform("Tint");
    EXPECT_FLOAT_EQ(tint.y, 0.5f);
    // The declaration gives three colour components; the fourth arrives as 1.
    EXPECT_FLOAT_EQ(tint.w, 1.0f);
    QMath::Vec4 span = vecUniform("Span");
    EXPECT_FLOAT_EQ(span.x, 2.0f);
    EXPECT_FLOAT_EQ(span.y, 8.0f);

    // The uniform's value acts as a rate here: 2 times a time of 3 gives 6.
    shader->applyUniforms(shader->mProperties, 3.0f);
    EXPECT_FLOAT_EQ(floatUniform("Spin"), 6.0f) << "an unanimated integral grows with time";
}

TEST_F(UniformsTest, IntegersRoundDownAfterASmallNudge)
{
    struct Case {
        // 0.9995 is lifted over 1 by the nudge. -0.5 becomes -1, which shows rounding down;
        // cutting off the fraction would give 0.
        float value;
        int expected;
    } cases[] = {{0.9995f, 1}, {-0.5f, -1}, {2.4f, 2}, {7.0f, 7}};
    for (const Case& c : cases) {
        // A copy, so the shader's own defaults stay as they were for the next case.
        ShaderProperties set = shader->mProperties;
        set.getProperty("Steps")->values[0] = QMath::Vec4(c.value, 0, 0, 0);
        shader->applyUniforms(set, 0.0f);
        EXPECT_EQ(intUniform("Steps"), c.expected) << c.value;
    }
}

TEST_F(UniformsTest, ASmallerSetGetsTheShadersDefaultsFirst)
{
    // Leaves a value in the program that the set below does not mention. Without the defaults
    // being applied first, the 9 would still be there afterwards.
    shader->setIntParameter("Steps", 9);
    ShaderProperties set;
    GUIUniform amount;
    amount.name = "Amount";
    amount.values[0] = QMath::Vec4(0.25f, 0, 0, 0);
    set.uniforms.push_back(amount);
    shader->applyUniforms(set, 0.0f);
    EXPECT_FLOAT_EQ(floatUniform("Amount"), 0.25f);
    EXPECT_EQ(intUniform("Steps"), 3);
}

TEST_F(UniformsTest, SettersDoNothingWhileBroken)
{
    shader->setFloatParameter("Amount", 0.75f);
    // Only the flag is changed; the program is still linked and bound, so a setter that ignored
    // the flag would get its 0.1 through.
    shader->mBroken = 1;
    shader->setFloatParameter("Amount", 0.1f);
    EXPECT_FLOAT_EQ(floatUniform("Amount"), 0.75f);
}

} // namespace
