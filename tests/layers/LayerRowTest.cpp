// Rows of the layer tree and their locators: the 32-character text, descriptions,
// what a locator resolves to, and what each kind of row answers.
#include "document/LayerFixture.h"
#include "document/Locator.h"
#include "foundation/Loggin.h"
#include "layers/ShaderProperties.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Expects at most 32 characters: a longer text would wrap the unsigned subtraction to a huge
// count. "8 -1 12 -1" has 10 characters and gets 22 spaces.
std::string padded(const std::string& text)
{
    return text + std::string(32 - text.size(), ' ');
}

TEST(LocatorText, IsThirtyTwoCharactersOrEmpty)
{
    EXPECT_EQ(Locator(Locator::Frame, -1, 12, -1).toString(), padded("8 -1 12 -1"));
    EXPECT_EQ(Locator(-128, -9999, -9999, -9999).toString(), padded("-128 -9999 -9999 -9999"));
    // The refusal depends on the value and not on the length: "1 0 10000 -1" would fit easily, but
    // 10000 is outside the -9999 to 9999 that are written. A locator that cannot be written gives
    // an empty text.
    EXPECT_EQ(Locator(1, 0, 10000, -1).toString(), "");
    EXPECT_EQ(Locator(1, -10000, 0, -1).toString(), "");
    EXPECT_EQ(Locator(6, 0, 0, 2147483647).toString(), "");
}

// The cases include the extremes -128, -9999 and 9999, where a narrower field or a lost sign would
// show.
TEST(LocatorText, ReadsBackWhatItWrites)
{
    const Locator cases[] = {Locator(),           Locator(1, 3, 7, -1),   Locator(6, 1023, 2047, 9),
                             Locator(9, 4, 2, -1), Locator(11, 0, 5, 126), Locator(-128, -9999, 9999, -9999)};
    for (const Locator& l : cases)
        EXPECT_EQ(Locator(l.toString()), l) << l.toString();
}

// Two conditions must hold: at least 32 characters, and four readable integers within the first
// 32. Failing either gives the default locator.
TEST(LocatorText, ShortOrUnreadableTextIsTheInvalidLocator)
{
    EXPECT_EQ(Locator("1 2 3 4"), Locator());
    EXPECT_EQ(Locator("1 3 7 -1"), Locator()) << "nine characters";
    EXPECT_EQ(Locator(padded("1 3 7 -1")), Locator(1, 3, 7, -1));
    EXPECT_EQ(Locator(padded("1 2 3 4")), Locator(1, 2, 3, 4));
    EXPECT_EQ(Locator(std::string(32, ' ')), Locator());
    EXPECT_NE(Loggin::instance().fullLog().find("Failed to read values from Locator"), std::string::npos);
    // The base follows the prefix: 0x10 is 16, 010 is octal 8 and -0x2 is -2.
    EXPECT_EQ(Locator(padded("0x10 010 -0x2 7")), Locator(16, 8, -2, 7)) << "read as %i reads";
    EXPECT_EQ(Locator(padded("1 2 99999999999999999999 4")), Locator()) << "beyond an int";
    // 257 is 256 + 1, so the low byte is 1.
    EXPECT_EQ(Locator(padded("257 2 3 4")).kind, 1) << "the kind keeps its low byte";
    EXPECT_EQ(Locator(padded("4 1 2 3") + padded("5 6 7 8")), Locator(4, 1, 2, 3));
    // The padding pushes the fourth number to character 33, leaving three numbers to read.
    EXPECT_EQ(Locator(padded("4 1 2") + "3 9 9 9"), Locator()) << "only the first 32 characters count";
}

// The same fields read differently by kind: 4 and 2 are a row and column for a swatch, while 3 and
// 12 are a layer and frame for a property key.
TEST(LocatorText, Descriptions)
{
    EXPECT_EQ(Locator(9, 4, 2, -1).getDescription(), "Color swatch at row 4, col 2");
    EXPECT_EQ(Locator().getDescription(), "Invalid Locator");
    EXPECT_EQ(Locator(6, 3, 12, 5).getDescription(), "Property Key 5 at layer 3, frame 12");
    EXPECT_EQ(Locator(11, 3, 12, 0).getDescription(), "Invalid 0 at layer 3, frame 12");
}

class LayerRowTest : public LayerFixture {};

TEST_F(LayerRowTest, PropertyRowsAreAddressedByTheirPlaceOnTheLayer)
{
    // Seven filler layers take numbers 0 to 6, so that "A" becomes layer 7.
    for (int i = 0; i < 7; ++i)
        add(Layer::LayerPlain);
    Layer* layer = add(Layer::LayerPlain, -1, "A");
    ASSERT_EQ(layer->mNumber, 7);
    for (const char* name : {"Blur", "Glow", "Tint"}) {
        ShaderProperties effect;
        effect.name = name;
        layer->addPostShader(effect);
    }
    // Post effects follow the grid row at 3 and the blend row at 4. The first effect is row 5, and
    // the third is 5 + 2 = 7, which happens to equal the layer number.
    ShaderProperties* third = layer->getProperty(Layer::FirstPostEffectRow + 2);
    // Frame -1 asks for the row itself. With a real frame the key flag decides the kind: frame 4
    // is flagged and gives PropertyKey, frame 5 is not and gives PropertyNonKey.
    EXPECT_EQ(third->locator(-1), Locator(Locator::Property, 7, -1, 7));
    third->keyFlags[4] = 1;
    EXPECT_EQ(third->locator(4), Locator(Locator::PropertyKey, 7, 4, 7));
    EXPECT_EQ(third->locator(5), Locator(Locator::PropertyNonKey, 7, 5, 7));
    EXPECT_EQ(layer->getProperty(Layer::BlendRow)->locator(-1).property, 4);
    EXPECT_EQ(layer->getProperty(Layer::GridRow)->locator(-1).property, 3);
    EXPECT_EQ(layer->mPropertyRoot.locator(3), Locator(Locator::PropertyRootKind, 7, 3, -1));
    EXPECT_EQ(layer->locator(2048).kind, Locator::LayerRowKind);

    // The way back from locator to row. A property root does not resolve to a property even with a
    // valid number, and 8 is one past the last row.
    EXPECT_EQ(Locator(Locator::PropertyKey, 7, 4, 7).resolveProperty(), third);
    EXPECT_EQ(Locator(Locator::Property, 7, -1, 4).resolveProperty(), layer->getProperty(Layer::BlendRow));
    EXPECT_EQ(Locator(Locator::PropertyRootKind, 7, -1, 4).resolveProperty(), nullptr);
    EXPECT_EQ(Locator(Locator::Property, 7, -1, 8).resolveProperty(), nullptr);
    EXPECT_EQ(Locator(Locator::KeyCel, 7, 0, -1).resolveLayer(), layer);
    // For Frame and ColorSwatch no layer is resolved, although 7 is an existing layer number.
    EXPECT_EQ(Locator(Locator::Frame, 7, 0, -1).resolveLayer(), nullptr);
    EXPECT_EQ(Locator(Locator::ColorSwatch, 7, 0, -1).resolveLayer(), nullptr);
    // -1 finds the root, while a number without a layer gives null.
    EXPECT_EQ(Locator(Locator::LayerRowKind, -1, -1, -1).resolveLayer(), root());
    EXPECT_EQ(Locator(Locator::LayerRowKind, 99, -1, -1).resolveLayer(), nullptr);
}

TEST_F(LayerRowTest, RowsDescribeThemselvesByTheirLayer)
{
    Layer* layer = add(Layer::LayerPlain, -1, "A");
    ShaderProperties* blend = layer->getProperty(Layer::BlendRow);
    blend->name = "B";
    // The number in brackets is the layer's number, 0 for the first layer.
    EXPECT_EQ(static_cast<LayerRow*>(blend)->getDescription(), "A(0): B");
    EXPECT_EQ(layer->mPropertyRoot.getDescription(), "A(0): Property Root");
    EXPECT_EQ(static_cast<LayerRow*>(layer)->getDescription(), "A(0)");
    // A row that belongs to no layer must still be able to describe itself.
    ShaderProperties loose;
    EXPECT_EQ(loose.getDescription(), "No layer");
}

TEST_F(LayerRowTest, EachKindOfRowAnswersForItsLayer)
{
    Layer* a = add(Layer::LayerPlain, -1, "A");
    Layer* b = add(Layer::LayerPlain, -1, "B");
    ShaderProperties* opacity = a->getProperty(Layer::OpacityRow);
    EXPECT_EQ(opacity->getLayer(), a);
    EXPECT_EQ(a->mPropertyRoot.getLayer(), a);
    EXPECT_EQ(a->mPropertyRoot.asPropertyRoot(), &a->mPropertyRoot);
    EXPECT_EQ(opacity->asShaderProperties(), opacity);
    EXPECT_EQ(static_cast<LayerRow*>(a)->asShaderProperties(), nullptr);
    EXPECT_TRUE(a->mPropertyRoot.isAncestorOf(opacity));
    // Ancestry stops at the layer's own property rows: another layer's row, a layer and null are
    // all refused.
    EXPECT_FALSE(a->mPropertyRoot.isAncestorOf(b->getProperty(Layer::OpacityRow)));
    EXPECT_FALSE(a->mPropertyRoot.isAncestorOf(b));
    EXPECT_FALSE(a->mPropertyRoot.isAncestorOf(nullptr));
    EXPECT_EQ(opacity->rowTag, LayerRow::kAliveTag);
    // A frame beyond the range is answered with false, whereas frame 0 counts as a key without the
    // test having set one.
    EXPECT_FALSE(opacity->hasKeyAtFrame(2048));
    EXPECT_TRUE(opacity->hasKeyAtFrame(0));
}

} // namespace
