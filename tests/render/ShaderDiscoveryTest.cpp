// Shader discovery over a small tree of built-in shaders and the user's add-ons:
// the lists by kind, their order, what is skipped, and the checks a shader file
// must pass before it is loaded.
#include "CatalogueReset.h"
#include "document/Favels.h"
#include "foundation/UserFolders.h"
#include "render/TykShader.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>

#include <string>
#include <vector>

namespace {

std::vector<std::string> shortNames(const std::vector<TykShader*>& list)
{
    std::vector<std::string> names;
    for (const TykShader* shader : list)
        names.push_back(shader->mShortName);
    return names;
}

// Discovery reads "./Resources/Shaders" below the working directory, so each test
// runs inside the fixture tree with an empty catalogue.
class ShaderDiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mSavedDirectory = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(FAVELS_FIXTURES_DIR "/shadertree"));
        emptyShaderCatalogue();
        mAddOns = Util::addOnsDirectory() + "Shaders/";
    }

    void TearDown() override
    {
        emptyShaderCatalogue();
        QDir(QString::fromStdString(mAddOns)).removeRecursively();
        QDir::setCurrent(mSavedDirectory);
    }

    static ShaderCatalogue& catalogue() { return FavelApp::instance().mShaders; }

    void addOn(const std::string& relative, const std::string& text) { testfiles::writeFile(mAddOns + relative, text); }

    QString mSavedDirectory;
    std::string mAddOns;
};

const char kBlendText[] = "#define BLEND_SHADER\nvoid main() { gl_FragColor = vec4(1.0); }\n";
const char kEffectText[] = "void main() { gl_FragColor = vec4(0.5); }\n";

TEST_F(ShaderDiscoveryTest, ListsBuiltInAndAddOnShadersByKind)
{
    addOn("Blend Modes/Add.frag", kBlendText);        // a second "Add": skipped
    addOn("Blend Modes/Glow_Dodge.frag", kBlendText);
    addOn("Post Effects/Header.frag", kEffectText);   // never an effect
    addOn("Post Effects/Ripple.frag", kEffectText);
    addOn("Loose_Blend.frag", kBlendText);            // its text makes it a blend mode
    addOn("Loose_Effect.frag", kEffectText);
    addOn("Notes.txt", "not a shader");
    addOn("Pixel Tools/Spray.frag", kEffectText);
    addOn("Pixel Tools/Smudge.frag", kEffectText);     // already built in

    FavelApp::instance().discoverShaders();
    const ShaderCatalogue& c = catalogue();
    EXPECT_EQ(shortNames(c.mBlendShaders), (std::vector<std::string>{"Normal", "Add", "Glow Dodge", "Loose Blend"}));
    EXPECT_EQ(shortNames(c.mPostShaders), (std::vector<std::string>{"Soft Glow", "Ripple", "Loose Effect"}));
    EXPECT_EQ(shortNames(c.mDrawShaders), (std::vector<std::string>{"Straight", "Straight"}));
    EXPECT_EQ(shortNames(c.mGlowShaders), (std::vector<std::string>{"Halo"}));
    ASSERT_NE(c.mGlowBlurShader, nullptr);
    EXPECT_EQ(c.mGlowBlurShader->mShortName, "Blur");
    EXPECT_EQ(shortNames(c.mPixelToolShaders), (std::vector<std::string>{"Paint", "Smudge", "Spray"}));

    // Built-in shaders are the ones outside the add-ons folder.
    EXPECT_TRUE(c.mBlendShaders[1]->mBuiltIn);
    EXPECT_FALSE(c.mBlendShaders[2]->mBuiltIn);
    EXPECT_FALSE(c.mPostShaders[1]->mBuiltIn);
    // Effects are the shared header with the effect file linked after it.
    EXPECT_EQ(c.mPostShaders[0]->mFragmentFiles.back(), "./Resources/Shaders/Post Effects/Soft_Glow.frag");
    // A glow shader is the scatter shader with its file linked, named after the file.
    EXPECT_EQ(c.mGlowShaders[0]->mBaseName, "./Resources/Shaders/Glow/Halo");
    EXPECT_EQ(c.mGlowShaders[0]->mFragmentFiles.back(), "./Resources/Shaders/Glow/Halo.frag");
    EXPECT_EQ(c.mPixelToolShaders[2]->mBaseName, mAddOns + "Pixel Tools/Spray");
}

TEST_F(ShaderDiscoveryTest, LoadingChecksTheFileFirst)
{
    addOn("Loud.FRAG", kEffectText);
    addOn("notes.txt", kEffectText);
    FavelApp& app = FavelApp::instance();
    struct Case {
        std::string path;
        std::string result;
    };
    const Case cases[] = {
        {mAddOns + "Loud.FRAG", ""},
        {mAddOns + "notes.txt", "File didn't have the .frag extension"},
        {mAddOns + "Missing.frag", "Favels couldn't open the shader file"},
        {mAddOns + "Loud.FRAG", ""}, // the second time a duplicate, skipped quietly
    };
    for (const Case& c : cases)
        EXPECT_EQ(app.addShader(c.path, false, false), c.result) << c.path;
    EXPECT_EQ(shortNames(catalogue().mPostShaders), (std::vector<std::string>{"Loud"}));
}

} // namespace
