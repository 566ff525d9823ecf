// The layer tree as the indented text of the draw report.
#include "document/LayerFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

class LayerDumpTest : public LayerFixture {
protected:
    static std::vector<std::string> lines(const std::string& text)
    {
        std::vector<std::string> out;
        std::istringstream in(text);
        // getline drops the line ends and gives no extra empty line after a final newline, so the
        // size of the result is the number of lines printed.
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    // Fills a name up to the 32 columns of the name field. The name must not be longer: the
    // unsigned subtraction would wrap to a huge count.
    static std::string pad(const std::string& name) { return name + std::string(32 - name.size(), ' '); }
};

TEST_F(LayerDumpTest, OneLinePerLayerIndentedByDepth)
{
    add(Layer::LayerPlain, -1, "Paint");
    root()->mStatic.name = "Root";
    const std::vector<std::string> text = lines(app().getLayerAsText(root(), 0));
    ASSERT_EQ(text.size(), 2u);
    EXPECT_EQ(text[0], pad("Root") + " [-1](Root)  Viz:  1   ");
    const std::string layer = "---" + pad("Paint") +
                              " [00](Layer)  Viz:  1   Blend Mode:  Normal   (100%)  Glow: 100%   (No Cel)";
    // Only the start of the line is compared, so text after the cel part may change freely.
    EXPECT_EQ(text[1].substr(0, layer.size()), layer);
    EXPECT_EQ(app().getLayerAsText(nullptr, 0), "(NULL Layer)\n");
}

TEST_F(LayerDumpTest, MasksEffectsClippingAndTheOrderOfChildren)
{
    // Numbers follow the order of adding: group 0, bottom 1, adjust 2, mask 3. The dump lists the
    // upper child first, so Adjust comes before Bottom although it was added later.
    Layer* group = add(Layer::LayerGroup, -1, "Group");
    Layer* bottom = add(Layer::LayerPlain, group->mNumber, "Bottom");
    Layer* adjust = add(Layer::LayerAdjustment, group->mNumber, "Adjust");
    addMask(bottom)->mStatic.name = "Mask";
    bottom->mStatic.clipped = true;
    ShaderProperties blur;
    blur.name = "Blur";
    adjust->addPostShader(blur);
    blur.name = "Tint";
    adjust->addPostShader(blur);
    app().getDocData().glowOff = 1;
    const std::vector<std::string> text = lines(app().getLayerAsText(group, 0));
    ASSERT_EQ(text.size(), 6u);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the line begins with the text.
    EXPECT_EQ(text[0].rfind(pad("Group") + " [00](Group)  Viz:  1   Blend Mode:  Normal   (100%)", 0), 0u);
    EXPECT_EQ(text[1], "---" + pad("Adjust") + " [02](Adjustment Layer)  Viz:  1   ");
    EXPECT_EQ(text[2], "PFX:  Blur, Tint");
    EXPECT_EQ(text[3].rfind("---" + pad("Bottom") + " [01](Layer)", 0), 0u);
    EXPECT_NE(text[3].find("  [CLIPPED]"), std::string::npos);
    EXPECT_EQ(text[3].find("Glow"), std::string::npos) << "no glow part while the glow is off";
    EXPECT_EQ(text[4], "Mask:  ");
    // The mask is indented one level deeper than its owner: six dashes against three.
    EXPECT_EQ(text[5].rfind("------" + pad("Mask") + " [03](Layer Mask)  Viz:  1   ", 0), 0u);
    EXPECT_NE(text[5].find("(No Cel)"), std::string::npos);
}

} // namespace
