// Keyed parameter sets: keys, tweens, looping, the uniform kinds, frame copies,
// metadata, padding, presets and slices.
#include "document/LayerFixture.h"
#include "foundation/UtilMath.h"
#include "layers/ShaderProperties.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The timeline's length and the looping mode live in the app, not in a set, and interpolate() goes
// by them when it fills the stored frames. A test therefore sets them before it calls keyed();
// otherwise the frames are filled for the old timeline.
class KeyedSetTest : public LayerFixture {
protected:
    // An animated set with one uniform of the kind, keyed at the frames with x values.
    static ShaderProperties keyed(int type, std::initializer_list<std::pair<int, float>> keys, int tween = 0)
    {
        ShaderProperties set;
        set.name = "Test";
        set.animated = true;
        GUIUniform* u = set.addFloatSlider("v", -1000, 1000, 0);
        // The kind has to be set before interpolate(), because it decides how the frames between
        // keys are filled: a float eases, an integer holds, an enum repeats frame 0.
        u->type = type;
        for (const auto& [frame, value] : keys) {
            set.keyFlags[size_t(frame)] = 1;
            set.tweens[size_t(frame)] = int8_t(tween);
            u->values[size_t(frame)] = QMath::Vec4(value, 0, 0, 0);
        }
        set.interpolate();
        return set;
    }
    // Reads a stored frame just as the last fill left it.
    static float at(const ShaderProperties& set, int frame) { return set.uniforms[0].values[size_t(frame)].x; }
    // Goes through getValue(), which also takes fractional frames and needs the set for its keys
    // and its animated flag.
    static float valueAt(const ShaderProperties& set, float frame) { return set.uniforms[0].getValue(frame, &set).x; }
    static void loopMode(int mode) { app().getDocData().propertyLooping = uint8_t(mode); }
};

TEST_F(KeyedSetTest, OnlyFrameZeroKeyedHoldsItsValueInEveryLoopingMode)
{
    for (int mode : {0, 1, 2}) {
        loopMode(mode);
        const ShaderProperties set = keyed(GUIUniform::Float, {{0, 3.0f}});
        for (int f = 0; f < kFrames; ++f)
            EXPECT_EQ(at(set, f), 3.0f) << "mode " << mode << " frame " << f;
        EXPECT_EQ(valueAt(set, 7.5f), 3.0f) << mode;
    }
}

TEST_F(KeyedSetTest, TheEarlierKeysTweenShapesTheFramesBetween)
{
    // TweenEaseIn follows 10 · t²: frame 5 gives 10 · 0.5² = 2.5, frame 1 gives 0.1 and frame 9
    // gives 8.1. The two steps differ in when they jump: TweenStepAtEnd keeps 0 until the key at
    // 10, TweenStepImmediate shows 10 from the first frame after the earlier key.
    struct Case {
        TweenType tween;
        float frame5;
        float frame1;
        float frame9;
    } cases[] = {
        {TweenLinear, 5.0f, 1.0f, 9.0f},
        {TweenEaseIn, 2.5f, 0.1f, 8.1f},
        {TweenStepAtEnd, 0.0f, 0.0f, 0.0f},
        {TweenStepImmediate, 10.0f, 10.0f, 10.0f},
    };
    for (const Case& c : cases) {
        const ShaderProperties set = keyed(GUIUniform::Float, {{0, 0.0f}, {10, 10.0f}}, c.tween);
        EXPECT_FLOAT_EQ(at(set, 5), c.frame5) << ShaderProperties::nameForTweenType(c.tween);
        EXPECT_FLOAT_EQ(at(set, 1), c.frame1) << ShaderProperties::nameForTweenType(c.tween);
        EXPECT_FLOAT_EQ(at(set, 9), c.frame9) << ShaderProperties::nameForTweenType(c.tween);
        EXPECT_FLOAT_EQ(at(set, 15), 10.0f) << "the last key holds";
    }
}

// Keys on either side of eight-frame boundaries, and keys past the timeline's end
// (left by a shorter timeline), which are never eased towards.
TEST_F(KeyedSetTest, TheLastKeyOnTheTimelineHoldsToItsEnd)
{
    // lastKey is the last key anywhere, lastShown the last one inside the timeline. A key's value
    // is its frame number, so the final frame tells which key is held. With 10 frames and keys at
    // 3 and 10, frame 10 is already past the end: lastKey is 10, yet frame 9 shows 3.
    struct Case {
        int frames;
        std::vector<int> keys; // besides frame 0
        int lastKey;
        int lastShown;
    };
    const Case cases[] = {
        {20, {8}, 8, 8},      {20, {9}, 9, 9},          {20, {16, 17}, 17, 17},  {20, {19}, 19, 19},
        {10, {5, 2047}, 2047, 5}, {10, {3, 10}, 10, 3}, {17, {1, 16, 1500}, 1500, 16}, {2048, {2047}, 2047, 2047},
        {30, {}, 0, 0},
    };
    loopMode(0);
    for (const Case& c : cases) {
        app().setNumAnimationFrames(c.frames);
        ShaderProperties set;
        set.animated = true;
        GUIUniform* u = set.addFloatSlider("v", -10000, 10000, 0);
        for (int k : c.keys) {
            set.keyFlags[size_t(k)] = 1;
            u->values[size_t(k)] = QMath::Vec4(float(k), 0, 0, 0);
        }
        set.keyFlags[0] = 1;
        set.interpolate();
        const std::string what = std::to_string(c.frames) + " frames, last key " + std::to_string(c.lastKey);
        EXPECT_EQ(set.uniforms[0].lastKey, c.lastKey) << what;
        EXPECT_EQ(at(set, c.frames - 1), float(c.lastShown)) << what;
        // The frame before the last shown key must still be on its way there, such as 7 at frame 7
        // before a key of 8 at frame 8. This is skipped when that frame is a key itself, and the
        // first condition also keeps the index from going below 0.
        if (c.lastShown > 1 && !set.keyFlags[size_t(c.lastShown - 1)])
            EXPECT_LT(at(set, c.lastShown - 1), float(c.lastShown)) << what << ": eased towards it";
    }
}

// A set filled for a timeline and refilled after the timeline changed length or
// looping holds the values a full interpolation at the new length writes: the new
// frames past the last shown key, a key the longer timeline shows, a shorter one.
TEST_F(KeyedSetTest, ARefillAfterTheTimelineChangedEqualsAFullInterpolation)
{
    // The old fill goes stale in different ways. For a float going from 20 to 30 frames with a key
    // at 25, frames 1 to 19 held frame 0 and must now ease towards 25. From 30 to 20 with keys at
    // 8 and 25, frames 9 to 19 must stop easing and hold the key at 8. With looping 1, the way
    // back to frame 0 gets longer.
    struct Case {
        int from, to;
        int looping;
        std::vector<int> keys; // besides frame 0
    };
    const Case cases[] = {
        {20, 30, 0, {8}},         {20, 2000, 0, {5, 19}}, {20, 30, 0, {25}}, {20, 30, 0, {}},
        {30, 20, 0, {8, 25}},     {20, 30, 1, {8}},       {20, 40, 2, {3}},  {2000, 2048, 0, {1999}},
    };
    for (const int type : {GUIUniform::Float, GUIUniform::Integral, GUIUniform::Enum})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "type " << type << ", " << c.from << " to " << c.to << " frames, looping "
                                            << c.looping);
            loopMode(c.looping);
            app().setNumAnimationFrames(c.from);
            // Both sets are built alike and filled at the old length. Only then does the length
            // change, so refill() starts from stale frames and interpolate() supplies the
            // reference.
            ShaderProperties refilled, full;
            for (ShaderProperties* set : {&refilled, &full}) {
                set->animated = true;
                GUIUniform* u = set->addFloatSlider("v", -10000, 10000, 0);
                u->type = type;
                for (int k : c.keys) {
                    set->keyFlags[size_t(k)] = 1;
                    u->values[size_t(k)] = QMath::Vec4(float(k) + 0.5f, 0, 0, 0);
                }
                set->keyFlags[0] = 1;
                set->interpolate();
            }
            app().setNumAnimationFrames(c.to);
            refilled.refill();
            full.interpolate();
            // Whole vectors are compared, so an integral's running sum in y counts as well. Stored
            // frames past the new end are not compared.
            for (int f = 0; f < c.to; ++f)
                ASSERT_EQ(refilled.uniforms[0].values[size_t(f)], full.uniforms[0].values[size_t(f)]) << "frame " << f;
        }
    // Looping and length belong to the app rather than to the sets, so they are put back here.
    loopMode(0);
    app().setNumAnimationFrames(kFrames);
}

TEST_F(KeyedSetTest, FractionalFramesEaseFromTheEarlierKey)
{
    const ShaderProperties set = keyed(GUIUniform::Float, {{0, 0.0f}, {10, 10.0f}}, TweenEaseIn);
    EXPECT_FLOAT_EQ(valueAt(set, 5.0f), 2.5f);
    // Frame 2.5 is a quarter of the way to the key at 10, so the result is 10 · 0.25² = 0.625.
    EXPECT_FLOAT_EQ(valueAt(set, 2.5f), 10.0f * 0.25f * 0.25f);
    // A negative frame or a NaN cannot serve as an index into the stored frames; both read frame
    // 0's value.
    EXPECT_FLOAT_EQ(valueAt(set, -3.0f), 0.0f);
    EXPECT_FLOAT_EQ(valueAt(set, std::nanf("")), 0.0f);
}

TEST_F(KeyedSetTest, IntegersHoldTheEarlierKeyUntilTheNext)
{
    // The keys carry tween 0, which is linear, but the kind wins: the value stays 0 through frame
    // 9 and at 4.5, and changes only on the key itself.
    const ShaderProperties set = keyed(GUIUniform::Int, {{0, 0.0f}, {10, 10.0f}});
    for (int f = 1; f < 10; ++f)
        EXPECT_EQ(at(set, f), 0.0f) << f;
    EXPECT_EQ(valueAt(set, 4.5f), 0.0f);
    EXPECT_EQ(at(set, 10), 10.0f);
}

TEST_F(KeyedSetTest, LoopToFirstEasesBackToFrameZeroAfterTheLastKey)
{
    app().setNumAnimationFrames(10);
    for (int mode : {0, 1, 2}) {
        loopMode(mode);
        // In mode 1, frame 0 acts as a further key at frame 10, one past the end. The way from 10
        // back to 0 takes 5 frames at 2 per frame: 8 at frame 6, 2 at frame 9, and 1 at 9.5,
        // between the last frame and the start. Modes 0 and 2 hold the last key.
        const ShaderProperties set = keyed(GUIUniform::Float, {{0, 0.0f}, {5, 10.0f}});
        EXPECT_FLOAT_EQ(at(set, 9), mode == 1 ? 2.0f : 10.0f) << mode;
        EXPECT_FLOAT_EQ(at(set, 6), mode == 1 ? 8.0f : 10.0f) << mode;
        EXPECT_FLOAT_EQ(valueAt(set, 9.5f), mode == 1 ? 1.0f : 10.0f) << mode;
    }
}

TEST_F(KeyedSetTest, AnglesWrapBackTheShortWay)
{
    app().setNumAnimationFrames(8);
    loopMode(1);
    // After the key at 4, the next target is frame 0 seen as frame 8. The short way from 350 to 10
    // is 20 degrees, so the start counts as -10 and each of the 4 frames adds 5: -5, 0, 5. Results
    // are not brought back into the range 0 to 360.
    const ShaderProperties set = keyed(GUIUniform::Angle, {{0, 10.0f}, {4, 350.0f}});
    EXPECT_FLOAT_EQ(at(set, 2), 180.0f) << "between keys the long way, linearly";
    EXPECT_FLOAT_EQ(at(set, 5), -5.0f);
    EXPECT_FLOAT_EQ(at(set, 6), 0.0f);
    EXPECT_FLOAT_EQ(at(set, 7), 5.0f);
}

TEST_F(KeyedSetTest, EnumsAlwaysReadFrameZero)
{
    // Frame 3 is keyed with 2, yet the fill replaces even that stored value with frame 0's 1.
    const ShaderProperties set = keyed(GUIUniform::Enum, {{0, 1.0f}, {3, 2.0f}});
    for (int f = 0; f < kFrames; ++f)
        EXPECT_EQ(at(set, f), 1.0f) << f;
}

TEST_F(KeyedSetTest, IntegralsSumTheirRate)
{
    // x is the rate and y the running sum. The sum starts at 0 on frame 0, so at a rate of 1 it
    // equals the frame number, and between frames it grows by the fraction.
    const ShaderProperties set = keyed(GUIUniform::Integral, {{0, 1.0f}});
    for (int f : {0, 1, 7, 19})
        EXPECT_FLOAT_EQ(set.uniforms[0].values[size_t(f)].y, float(f)) << f;
    EXPECT_FLOAT_EQ(set.uniforms[0].getValue(2.5f, &set).y, 2.5f);
}

TEST_F(KeyedSetTest, AnUnanimatedSetReadsFrameZeroHoweverItIsKeyed)
{
    ShaderProperties set = keyed(GUIUniform::Float, {{0, 0.0f}, {10, 10.0f}});
    // The flag is cleared after the fill, so stored frame 5 still holds 5. The 0 expected below
    // comes from getValue() checking the flag, not from the stored frames.
    set.animated = false;
    EXPECT_EQ(valueAt(set, 5.0f), 0.0f);
    EXPECT_EQ(valueAt(set, 12.25f), 0.0f);
}

TEST_F(KeyedSetTest, OnlyFramesWhoseValueChangesGetTheirNoteSet)
{
    ShaderProperties set = keyed(GUIUniform::Float, {{0, 0.0f}, {10, 10.0f}});
    for (int f = 0; f < kFrames; ++f)
        app().getKeyFrame(f).previewStatus.clear();
    // Nothing has changed since keyed() filled the set, so this second fill produces equal values
    // and must leave the cleared notes alone.
    set.interpolate();
    for (int f = 0; f < kFrames; ++f)
        EXPECT_EQ(app().getKeyFrame(f).previewStatus, "") << f;
    // Doubling the key at 10 changes the eased frames before it (frame 5 goes from 5 to 10) and
    // the held ones after it, but not frame 0.
    set.uniforms[0].values[10].x = 20.0f;
    set.interpolate();
    EXPECT_EQ(app().getKeyFrame(5).previewStatus, "Layer Data Changed");
    EXPECT_EQ(app().getKeyFrame(15).previewStatus, "Layer Data Changed");
    EXPECT_EQ(app().getKeyFrame(0).previewStatus, "");
}

TEST_F(KeyedSetTest, CopyingAFrameKeysItWithTheSourcesFrameZero)
{
    ShaderProperties set = keyed(GUIUniform::Float, {{0, 0.0f}});
    GUIUniform* choice = set.addFloatSlider("mode", 0, 3, 0);
    choice->type = GUIUniform::Enum;
    // The copy is taken once both uniforms exist, so the editor and the set have the same
    // uniforms.
    ShaderProperties editor = set;
    editor.uniforms[0].values[0].x = 6.0f;
    editor.uniforms[1].values[0].x = 2.0f;
    // The source is read at its frame 0 whatever the target frame is. Frame 6 becomes a key, and
    // the refill puts frame 3 halfway between 0 and 6.
    set.copyOneFrame(editor, 6);
    EXPECT_TRUE(set.hasKeyAtFrame(6));
    EXPECT_FLOAT_EQ(at(set, 6), 6.0f);
    EXPECT_FLOAT_EQ(at(set, 3), 3.0f);
    EXPECT_EQ(set.uniforms[1].values[0].x, 2.0f) << "an enum's copy goes to frame 0";
    EXPECT_EQ(app().getKeyFrame(6).previewStatus, "Shader Properties Changed");
}

TEST_F(KeyedSetTest, CopyingAKeyTakesItsTweenAndValues)
{
    const ShaderProperties source = keyed(GUIUniform::Float, {{0, 0.0f}, {4, 8.0f}}, TweenEaseOut);
    ShaderProperties target = keyed(GUIUniform::Float, {{0, 0.0f}});
    // The second argument is the frame in the source, the third the frame in the target.
    target.copyKeyframe(&source, 4, 10);
    EXPECT_TRUE(target.hasKeyAtFrame(10));
    EXPECT_EQ(target.tweens[10], TweenEaseOut);
    EXPECT_FLOAT_EQ(at(target, 10), 8.0f);

    ShaderProperties other = target;
    // Uniforms are matched by name, so a rename alone makes the two sets differ.
    other.uniforms[0].name = "w";
    ASSERT_FALSE(other.hasMatchingUniforms(&source));
    other.copyKeyframe(&source, 4, 12);
    EXPECT_FLOAT_EQ(at(other, 12), 8.0f) << "mismatched sets copy no values";
}

TEST_F(KeyedSetTest, UniformsMatchByNameAndCount)
{
    ShaderProperties a, b;
    EXPECT_TRUE(a.hasMatchingUniforms(&b));
    EXPECT_FALSE(a.hasMatchingUniforms(nullptr));
    a.addFloatSlider("x", 0, 1, 0);
    a.addFloatSlider("y", 0, 1, 0);
    b.addFloatSlider("y", 0, 1, 0);
    EXPECT_FALSE(a.hasMatchingUniforms(&b));
    // The uniforms are now the same in the opposite order, and order does not count.
    b.addFloatSlider("x", 0, 1, 0);
    EXPECT_TRUE(a.hasMatchingUniforms(&b));
}

TEST_F(KeyedSetTest, ResettingAFrameDropsItsKeyAndFrameZeroTakesTheDefaults)
{
    ShaderProperties set = keyed(GUIUniform::Float, {{0, 4.0f}, {10, 10.0f}}, TweenEaseIn);
    set.uniforms[0].defaultValue = QMath::Vec4(1, 1, 1, 1);
    // Once its key is gone, frame 10 is filled from the only key left, frame 0, and shows 4.
    set.resetAtFrame(10);
    EXPECT_FALSE(set.hasKeyAtFrame(10));
    EXPECT_EQ(at(set, 10), 4.0f);
    // Frame 0 stays a key, because the frames up to the next key have no other start. A reset
    // gives it the default value and tween 0 instead of removing it.
    set.resetAtFrame(0);
    EXPECT_TRUE(set.hasKeyAtFrame(0));
    EXPECT_EQ(at(set, 0), 1.0f);
    EXPECT_EQ(set.tweens[0], 0);
    set.uniforms[0].values[7].x = 99.0f;
    set.defaultolate();
    EXPECT_EQ(at(set, 7), 1.0f);
}

TEST_F(KeyedSetTest, MetadataComesFromTheTemplateAndAddsMissingUniforms)
{
    ShaderProperties stored = keyed(GUIUniform::Float, {{0, 5.0f}});
    ShaderProperties shader;
    GUIUniform* v = shader.addFloatSlider("v", 2, 9, 3);
    v->comment = "tip";
    GUIUniform* extra = shader.addFloatSlider("extra", 0, 1, 0.75f);
    extra->type = GUIUniform::Checkbox;
    shader.paddingMode = 2;
    shader.paddingValue = 4;
    shader.description = "about";
    // Uniforms are paired by name. v takes the template's range and comment but keeps its own 5;
    // extra has no partner and is added with its default of 0.75 filled into its frames.
    stored.copyMetaData(shader);
    ASSERT_EQ(stored.uniforms.size(), 2u);
    EXPECT_EQ(stored.uniforms[0].max, 9.0f);
    EXPECT_EQ(stored.uniforms[0].comment, "tip");
    EXPECT_EQ(stored.uniforms[0].values[0].x, 5.0f) << "values stay";
    EXPECT_EQ(stored.uniforms[1].type, GUIUniform::Checkbox);
    EXPECT_EQ(stored.uniforms[1].values[33].x, 0.75f);
    EXPECT_EQ(stored.paddingMode, 2);
    EXPECT_EQ(stored.getPaddingValue(0, 1, 0), 4);
    EXPECT_EQ(stored.description, "about");
}

TEST_F(KeyedSetTest, PaddingByMode)
{
    // With 2 as the second argument, mode 1 gives paddingValue × 2 = 6 and mode 2 gives the plain
    // 3. Modes 3 and 4 do the same with the named uniform, rounded to the nearest whole number:
    // 2.3 × 2 = 4.6 becomes 5, and 2.3 becomes 2. A disabled set or a uniform that is not found
    // gives 0.
    struct Case {
        int mode;
        bool enabled;
        bool withUniform;
        int expected;
    } cases[] = {
        {0, true, true, 0}, {1, true, false, 6},  {2, true, false, 3}, {3, true, true, 5},
        {4, true, true, 2}, {3, true, false, 0},  {1, false, false, 0},
    };
    for (const Case& c : cases) {
        ShaderProperties set;
        set.enabled = c.enabled;
        set.paddingMode = c.mode;
        set.paddingValue = 3.0f;
        if (c.withUniform) {
            set.addFloatSlider("Radius", 0, 10, 2.3f);
            set.paddingUniform = "Radius";
        } else {
            set.paddingUniform = c.mode >= 3 ? "Missing" : "";
        }
        EXPECT_EQ(set.getPaddingValue(0, 2.0f, 0), c.expected) << "mode " << c.mode;
    }
    ShaderProperties huge;
    huge.paddingMode = 2;
    // NaN has no whole-number equivalent, so the result has to fall back to 0.
    huge.paddingValue = std::nanf("");
    EXPECT_EQ(huge.getPaddingValue(0, 1, 0), 0);
}

TEST_F(KeyedSetTest, PresetTextListsEachUniformsComponents)
{
    ShaderProperties set;
    set.addFloatSlider("a", 0, 2, 1.5f);
    GUIUniform* c = set.addFloatSlider("c", 0, 1, 0);
    c->type = GUIUniform::Color3;
    c->fill(QMath::Vec4(1, 0.5f, 0.25f, 1));
    GUIUniform* k = set.addFloatSlider("k", 0, 1, 0);
    k->type = GUIUniform::Const_Int;
    set.addFloatSlider("n", 0, 200, 100.0f);
    // The kind decides how many components are listed: one for a float, three for Color3 (its
    // fourth value, 1, is left out) and none for Const_Int. Trailing zeros are dropped down to one
    // decimal, so 100 stays 100.0 and does not shrink to 1.
    EXPECT_EQ(set.getPresetText(0), "#define PRESET_name 1.5, 1.0, 0.5, 0.25, 100.0");
}

TEST_F(KeyedSetTest, SlicesMoveFramesOnAndBack)
{
    ShaderProperties set = keyed(GUIUniform::Float, {{0, 0.0f}, {4, 8.0f}});
    ShaderProperties::Slice key = set.getSlice(4);
    EXPECT_TRUE(key.key);
    EXPECT_EQ(key.values.at("v").x, 8.0f);

    key.values["v"].x = 30.0f;
    // Inserting at frame 0 moves the keys at 0 and 4 on to 1 and 5. A slice stores its values by
    // uniform name, so the changed 30 finds its way back to v.
    ASSERT_TRUE(set.insertSlice(key, 0));
    EXPECT_TRUE(set.hasKeyAtFrame(0));
    EXPECT_TRUE(set.hasKeyAtFrame(1)) << "the old frame 0 moved on";
    EXPECT_TRUE(set.hasKeyAtFrame(5));
    EXPECT_EQ(at(set, 0), 30.0f);
    EXPECT_EQ(at(set, 5), 8.0f);

    // Removal returns the slice taken out and moves later frames back by one, so the key at 5 is
    // at 4 again.
    const ShaderProperties::Slice removed = set.removeSlice(0);
    EXPECT_EQ(removed.values.at("v").x, 30.0f);
    EXPECT_TRUE(set.hasKeyAtFrame(0));
    EXPECT_TRUE(set.hasKeyAtFrame(4));
    EXPECT_EQ(at(set, 4), 8.0f);

    ShaderProperties::Slice last = set.getSlice(0);
    last.values["v"].x = -1.0f;
    // Frame 2047 is the last position a slice can take.
    ASSERT_TRUE(set.insertSlice(last, 2047));
    EXPECT_EQ(set.uniforms[0].values[2047].x, -1.0f);
}

TEST_F(KeyedSetTest, SlicesThatDoNotFitAreRefusedBeforeAnyChange)
{
    const ShaderProperties set = keyed(GUIUniform::Float, {{0, 0.0f}, {4, 8.0f}});
    // A slice carries the name of its set, and insertSlice() refuses one whose name differs.
    ShaderProperties::Slice otherShader = set.getSlice(4);
    otherShader.name = "Other";
    ShaderProperties::Slice missing = set.getSlice(4);
    missing.values.clear();
    const ShaderProperties::Slice good = set.getSlice(4);
    struct Case {
        const ShaderProperties::Slice* slice;
        int frame;
    } cases[] = {{&otherShader, 1}, {&missing, 1}, {&good, -1}, {&good, 2048}};
    // Each case works on a fresh copy, so the original serves as the reference for flags and
    // values. Frames -1 and 2048 lie just outside the valid range 0 to 2047.
    for (const Case& c : cases) {
        ShaderProperties copy = set;
        EXPECT_FALSE(copy.insertSlice(*c.slice, c.frame)) << c.frame;
        EXPECT_EQ(copy.keyFlags, set.keyFlags);
        EXPECT_EQ(copy.uniforms[0].values, set.uniforms[0].values);
    }
}

TEST_F(KeyedSetTest, AFloatSliderIsMadeOnceByName)
{
    ShaderProperties set;
    GUIUniform* first = set.addFloatSlider("Level", 0, 4, 2);
    EXPECT_EQ(first->label, "Level");
    EXPECT_EQ(first->defaultValue, QMath::Vec4(2, 2, 2, 2));
    EXPECT_EQ(first->values[2047], QMath::Vec4(2, 2, 2, 2));
    // A second call with a known name returns the existing uniform, so callers can ask for a
    // slider repeatedly without creating duplicates.
    EXPECT_EQ(set.addFloatSlider("Level", 9, 9, 9), first);
    EXPECT_EQ(set.uniforms.size(), 1u);
}

TEST(TweenNames, EveryTypeHasItsName)
{
    EXPECT_EQ(ShaderProperties::nameForTweenType(0), "Linear");
    EXPECT_EQ(ShaderProperties::nameForTweenType(5), "Step (Immediate)");
    // Type 7 is within the valid range but has an empty name; the error text starts at 8 and also
    // covers negative numbers.
    EXPECT_EQ(ShaderProperties::nameForTweenType(7), "");
    EXPECT_EQ(ShaderProperties::nameForTweenType(8), "<Tween type error!>");
    EXPECT_EQ(ShaderProperties::nameForTweenType(-1), "<Tween type error!>");
}

} // namespace
