// Looking shaders up by name and grouping them for the menus.
#include "render/ShaderCatalogue.h"
#include "render/TykShader.h"

#include "foundation/Loggin.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// A shader without source files, named and filed as a test needs.
TykShader* named(const std::string& baseName, const std::string& category = "")
{
    // The constructor needs a flag to report into. It is not read here, since the path leads to no
    // source files and these tests only look at names and categories.
    bool ok = false;
    auto* shader = new TykShader("/nonexistent/none", ok);
    // Setting the base name also sets the short name that lookups compare: the part after the last
    // slash, with underscores turned into spaces. "a/Box_Blur" is found as "Box Blur".
    shader->setBaseName(baseName);
    shader->mCategory = category;
    return shader;
}

std::vector<std::string> shortNames(const std::vector<TykShader*>& shaders)
{
    std::vector<std::string> names;
    for (TykShader* s : shaders)
        names.push_back(s->mShortName);
    return names;
}

TEST(ShaderCatalogue, LookupsAreExactAndBlendModesFallBackToNormal)
{
    ShaderCatalogue catalogue;
    // The fallback is itself an entry of the list, so an empty list can only give null.
    EXPECT_EQ(catalogue.getBlendShader("Normal"), nullptr);
    catalogue.mBlendShaders = {named("./Resources/Shaders/Blend Modes/Normal"),
                               named("./Resources/Shaders/Blend Modes/Color_Dodge")};
    // Two draw shaders share one name here, and the lookup has to settle on the first.
    catalogue.mDrawShaders = {named("./Resources/Shaders/Draw/Straight"), named("./Resources/Shaders/Draw/Straight")};
    EXPECT_EQ(catalogue.getBlendShader("Color Dodge"), catalogue.mBlendShaders[1]);
    // Names are compared with their case. "color dodge" misses entry 1 and falls back to Normal at
    // entry 0, just as an unknown name does.
    EXPECT_EQ(catalogue.getBlendShader("color dodge"), catalogue.mBlendShaders[0]);
    EXPECT_EQ(catalogue.getBlendShader("Missing"), catalogue.mBlendShaders[0]);
    EXPECT_EQ(catalogue.getDrawShader("Straight"), catalogue.mDrawShaders[0]);
    EXPECT_EQ(catalogue.getDrawShader("straight"), nullptr);
    // The fallback belongs to blend modes alone: the other kinds give null for a name they don't
    // hold.
    EXPECT_EQ(catalogue.getPostShader("Normal"), nullptr);
    EXPECT_EQ(catalogue.getGlowShader("Default"), nullptr);
    EXPECT_EQ(catalogue.getPixelToolShader("Paint"), nullptr);
}

TEST(ShaderCatalogue, AMissingShaderIsReportedOnceAndOnlyFromAFoundList)
{
    ShaderCatalogue catalogue;
    // The log is shared by the whole process, so its length is kept and the searches below start
    // where this test's own messages begin.
    const std::size_t before = Loggin::instance().fullLog().size();
    EXPECT_EQ(catalogue.getDrawShader("PostDivide"), nullptr);
    EXPECT_EQ(Loggin::instance().fullLog().find("PostDivide", before), std::string::npos) << "none found yet";
    catalogue.mDrawShaders = {named("./Resources/Shaders/Draw/Straight")};
    // Three lookups stand for three frames drawn with the same missing shader; they may add one
    // message between them.
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(catalogue.getDrawShader("PostDivide"), nullptr);
    const std::string log = Loggin::instance().fullLog();
    const std::string message = "The draw shader \"PostDivide\" wasn't found";
    const std::size_t first = log.find(message, before);
    ASSERT_NE(first, std::string::npos);
    // Searching from one past the first hit would find a second copy of the message.
    EXPECT_EQ(log.find(message, first + 1), std::string::npos);
}

TEST(ShaderCatalogue, PostEffectsAreGroupedByCategory)
{
    ShaderCatalogue catalogue;
    catalogue.mPostShaders = {named("a/Emboss", "Stylize"), named("a/Box_Blur", "Blur"), named("a/Invert"),
                              named("a/Gauss", "Blur")};
    std::vector<ShaderCatalogue::Group> groups = catalogue.getPostShaderLists();
    ASSERT_EQ(groups.size(), 3u);
    // Emboss leads the list, yet its group comes last: groups are ordered by category name, and
    // the empty category sorts first.
    EXPECT_EQ(groups[0].first, "");
    EXPECT_EQ(groups[1].first, "Blur");
    EXPECT_EQ(groups[2].first, "Stylize");
    EXPECT_EQ(shortNames(groups[1].second), (std::vector<std::string>{"Box Blur", "Gauss"}));
}

TEST(ShaderCatalogue, BlendModesAreBuiltInOrAddOns)
{
    ShaderCatalogue catalogue;
    catalogue.mBlendShaders = {named("./Resources/Shaders/Blend Modes/Normal")};
    std::vector<ShaderCatalogue::Group> groups = catalogue.getBlendShaderLists("/home/u/.local/share/Favels3/Add-Ons/");
    // A group without shaders is left out, so there is no empty "Add-Ons" entry.
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].first, "Built-In");

    catalogue.mBlendShaders.push_back(named("/home/u/.local/share/Favels3/Add-Ons/Shaders/Glitter"));
    // This path lies in neither the built-in folder nor the add-ons folder passed in, so the
    // shader shows up in neither group.
    catalogue.mBlendShaders.push_back(named("./Add-Ons/Shaders/Old"));
    groups = catalogue.getBlendShaderLists("/home/u/.local/share/Favels3/Add-Ons/");
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(shortNames(groups[0].second), (std::vector<std::string>{"Normal"}));
    EXPECT_EQ(groups[1].first, "Add-Ons");
    EXPECT_EQ(shortNames(groups[1].second), (std::vector<std::string>{"Glitter"}));
}

TEST(ShaderCatalogue, EffectsAreNamedAfterTheirFileAndMarkedBuiltIn)
{
    const std::string addOns = testsupport::tempHome().toStdString() + "/Add-Ons/";
    // Any path outside the given add-ons folder counts as built in, even one outside Resources.
    std::unique_ptr<TykShader> builtIn = ShaderCatalogue::makeEffectShader("/somewhere/Soft_Light.frag", addOns);
    EXPECT_EQ(builtIn->mShortName, "Soft Light");
    EXPECT_EQ(builtIn->mBaseName, "/somewhere/Soft_Light");
    EXPECT_TRUE(builtIn->mBuiltIn);
    // The shared header comes first and the effect's own file after it.
    EXPECT_EQ(builtIn->mFragmentFiles,
              (std::vector<std::string>{std::string(ShaderCatalogue::kHeaderBase) + ".frag", "/somewhere/Soft_Light.frag"}));
    EXPECT_FALSE(ShaderCatalogue::makeEffectShader(addOns + "Shaders/Mine.frag", addOns)->mBuiltIn);
}

} // namespace
