// What a selection of layer-tree rows is made of: all layers, movable ones, siblings.
#include "document/LayerFixture.h"

#include "layers/LayerSelection.h"

#include <vector>

namespace {

class LayerSelectionTest : public LayerFixture {};

TEST_F(LayerSelectionTest, EachKindOfSelectionIsTold)
{
    Layer* a = add(Layer::LayerPlain, -1, "A");
    Layer* group = add(Layer::LayerGroup, -1, "G");
    Layer* inside = add(Layer::LayerPlain, group->mNumber, "C");
    Layer* mask = addMask(a);
    // Each case pairs a selection with the three expected answers. An empty selection is false for
    // all three, a mask is a layer but not moveable, and a single root or property row makes the
    // whole selection fail.
    struct Case {
        const char* name;
        std::vector<LayerRow*> rows;
        bool layers, moveable, siblings;
    } cases[] = {
        {"none", {}, false, false, false},
        {"two siblings", {a, group}, true, true, true},
        {"different parents", {a, inside}, true, true, false},
        {"a mask", {a, mask}, true, false, false},
        {"the root", {a, root()}, false, false, false},
        {"a property row", {a, a->getProperty(Layer::OpacityRow)}, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LayerSelection::allLayers(c.rows), c.layers) << c.name;
        EXPECT_EQ(LayerSelection::allMoveableLayers(c.rows), c.moveable) << c.name;
        EXPECT_EQ(LayerSelection::allSiblingLayers(c.rows), c.siblings) << c.name;
    }
    // Positions are counted within the parent: G comes after A at the top level and gets 1, while
    // C is the first child of G and gets 0.
    EXPECT_EQ(LayerSelection::positionInParent(*group), 1);
    EXPECT_EQ(LayerSelection::positionInParent(*inside), 0);
}

} // namespace
