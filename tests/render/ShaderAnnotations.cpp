// The annotation reader: what a shader file declares about itself, and that
// garbage from add-on files is skipped rather than trusted.
#include "layers/ShaderProperties.h"
#include "render/ShaderAnnotations.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Receives both outputs of one parse. A new one is made for each text, so a field the text does
// not set keeps its default and nothing carries over between cases.
struct Parsed {
    ShaderProperties parameters;
    ShaderFlags flags;
};

Parsed parse(const std::string& text)
{
    Parsed p;
    ShaderAnnotations::parse(text, p.parameters, p.flags);
    return p;
}

// Compares with float tolerance, so that decimals such as 0.1 read from text match their literals.
// A failure is reported at these lines, not at the caller's.
void expectVec4(const QMath::Vec4& v, float x, float y, float z, float w)
{
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
    EXPECT_FLOAT_EQ(v.w, w);
}

// One annotation line and what it should produce. When declares is false the remaining fields are
// fillers and are not compared. firstFrame is checked against values[0], which can differ from
// defaultValue.
struct DeclarationCase {
    const char* line;
    bool declares;
    int kind;
    const char* name;
    const char* label;
    QMath::Vec4 defaultValue;
    QMath::Vec4 firstFrame;
    const char* comment;
};

class DeclarationTest : public ::testing::TestWithParam<DeclarationCase> {};

TEST_P(DeclarationTest, ReadsOneLine)
{
    const DeclarationCase& c = GetParam();
    Parsed p = parse(c.line);
    if (!c.declares) {
        EXPECT_TRUE(p.parameters.uniforms.empty()) << c.line;
        return;
    }
    // This must stop the test on a mismatch, because the next line indexes the first uniform.
    ASSERT_EQ(p.parameters.uniforms.size(), 1u) << c.line;
    const GUIUniform& u = p.parameters.uniforms[0];
    EXPECT_EQ(u.type, c.kind);
    EXPECT_EQ(u.name, c.name);
    EXPECT_EQ(u.label, c.label);
    EXPECT_EQ(u.comment, c.comment);
    expectVec4(u.defaultValue, c.defaultValue.x, c.defaultValue.y, c.defaultValue.z, c.defaultValue.w);
    expectVec4(u.values[0], c.firstFrame.x, c.firstFrame.y, c.firstFrame.z, c.firstFrame.w);
}

using V = QMath::Vec4;
// Numeric arguments run minimum, maximum, default. A single number fills all four parts of the
// default but just x of the first frame: 0.5 gives (.5, .5, .5, .5) and (.5, 0, 0, 0). A range is
// sorted and clamped, so 8, 2 becomes (2, 8), and -5, 20 within 0 to 10 becomes (0, 10). A
// three-part colour gets alpha 1. Labels show underscores as spaces while names keep them. A space
// before a comma is enough to reject a line.
const DeclarationCase kDeclarations[] = {
    {"UI_Uniform_Float(Amount, 0.0, 1.0, 0.5)", true, 1, "Amount", "Amount", V(.5f, .5f, .5f, .5f), V(.5f, 0, 0, 0), ""},
    {"UI_Uniform_Float(Amount, 0.0, 2.0, 1.5) // Strength", true, 1, "Amount", "Amount", V(1.5f, 1.5f, 1.5f, 1.5f),
     V(1.5f, 0, 0, 0), "Strength"},
    {"// UI_Uniform_Float(Amount, 0.0, 1.0, 0.5)", false, 0, "", "", V(), V(), ""},
    {"float x; // UI_Uniform_Float(Amount, 0.0, 1.0, 0.5)", false, 0, "", "", V(), V(), ""},
    {"UI_Uniform_Int(Steps, 1, 10, 3)", true, 0, "Steps", "Steps", V(3, 3, 3, 3), V(3, 0, 0, 0), ""},
    {"UI_Uniform_Integral(Spin_Rate, 0, 10, 2)", true, 9, "Spin_Rate", "Spin Rate", V(2, 2, 2, 2), V(2, 0, 0, 0), ""},
    {"UI_Uniform_Angle(Turn, 0, 360, 90)", true, 6, "Turn", "Turn", V(90, 90, 90, 90), V(90, 0, 0, 0), ""},
    {"UI_Uniform_Checkbox(Invert, 1)", true, 2, "Invert", "Invert", V(1, 1, 1, 1), V(1, 0, 0, 0), ""},
    {"UI_Uniform_Const_Int(Render_Passes, 2)", true, 5, "Render_Passes", "Render Passes", V(2, 2, 2, 2),
     V(2, 0, 0, 0), ""},
    {"UI_Uniform_Color4(Tint, 1.0, 0.5, 0.25, 0.75)", true, 3, "Tint", "Tint", V(1, .5f, .25f, .75f),
     V(1, .5f, .25f, .75f), ""},
    {"UI_Uniform_Color3(Tint, 1.0, 0.5, 0.0)", true, 10, "Tint", "Tint", V(1, .5f, 0, 1), V(1, .5f, 0, 1), ""},
    {"UI_Uniform_Vec4(Offset, 1, 2, 3, 4)", true, 7, "Offset", "Offset", V(1, 2, 3, 4), V(1, 2, 3, 4), ""},
    {"UI_Uniform_Texture(Pattern)", true, 4, "Pattern", "Pattern", V(1, 1, 1, 1), V(0, 0, 0, 0), ""},
    {"UI_Uniform_Range(Span, 0, 10, 8, 2)", true, 11, "Span", "Span", V(2, 8, 0, 0), V(2, 8, 0, 0), ""},
    {"UI_Uniform_Range(Span, 0, 10, -5, 20)", true, 11, "Span", "Span", V(0, 10, 0, 0), V(0, 10, 0, 0), ""},
    {"UI_Uniform_Enum(Mode, Soft, Fast_Blur)", true, 8, "Mode", "Mode", V(0, 1, 1, 1), V(0, 0, 0, 0), ""},
    {"UI_Uniform_Enum Mode; /* (Mode, Soft, Fast_Blur) */", true, 8, "Mode", "Mode", V(0, 1, 1, 1), V(0, 0, 0, 0),
     ""},
    // Too few values, or values that are not numbers, declare nothing.
    {"UI_Uniform_Float(Amount, 0.0, 1.0)", false, 0, "", "", V(), V(), ""},
    {"UI_Uniform_Float(Amount, 0.0 , 1.0, 0.5)", false, 0, "", "", V(), V(), ""},
    {"UI_Uniform_Float(Amount, 0.0, nan, 0.5)", false, 0, "", "", V(), V(), ""},
    {"UI_Uniform_Color3(Tint, 1.0, 0.5)", false, 0, "", "", V(), V(), ""},
    {"UI_Uniform_Enum(Mode)", false, 0, "", "", V(), V(), ""},
    {"UI_Uniform_Texture()", false, 0, "", "", V(), V(), ""},
    {"UI_Uniform_Checkbox(Invert)", false, 0, "", "", V(), V(), ""},
    // Broken syntax and unknown kinds.
    {"UI_Uniform_Float Amount, 0.0, 1.0, 0.5", false, 0, "", "", V(), V(), ""},
    {"UI_Uniform_Float)Amount, 0.0, 1.0, 0.5(", false, 0, "", "", V(), V(), ""},
    {"UI_Uniform_Sparkle(Amount, 0.0, 1.0, 0.5)", false, 0, "", "", V(), V(), ""},
    {"#define UI_Uniform_Float(name, a, b, c) uniform float name;", false, 0, "", "", V(), V(), ""},
};

// Each row runs as a test of its own, numbered by its position, so inserting a row shifts the
// numbers of those after it.
INSTANTIATE_TEST_SUITE_P(Annotations, DeclarationTest, ::testing::ValuesIn(kDeclarations));

TEST(ShaderAnnotations, EnumWordsShowWithSpaces)
{
    // The first argument is the uniform's name and does not become a word of the list.
    Parsed p = parse("UI_Uniform_Enum(Mode, Soft, Fast_Blur)");
    ASSERT_EQ(p.parameters.uniforms.size(), 1u);
    EXPECT_EQ(p.parameters.uniforms[0].enumWords, (std::vector<std::string>{"Soft", "Fast Blur"}));
}

TEST(ShaderAnnotations, OverlongDeclarationIsIgnored)
{
    // The declaration itself is valid and carries 1024 characters of comment, so its length alone
    // must cause the rejection. The exact limit is not fixed here.
    std::string line = "UI_Uniform_Float(Amount, 0.0, 1.0, 0.5) // " + std::string(1024, 'x');
    EXPECT_TRUE(parse(line).parameters.uniforms.empty());
}

TEST(ShaderAnnotations, DescriptionCategoryAndFlags)
{
    // The description is read from a comment and keeps the space after its colon, whereas a
    // #define inside a comment sets nothing. Indentation before a #define and a value after it are
    // both accepted.
    Parsed p = parse("//DESCRIPTION: Blurs things\n"
                     "#define CATEGORY Color_Adjust\n"
                     "#define ATOMIC\n"
                     "#define request_mipmaps\n"
                     "  #define FULLSCREEN 1\n"
                     "// #define DONT_PREVIEW\n");
    EXPECT_EQ(p.parameters.description, " Blurs things");
    EXPECT_EQ(p.flags.mCategory, "Color Adjust");
    EXPECT_TRUE(p.flags.mAtomic);
    EXPECT_TRUE(p.flags.mRequestMipmaps);
    EXPECT_TRUE(p.flags.mFullscreen);
    EXPECT_FALSE(p.flags.mDontPreview);
    EXPECT_FALSE(p.flags.mBuiltIn);
}

TEST(ShaderAnnotations, PresetsFillUniformsDeclaredAbove)
{
    // A preset's numbers are handed out in the order the uniforms were declared. In Full, 0.25
    // goes to Amount, 0 to Mode and the next three to Tint, whose alpha becomes 1. The constant
    // Render_Passes takes none, so 7 and 8 are dropped. Strong runs out after Mode and has no
    // entry for Tint, and Lonely, having no numbers, is not kept as a preset.
    Parsed p = parse("UI_Uniform_Float(Amount, 0.0, 1.0, 0.5)\n"
                     "UI_Uniform_Enum(Mode, Soft, Hard_Edge)\n"
                     "UI_Uniform_Color3(Tint, 1.0, 0.5, 0.0)\n"
                     "UI_Uniform_Const_Int(Render_Passes, 2)\n"
                     "#define PRESET_Strong 1.0, 1 // two values only\n"
                     "#define PRESET_Lonely\n"
                     "#define PRESET_Full 0.25, 0, 0.1, 0.2, 0.3, 7, 8\n");
    ASSERT_EQ(p.parameters.presets.size(), 2u);
    const ShaderProperties::Slice& strong = p.parameters.presets[0];
    EXPECT_EQ(strong.name, "Strong");
    ASSERT_EQ(strong.values.size(), 2u);
    EXPECT_FLOAT_EQ(strong.values.at("Amount").x, 1.0f);
    // For an enum the number is the index of the word, so 1 selects the second one.
    EXPECT_FLOAT_EQ(strong.values.at("Mode").x, 1.0f);
    const ShaderProperties::Slice& full = p.parameters.presets[1];
    ASSERT_EQ(full.values.size(), 3u);
    expectVec4(full.values.at("Tint"), 0.1f, 0.2f, 0.3f, 1.0f);
}

TEST(ShaderAnnotations, PaddingByValueOrByUniform)
{
    // A number gives mode 1 for canvas and 2 for pixel padding, while a name gives mode 4 for
    // pixel padding, with the surrounding spaces removed and the value left at 0. Unlike a
    // uniform, padding is also read from behind a comment sign. A missing or misplaced bracket
    // leaves mode 0.
    struct Case {
        const char* line;
        int mode;
        float value;
        const char* uniform;
    } cases[] = {
        {"PADDING_PIXEL(12)", 2, 12.0f, ""},
        {"float pad; // PADDING_CANVAS(1.5)", 1, 1.5f, ""},
        {"PADDING_PIXEL( Radius )", 4, 0.0f, "Radius"},
        {"PADDING_CANVAS(Radius", 0, 0.0f, ""},
        {"(PADDING_PIXEL 3)", 0, 0.0f, ""},
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.line);
        EXPECT_EQ(p.parameters.paddingMode, c.mode) << c.line;
        EXPECT_FLOAT_EQ(p.parameters.paddingValue, c.value) << c.line;
        EXPECT_EQ(p.parameters.paddingUniform, c.uniform) << c.line;
    }
}

TEST(ShaderAnnotations, ContinuedLinesAreJoined)
{
    // Neither physical line holds all three numbers, so the uniform exists only if the backslash
    // and line break are removed first. The maximum checked below comes from the second line.
    Parsed p = parse("UI_Uniform_Float(Amount, 0.0, \\\n 1.0, 0.5)\n");
    ASSERT_EQ(p.parameters.uniforms.size(), 1u);
    EXPECT_FLOAT_EQ(p.parameters.uniforms[0].max, 1.0f);
}

TEST(ShaderAnnotations, GarbageIsBoundedAndSkipped)
{
    // With 600 declarations and 600 presets the text goes past both limits, so the sizes must stop
    // exactly at them.
    std::string text;
    for (int i = 0; i < 600; ++i)
        text += "UI_Uniform_Float(U" + std::to_string(i) + ", 0, 1, 0)\n#define PRESET_P" + std::to_string(i) +
                " 1\n";
    // The length is given explicitly because the data starts with a zero byte, at which a plain
    // string conversion would stop. Subtracting 1 leaves out the terminator that the literal adds.
    static const char kBinary[] = "\0\xff\xfe(((UI_Uniform_)))\n";
    // 1e39 is larger than a float can hold, the largest being about 3.4e38.
    text += std::string(kBinary, sizeof kBinary - 1) + "UI_Uniform_Range(R, 1e39, 2, 3, 4)\n";
    Parsed p = parse(text);
    EXPECT_EQ(int(p.parameters.uniforms.size()), ShaderAnnotations::kMaxUniforms);
    EXPECT_EQ(int(p.parameters.presets.size()), ShaderAnnotations::kMaxPresets);
}

} // namespace
