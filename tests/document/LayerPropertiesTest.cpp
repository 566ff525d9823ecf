// A layer's keyed properties: the flat view of the built-in sets, keys, the rows
// the panel shows, blend and post-effect sets, slices, sub-loops and copies.
#include "document/LayerFixture.h"
#include "render/TykShader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <memory>
#include <string>
#include <vector>

namespace {

// Exercises the property rows of layers that the fixture adds to a shared application object. Rows
// 0 to 3 are the built-in sets, row 4 is the set of the current blend mode, and post effects start
// at row 5, so an effect's row is its index plus five. Values are held twice: per frame in the
// keyed sets, which dynamicData and dynamicDataf read, and in the flat records of mDynamic.
// setTimeData feeds both, and slices must move both together. The tests store values through one
// of these paths and read them back through another.
class LayerPropertiesTest : public LayerFixture {
protected:
    // All sets made here have the same single slider, so the name is the only thing that tells two
    // effects apart.
    static ShaderProperties effect(const std::string& name)
    {
        ShaderProperties set;
        set.name = name;
        set.addFloatSlider("Amount", 0, 1, 0.5f);
        return set;
    }
};

TEST_F(LayerPropertiesTest, ANewLayerReadsAsOpaqueUntransformedAndWithoutGrid)
{
    Layer* layer = add(Layer::LayerPlain);
    const Layer::DynamicProps d = layer->dynamicDataf(3.5f);
    EXPECT_EQ(d.opacity, 1.0f);
    EXPECT_EQ(d.glow, 1.0f);
    EXPECT_EQ(d.x, 0.0f);
    EXPECT_EQ(d.scaleX, 1.0f);
    EXPECT_EQ(d.gridWidth, 0.0f) << "the grid set starts disabled";
    EXPECT_EQ(d.gridColor, QMath::Vec4(0.4f, 0.4f, 0.4f, 1.0f));
    // A disabled set answers with a neutral value instead of its stored one. Glow falls to 0,
    // whereas opacity goes back to 1 even though 0.25 is stored, so the two neutral values must
    // not be mixed up.
    layer->mBuiltIn[Layer::GlowRow].enabled = false;
    layer->mBuiltIn[Layer::OpacityRow].uniforms[0].values[0].x = 0.25f;
    layer->mBuiltIn[Layer::OpacityRow].enabled = false;
    EXPECT_EQ(layer->dynamicDataf(0).glow, 0.0f);
    EXPECT_EQ(layer->dynamicDataf(0).opacity, 1.0f);
    // Once enabled, the grid set answers with its own width of 0.125. That is not the 0.1 a
    // default flat record holds, so the two sources of defaults are not interchangeable.
    layer->mBuiltIn[Layer::GridRow].enabled = true;
    EXPECT_EQ(layer->dynamicDataf(0).gridWidth, 0.125f);
    // Four built-in sets and one blend set make five rows. Index 5 is the first one past the end
    // and gives null.
    EXPECT_EQ(layer->getPropertyCount(), 5);
    EXPECT_EQ(layer->getProperty(Layer::BlendRow)->name, "Normal");
    EXPECT_EQ(layer->getProperty(5), nullptr);
}

TEST_F(LayerPropertiesTest, StoringAFrameKeysItsGroupsAndFrameZeroAlways)
{
    Layer* layer = add(Layer::LayerPlain);
    Layer::DynamicProps d;
    d.opacity = 0.5f;
    // The third argument of setTimeData decides whether groups without a key flag are written too.
    // With false, the 0.5 in d is ignored because opacityKey is off.
    layer->setTimeData(d, 0, false, false);
    EXPECT_EQ(layer->mBuiltIn[Layer::OpacityRow].uniforms[0].values[0].x, 1.0f) << "unkeyed groups are not written";
    layer->setTimeData(d, 0, true, false);
    EXPECT_EQ(layer->dynamicData(0, true).opacity, 0.5f);
    // No key flag in d is set, yet each built-in set has a key at frame 0. Interpolation relies on
    // it as the left end of the first span.
    for (const ShaderProperties& set : layer->mBuiltIn)
        EXPECT_TRUE(set.hasKeyAtFrame(0)) << set.name;

    d.opacity = 0.0f;
    d.opacityKey = true;
    layer->setTimeData(d, 10, false, false);
    EXPECT_TRUE(layer->mDynamic[10].opacityKey);
    EXPECT_FALSE(layer->mBuiltIn[Layer::GlowRow].hasKeyAtFrame(10));
    // With false as its second argument, dynamicData respects the set's animated flag, as
    // dynamicDataf does further down. With true it reads the frame's own value even while the set
    // is not animated.
    EXPECT_EQ(layer->dynamicData(5, false).opacity, 0.5f) << "an unanimated set answers with frame 0";
    // The keys are 0.5 at frame 0 and 0.0 at frame 10, so frame 5 lies halfway: 0.5 + (0.0 - 0.5)
    // * 5 / 10 = 0.25.
    EXPECT_FLOAT_EQ(layer->dynamicData(5, true).opacity, 0.25f);
    EXPECT_TRUE(layer->dynamicData(10, true).opacityKey);
    EXPECT_EQ(layer->dynamicDataf(5.0f).opacity, 0.5f);
    // Switching the flag is enough to change the answer from 0.5 to 0.25. The interpolated values
    // were already filled in when the key was stored.
    layer->mBuiltIn[Layer::OpacityRow].animated = true;
    EXPECT_FLOAT_EQ(layer->dynamicDataf(5.0f).opacity, 0.25f);
    EXPECT_TRUE(layer->hasPropertyKeysAtFrame(10));
    EXPECT_FALSE(layer->hasPropertyKeysAtFrame(11));
    EXPECT_FALSE(layer->hasPropertyKeysAtFrame(kFrames));
    EXPECT_TRUE(layer->propertyIsKeyAtFrame(layer->getProperty(Layer::OpacityRow), 10));
    EXPECT_FALSE(layer->propertyIsKeyAtFrame(layer->getProperty(Layer::OpacityRow), -1));

    // Frame 2048 is out of range, and the overwrite argument does not get round that check.
    // Reading it gives a default record rather than the nearest frame.
    layer->setTimeData(d, 2048, true, false);
    EXPECT_EQ(layer->dynamicData(2048, true), Layer::DynamicProps()) << "bad frames change and answer nothing";
}

// A layer keyed on several frames and groups, disabled transform included, reset at
// once and by storing the defaults on every frame, gives the same set records and values.
TEST_F(LayerPropertiesTest, ResettingTheTimeDataIsStoringTheDefaultsOnEveryFrame)
{
    Layer* keyed[2] = {add(Layer::LayerPlain), add(Layer::LayerPlain)};
    const int last = Layer::kFrames - 1;
    for (Layer* layer : keyed) {
        Layer::DynamicProps d;
        d.opacity = 0.25f;
        d.x = 7.0f;
        d.gridColor = QMath::Vec4(1, 0, 0, 1);
        // Glow is left without a key flag on purpose of the mix: the overwriting store below still
        // writes its values, so keyed and unkeyed groups both go through the reset.
        d.opacityKey = d.transformKey = d.gridKey = true;
        for (int f : {0, 3, 40, last})
            layer->setTimeData(d, f, true, false);
        // The set is disabled only after the keys are stored. Both ways of resetting then have to
        // deal with a disabled set that holds old values.
        layer->mBuiltIn[Layer::TransformRow].enabled = false;
    }
    keyed[0]->resetTimeData();
    for (int f = 0; f < Layer::kFrames; ++f) {
        Layer::DynamicProps defaults;
        // Only frame 0 carries key flags, in line with the rule that it is always keyed. On the
        // other frames a record without flags is written over the keys at 3, 40 and the last
        // frame.
        defaults.opacityKey = defaults.glowKey = defaults.transformKey = defaults.gridKey = f == 0;
        // The fourth argument is true for all frames but the last, whose call closes the batch
        // with the false that single stores pass.
        keyed[1]->setTimeData(defaults, f, true, f != last);
    }
    for (int row = 0; row < Layer::kBuiltInSets; ++row) {
        const BinaryData once = keyed[0]->mBuiltIn[size_t(row)].toData();
        const BinaryData frameByFrame = keyed[1]->mBuiltIn[size_t(row)].toData();
        // The strings are built with an explicit size, so zero bytes inside the records are
        // compared and do not end the comparison early.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(once.data), size_t(once.size)),
                  std::string(reinterpret_cast<const char*>(frameByFrame.data), size_t(frameByFrame.size)))
            << row;
        // Frame 1 never had a key, while 40 and the last frame did. Filled-in values and formerly
        // keyed values must both agree between the two layers.
        for (int f : {1, 40, last})
            EXPECT_EQ(keyed[0]->mBuiltIn[size_t(row)].uniforms[0].values[size_t(f)],
                      keyed[1]->mBuiltIn[size_t(row)].uniforms[0].values[size_t(f)])
                << row << " at " << f;
    }
    // The first check reads through the keyed sets and the second reads the flat copies, so a
    // reset that cleared just one of the two stores would show up here.
    for (int f : {0, 1, 3, 40, last}) {
        EXPECT_EQ(keyed[0]->dynamicData(f, true), keyed[1]->dynamicData(f, true)) << f;
        EXPECT_EQ(keyed[0]->mDynamic[size_t(f)], keyed[1]->mDynamic[size_t(f)]) << f;
    }
}

TEST_F(LayerPropertiesTest, ADisabledTransformSetIsWrittenOnlyWhenOverwriting)
{
    Layer* layer = add(Layer::LayerPlain);
    layer->mBuiltIn[Layer::TransformRow].enabled = false;
    Layer::DynamicProps d;
    d.transformKey = true;
    d.x = 7.0f;
    // The key flag alone does not get past the disabled set, so x keeps its default of 0.
    layer->setTimeData(d, 3, false, false);
    EXPECT_EQ(layer->dynamicData(3, true).x, 0.0f);
    layer->setTimeData(d, 3, true, false);
    // The set is still disabled here, and dynamicData with true answers 7 all the same. The
    // neutral values of a disabled set belong to dynamicDataf.
    EXPECT_EQ(layer->dynamicData(3, true).x, 7.0f);
}

TEST_F(LayerPropertiesTest, FlatRecordsCompareCopyAndResetByGroup)
{
    Layer::DynamicProps keyed;
    keyed.gridKey = true;
    keyed.gridWidth = 0.5f;
    keyed.gridColor = QMath::Vec4(1, 0, 0, 1);
    // x gets a value but its group gets no key flag, which is what separates copied groups from
    // skipped ones in copyKeyData.
    keyed.x = 4.0f;
    EXPECT_TRUE(keyed.isKey());
    EXPECT_FALSE(Layer::DynamicProps().isKey());

    Layer::DynamicProps into;
    into.copyKeyData(keyed);
    EXPECT_EQ(into.gridWidth, 0.5f);
    EXPECT_EQ(into.x, 0.0f) << "the transform group was not keyed";

    // With false, the values of the named group return to their defaults and its key flag is
    // cleared. Other groups stay as they are, so x is still 4.
    keyed.resetProperty(Layer::DynamicProps::GridGroup, false);
    EXPECT_FALSE(keyed.gridKey);
    EXPECT_EQ(keyed.gridWidth, 0.1f);
    EXPECT_EQ(keyed.gridColor, QMath::Vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(keyed.x, 4.0f);
    keyed.opacityKey = keyed.glowKey = true;
    keyed.opacity = 0.3f;
    // With true, only the key flags are cleared. Opacity stays at 0.3 and x at 4, so the record is
    // unkeyed but still differs from a default one.
    keyed.resetProperty(Layer::DynamicProps::AllGroups, true);
    EXPECT_FALSE(keyed.isKey());
    EXPECT_EQ(keyed.opacity, 0.3f);
    EXPECT_NE(keyed, Layer::DynamicProps());
    keyed.resetProperty(Layer::DynamicProps::AllGroups, false);
    EXPECT_EQ(keyed, Layer::DynamicProps());
}

TEST_F(LayerPropertiesTest, ThePanelShowsRowsByLayerType)
{
    struct Case {
        Layer::LayerType type;
        int pixelLayer;
        bool opacity, glow, transform, grid;
    } cases[] = {
        {Layer::LayerPlain, 0, true, true, true, true},       {Layer::LayerPlain, 1, true, true, true, false},
        {Layer::LayerAdjustment, 0, true, false, false, false}, {Layer::LayerGroup, 0, true, true, true, false},
        {Layer::LayerMask, 0, true, false, true, true},
    };
    for (const Case& c : cases) {
        Layer layer(c.type);
        // For a plain layer, a pixelLayer of 1 is what hides the grid row. The first two cases
        // differ in nothing else.
        layer.mStatic.pixelLayer = c.pixelLayer;
        const bool shown[] = {c.opacity, c.glow, c.transform, c.grid};
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(layer.propertyIsVisibile(layer.getProperty(row)), shown[row]) << c.type << " row " << row;
        EXPECT_FALSE(layer.propertyIsVisibile(layer.getProperty(Layer::BlendRow))) << "Normal is not shown";
    }
    Layer rootLayer(Layer::LayerRoot);
    EXPECT_FALSE(rootLayer.propertyIsVisibile(rootLayer.getProperty(Layer::OpacityRow)));
    // The root answers true here although its opacity row is hidden, so this result cannot be
    // worked out from the opacity row alone.
    EXPECT_TRUE(rootLayer.anyPropertyIsVisible());
    // This document-wide switch hides the glow row of a plain layer that would otherwise show it.
    // It has to come after the table above, whose plain and group cases expect glow to be visible.
    app().getDocData().glowOff = 1;
    Layer plain(Layer::LayerPlain);
    EXPECT_FALSE(plain.propertyIsVisibile(plain.getProperty(Layer::GlowRow)));
    plain.mStatic.blendMode = "Screen";
    // Asking for the set creates it, so BlendRow has a "Screen" set to return now that the layer's
    // blend mode names it.
    plain.getPropertiesForBlendShader("Screen");
    EXPECT_TRUE(plain.propertyIsVisibile(plain.getProperty(Layer::BlendRow)));
}

TEST_F(LayerPropertiesTest, BlendSetsArePerShaderName)
{
    Layer* layer = add(Layer::LayerPlain);
    // The set is returned by value. Edits to screen stay local until setBlendShaderProperties
    // hands them back to the layer.
    ShaderProperties screen = layer->getPropertiesForBlendShader("Screen");
    EXPECT_EQ(screen.kind, ShaderProperties::BlendShader);
    // The two sets are the "Normal" one a new layer starts with and the "Screen" one just created.
    // Asking again for a known name must not add a third.
    EXPECT_EQ(layer->mBlendSets.size(), 2u);
    layer->getPropertiesForBlendShader("Screen");
    EXPECT_EQ(layer->mBlendSets.size(), 2u);

    screen.addFloatSlider("Mix", 0, 1, 0.25f);
    // Only frame 0 is changed here. Frame 9 can read 0.75 later only because storing the whole set
    // also fills the frames after the key.
    screen.uniforms[0].values[0].x = 0.75f;
    layer->setBlendShaderProperties(screen, false);
    layer->mStatic.blendMode = "Screen";
    ShaderProperties* stored = layer->getProperty(Layer::BlendRow);
    ASSERT_EQ(stored->uniforms.size(), 1u);
    EXPECT_EQ(stored->uniforms[0].values[9].x, 0.75f) << "the whole set is interpolated and stored";
    EXPECT_EQ(stored->layer, layer);

    screen.animated = true;
    screen.uniforms[0].values[0].x = 0.1f;
    stored->animated = true;
    // With true, the set is keyed at the application's current frame instead of being replaced as
    // a whole. The stored pointer was fetched earlier and is still read below, so the layer has to
    // update its existing set in place.
    layer->setBlendShaderProperties(screen, true);
    EXPECT_TRUE(stored->hasKeyAtFrame(app().getCurrentFrame()));
    EXPECT_FLOAT_EQ(stored->uniforms[0].values[size_t(app().getCurrentFrame())].x, 0.1f);
}

TEST_F(LayerPropertiesTest, PostEffectsAreAddedSetReorderedAndRemoved)
{
    Layer* layer = add(Layer::LayerPlain);
    for (const char* name : {"A", "B", "C"})
        layer->addPostShader(effect(name));
    ASSERT_EQ(layer->getPropertyCount(), 8);
    EXPECT_EQ(layer->getProperty(6)->index, 1);
    EXPECT_EQ(layer->getProperty(6)->kind, ShaderProperties::PostEffect);
    EXPECT_TRUE(layer->hasActivePostShaders());

    // The argument is an effect index, not a row. Row 7 exists and holds "C", but index 7 is past
    // the three effects, so nothing is removed.
    layer->removePostShader(7);
    // An order must name each effect exactly once. The first list is too short for three effects
    // and the second names effect 0 twice, so both are ignored.
    layer->setPostShaderOrder({0, 1});
    layer->setPostShaderOrder({0, 0, 1});
    EXPECT_EQ(layer->getProperty(5)->name, "A");
    EXPECT_EQ(layer->getProperty(7)->name, "C");
    // Each entry gives the old index of the effect that moves to that place: A, B, C with {2, 0,
    // 1} becomes C, A, B. The index fields are renumbered to match, so row 6 still has index 1.
    layer->setPostShaderOrder({2, 0, 1});
    EXPECT_EQ(layer->getProperty(5)->name, "C");
    EXPECT_EQ(layer->getProperty(6)->index, 1);

    ShaderProperties changed = effect("A");
    changed.enabled = false;
    // After the reordering, "A" sits at index 1. The helper does not set a kind on its sets, so
    // the store has to see to it that the row remains a post effect.
    layer->setPostShaderProperties(1, changed, false);
    EXPECT_FALSE(layer->getProperty(6)->enabled);
    EXPECT_EQ(layer->getProperty(6)->kind, ShaderProperties::PostEffect);
    layer->setPostShaderProperties(0, changed, false);
    EXPECT_TRUE(layer->getProperty(5)->enabled) << "another shader's set is refused";
    layer->setPostShaderProperties(9, changed, false);

    // This takes out "C" at the front, and "A" moves up from row 6 to row 5 with its index lowered
    // from 1 to 0.
    layer->removePostShader(0);
    EXPECT_EQ(layer->getPropertyCount(), 7);
    EXPECT_EQ(layer->getProperty(5)->name, "A");
    EXPECT_EQ(layer->getProperty(5)->index, 0);
    // Seven is the number of rows and again no valid effect index, so the count stays the same.
    layer->removePostShader(7);
    EXPECT_EQ(layer->getPropertyCount(), 7);
}

TEST_F(LayerPropertiesTest, CopiesShareTheirEffectSetsUntilCloned)
{
    Layer* layer = add(Layer::LayerPlain, -1, "Source");
    layer->addPostShader(effect("A"));
    // Taken before the copy is made, so that the later comparison covers copying, cloning, editing
    // the clone and destroying it.
    const unsigned before = layer->getUIChecksum();
    auto copy = std::make_unique<Layer>(*layer);
    // Copying a layer copies the pointers to its post effects, so a write through either layer
    // reaches both. Built-in sets are held by value and already point to their new owner.
    EXPECT_EQ(copy->mPostEffects[0], layer->mPostEffects[0]);
    EXPECT_EQ(copy->mBuiltIn[0].layer, copy.get());
    // Cloning is what makes the copy safe to edit on its own: it gets its own effect objects that
    // name it as their layer, while the original's keep their owner.
    copy->cloneProperties();
    EXPECT_NE(copy->mPostEffects[0], layer->mPostEffects[0]);
    EXPECT_EQ(copy->mPostEffects[0]->layer, copy.get());
    EXPECT_EQ(layer->mPostEffects[0]->layer, layer);
    copy->getProperty(5)->enabled = false;
    EXPECT_TRUE(layer->getProperty(5)->enabled);
    copy.reset();
    EXPECT_EQ(layer->getUIChecksum(), before);
    layer->addPostShader(effect("B"));
    EXPECT_NE(layer->getUIChecksum(), before);

    // The duplicate is appended after the last effect and not next to its source: "A" is at index
    // 0, "B" at 1 and the new set at 2, which is row 7. A row that is no post effect gives null.
    ShaderProperties* duplicate = layer->copyPFXShader(layer->getProperty(5), 0);
    ASSERT_NE(duplicate, nullptr);
    EXPECT_EQ(duplicate->index, 2);
    EXPECT_EQ(layer->getProperty(7), duplicate);
    EXPECT_EQ(layer->copyPFXShader(layer->getProperty(Layer::OpacityRow), 0), nullptr);
}

TEST_F(LayerPropertiesTest, EffectSetsTravelAsRecordLists)
{
    Layer* layer = add(Layer::LayerPlain);
    layer->addPostShader(effect("A"));
    layer->addPostShader(effect("B"));
    layer->mBuiltIn[Layer::OpacityRow].uniforms[0].values[0].x = 0.5f;
    const std::vector<BinaryData> posts = layer->getPostShaderData();
    const std::vector<BinaryData> builtIns = layer->getDynamicPropertyData();
    // Only the four built-in sets are in this list. The blend set is in neither of the two lists.
    ASSERT_EQ(builtIns.size(), 4u);

    Layer* other = add(Layer::LayerPlain);
    ASSERT_TRUE(other->setPostShaderData(posts));
    ASSERT_TRUE(other->setDynamicPropertyData(builtIns));
    EXPECT_EQ(other->getProperty(6)->name, "B");
    EXPECT_EQ(other->getProperty(6)->kind, ShaderProperties::PostEffect);
    // The sets came from another layer's records, so the receiver has to put itself in as their
    // owner.
    EXPECT_EQ(other->getProperty(6)->layer, other);
    EXPECT_EQ(other->dynamicData(0, true).opacity, 0.5f);

    // The list must hold all four built-in sets; a single valid record is refused.
    EXPECT_FALSE(other->setDynamicPropertyData({builtIns[0]}));
    std::vector<BinaryData> broken = posts;
    // The first record stays valid and only the second is broken. The receiver therefore cannot
    // replace its effects while it is still reading the list.
    broken[1] = BinaryData(new unsigned char[1]{9}, 1);
    EXPECT_FALSE(other->setPostShaderData(broken));
    EXPECT_EQ(other->getPropertyCount(), 7) << "a bad list changes nothing";
}

TEST_F(LayerPropertiesTest, SlicesTakeOutAndPutBackOneFrameOfEveryRow)
{
    Layer* layer = add(Layer::LayerPlain);
    layer->addPostShader(effect("A"));
    Layer::DynamicProps d;
    d.opacityKey = true;
    d.opacity = 0.2f;
    layer->setTimeData(d, 4, false, false);
    const Layer::Slice slice = layer->getSlice(4);
    EXPECT_EQ(slice.layer, layer->mNumber);
    // There is one entry for each row: four built-in sets, the blend set and one post effect.
    ASSERT_EQ(slice.rows.size(), 6u);
    EXPECT_TRUE(slice.rows[0].key);

    const Layer::Slice removed = layer->removeSlice(4);
    EXPECT_FALSE(layer->getProperty(0)->hasKeyAtFrame(4));
    // Removing frame 4 pulled its key out. Inserting the same slice at 4 brings back the key along
    // with its value.
    ASSERT_TRUE(layer->insertSlice(removed, 4));
    EXPECT_TRUE(layer->getProperty(0)->hasKeyAtFrame(4));
    EXPECT_FLOAT_EQ(layer->dynamicData(4, true).opacity, 0.2f);

    Layer::Slice foreign = removed;
    // A slice carries the number of the layer it was taken from and fits no other layer. It must
    // also have as many entries as the layer has rows, which the shortened one below does not.
    foreign.layer = layer->mNumber + 1;
    EXPECT_FALSE(layer->insertSlice(foreign, 4));
    Layer::Slice short_ = removed;
    short_.rows.pop_back();
    EXPECT_FALSE(layer->insertSlice(short_, 4));
    EXPECT_TRUE(layer->getProperty(0)->hasKeyAtFrame(4));
    EXPECT_FALSE(layer->getProperty(0)->hasKeyAtFrame(5)) << "refused slices move nothing";

    layer->insertBlankSlice(4);
    EXPECT_FALSE(layer->getProperty(0)->hasKeyAtFrame(4));
    EXPECT_TRUE(layer->getProperty(0)->hasKeyAtFrame(5));
    EXPECT_FLOAT_EQ(layer->dynamicData(5, true).opacity, 0.2f) << "the key moved on";
}

// The layer record and hasTransform read the flat per-frame copies, so these must
// move with the rows' keys.
TEST_F(LayerPropertiesTest, TheFlatCopiesFollowTheirKeysThroughSlices)
{
    Layer* layer = add(Layer::LayerPlain);
    Layer::DynamicProps d;
    d.transformKey = true;
    d.x = 3.0f;
    layer->setTimeData(d, 4, false, false);
    // Lists the frames whose flat record has a transform key, with "!" after each one that the
    // keyed set does not confirm. Frame 0 is left out because the sets are always keyed there.
    const auto keyedAt = [&] {
        std::string frames;
        for (int f = 1; f < kFrames; ++f) {
            if (layer->mDynamic[size_t(f)].transformKey)
                frames += std::to_string(f) + (layer->mBuiltIn[Layer::TransformRow].hasKeyAtFrame(f) ? " " : "! ");
        }
        return frames;
    };
    // The blank frame goes in before the key, so the key at 4 moves to 5 in both stores.
    layer->insertBlankSlice(2);
    EXPECT_EQ(keyedAt(), "5 ");
    EXPECT_FLOAT_EQ(layer->mDynamic[5].x, 3.0f);
    const Layer::Slice removed = layer->removeSlice(5);
    EXPECT_EQ(keyedAt(), "");
    EXPECT_FALSE(layer->hasTransform()) << "the only transform key went with its frame";
    // A slice is not tied to the frame it came from: taken from 5, it can go in at 7.
    ASSERT_TRUE(layer->insertSlice(removed, 7));
    EXPECT_EQ(keyedAt(), "7 ");
    EXPECT_FLOAT_EQ(layer->mDynamic[7].x, 3.0f);
    EXPECT_TRUE(layer->hasTransform());
}

TEST_F(LayerPropertiesTest, SubLoopsFollowInsertedFramesAndAreCapped)
{
    Layer::StaticProps props;
    auto loop = [](int start, int end) {
        Layer::CelLoop l;
        l.start = int16_t(start);
        l.end = int16_t(end);
        return l;
    };
    props.loops = {loop(12, 20), loop(3, 10), loop(3, 9)};
    // Two frames are inserted at 10, and each loop end at or after 10 moves by 2. So 12 to 20
    // becomes 14 to 22, 3 to 10 becomes 3 to 12, and 3 to 9 stays.
    props.adjustLoops(10, 2);
    EXPECT_EQ(props.loops[0].start, 14);
    EXPECT_EQ(props.loops[0].end, 22);
    EXPECT_EQ(props.loops[1].start, 3);
    EXPECT_EQ(props.loops[1].end, 12);
    EXPECT_EQ(props.loops[2].end, 9);
    // The end frame belongs to the loop. With true as the second argument only active loops count,
    // and none is active yet.
    EXPECT_TRUE(props.loopsContainFrame(22, false));
    EXPECT_FALSE(props.loopsContainFrame(22, true));
    props.loops[0].active = 1;
    EXPECT_TRUE(props.loopsContainFrame(22, true));

    props.loops.clear();
    for (int i = 0; i < Layer::kMaxLoops; ++i)
        EXPECT_TRUE(props.addLoop(loop(i, i)));
    EXPECT_FALSE(props.addLoop(loop(0, 0)));
    EXPECT_FALSE(props.setBlendMode(std::string(Layer::kMaxBlendModeLength + 1, 'x')));
    EXPECT_TRUE(props.setBlendMode(std::string(Layer::kMaxBlendModeLength, 'x')));
    // Blend mode name and loops share one block of fixed size in the record, so raising either cap
    // can break this.
    EXPECT_TRUE(props.fitsStaticBlock()) << "both caps together still fit the record";
}

TEST_F(LayerPropertiesTest, StaticPropsCompareWhatTheDialogEdits)
{
    Layer::StaticProps a, b;
    b.blendMode = "Screen";
    b.pivot.z = 4;
    b.reservedFlag = true;
    // Blend mode, pivot.z and reservedFlag take no part in the comparison. Two equal values can
    // therefore still differ in these fields.
    EXPECT_EQ(a, b);
    b.loops.push_back(Layer::CelLoop());
    EXPECT_NE(a, b);
    a.loops.push_back(Layer::CelLoop());
    a.loops[0].spare = 9;
    EXPECT_EQ(a, b);
    a.passGlow = true;
    EXPECT_NE(a, b);
}

TEST_F(LayerPropertiesTest, RemovingABuiltInPropertyResetsIt)
{
    Layer* layer = add(Layer::LayerPlain);
    layer->mBuiltIn[Layer::OpacityRow].animated = true;
    Layer::DynamicProps d;
    d.opacityKey = true;
    d.opacity = 0.4f;
    layer->setTimeData(d, 0, false, false);
    layer->setTimeData(d, 6, false, false);
    // A built-in row cannot go away. Its keys are dropped and its values go back to the defaults,
    // whereas the post effect below really leaves the list.
    layer->removeProperty(layer->getProperty(Layer::OpacityRow));
    EXPECT_FALSE(layer->getProperty(Layer::OpacityRow)->hasKeyAtFrame(6));
    EXPECT_EQ(layer->dynamicData(0, true).opacity, 1.0f);

    layer->addPostShader(effect("A"));
    layer->removeProperty(layer->getProperty(5));
    EXPECT_EQ(layer->getPropertyCount(), 5);
    Layer* other = add(Layer::LayerPlain);
    layer->removeProperty(other->getProperty(0));
    EXPECT_EQ(other->getPropertyCount(), 5);
}

// A shader from files in the temporary home, parsed but not compiled.
std::unique_ptr<TykShader> shaderFromFiles(const std::string& name, const char* declarations)
{
    const std::string base = QDir::home().filePath(QString::fromStdString(name)).toStdString();
    for (const auto& [suffix, text] : {std::pair<const char*, const char*>{".vert", "void main() {}\n"},
                                       std::pair<const char*, const char*>{".frag", declarations}}) {
        // The file object lives for one pass of the loop, so it is closed and its text written out
        // before the shader reads it.
        QFile file(QString::fromStdString(base + suffix));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    bool ok = false;
    auto shader = std::make_unique<TykShader>(base, ok);
    EXPECT_TRUE(ok);
    return shader;
}

TEST_F(LayerPropertiesTest, LoadedShadersGiveTheirSetsTheirDeclarations)
{
    auto blur = shaderFromFiles("Test_Blur", "UI_Uniform_Float(Radius, 0.0, 8.0, 2.0)\nUI_Uniform_Angle(Turn, 0, 360, 90)\n");
    auto screen = shaderFromFiles("Test_Screen", "UI_Uniform_Float(Mix, 0.0, 1.0, 0.25)\n");
    // The underscore in the file name becomes a space in the set's name. Later lookups use this
    // form, as in "Test Screen".
    ASSERT_EQ(blur->mProperties.name, "Test Blur");
    ASSERT_EQ(blur->mProperties.uniforms.size(), 2u);

    // A set made from a shader is animated from the start and has its default on all the frames
    // checked, without a key at frame 10.
    const ShaderProperties keyed(blur.get());
    EXPECT_TRUE(keyed.animated);
    EXPECT_EQ(keyed.uniforms[0].values[10], keyed.uniforms[0].values[0]);
    EXPECT_FALSE(keyed.hasKeyAtFrame(10));

    Layer* layer = add(Layer::LayerPlain);
    layer->addPostShader(keyed);
    ShaderProperties* stored = layer->getProperty(Layer::FirstPostEffectRow);
    EXPECT_EQ(stored->uniforms[0].values[3].x, 2.0f) << "a new effect starts at its defaults";
    // Makes the stored set out of date in two ways, with a wrong maximum and a missing uniform,
    // which the update from the catalogue has to repair.
    stored->uniforms[0].max = 1;
    stored->uniforms.pop_back();

    ShaderCatalogue& shaders = app().getShaderCatalogue();
    // The catalogue gets plain pointers to shaders that this test owns. They must be taken out
    // again before the test returns, so all results go into locals first: a failing ASSERT returns
    // at once and would otherwise leave dangling pointers behind.
    shaders.mPostShaders.push_back(blur.get());
    shaders.mBlendShaders.push_back(screen.get());
    layer->updateShaderMetaData();
    blur->mFullscreen = true;
    const bool fullscreen = layer->hasFullscreenPFX();
    const ShaderProperties screenSet = layer->getPropertiesForBlendShader("Test Screen");
    const ShaderProperties unknown = layer->getPropertiesForBlendShader("No Such Blend");
    shaders.mPostShaders.pop_back();
    shaders.mBlendShaders.pop_back();

    ASSERT_EQ(stored->uniforms.size(), 2u);
    EXPECT_EQ(stored->uniforms[0].max, 8.0f);
    EXPECT_EQ(stored->uniforms[1].type, GUIUniform::Angle);
    // The uniform that was dropped returns with its default of 90 on later frames too, not just on
    // frame 0.
    EXPECT_EQ(stored->uniforms[1].values[5].x, 90.0f);
    EXPECT_TRUE(fullscreen);
    ASSERT_EQ(screenSet.uniforms.size(), 1u);
    EXPECT_EQ(screenSet.uniforms[0].name, "Mix");
    EXPECT_TRUE(unknown.uniforms.empty()) << "another shader's declarations never stand in";
}

} // namespace
