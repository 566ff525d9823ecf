// The layer record: its bytes, the older versions it still reads, and damaged or
// lying records refused without a change to the layer.
#include "document/DocumentFixture.h"
#include "document/LayerFixture.h"
#include "foundation/Loggin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks a layer's binary record from both sides. Written bytes are compared with records put
// together by hand, or read back into a fresh layer and written again. Hand-made records of
// versions 1 to 16 check which fields each version brings and what fills the gaps. Cut-off and
// contradictory records must be refused as a whole, so the reader may change the layer only once
// everything has been parsed.
class LayerRecordTest : public LayerFixture {
protected:
    static std::vector<unsigned char> bytesOf(Layer& layer)
    {
        // The bytes are copied into a vector, so they outlive the returned block and can be
        // compared by value.
        BinaryData data = layer.toData();
        return std::vector<unsigned char>(data.data, data.data + data.size);
    }
    static bool read(Layer& layer, const std::vector<unsigned char>& bytes, size_t size)
    {
        // The size is passed apart from the vector, so a shortened record can be offered without
        // copying it.
        return layer.fromData(reinterpret_cast<const char*>(bytes.data()), unsigned(size));
    }
    static bool read(Layer& layer, const std::vector<unsigned char>& bytes) { return read(layer, bytes, bytes.size()); }
    static Bytes& buffer(Bytes& b, const BinaryData& block)
    {
        // Nested records are stored as a 32-bit length followed by that many bytes.
        return b.u32(uint32_t(block.size)).raw(block.data, size_t(block.size));
    }
    static Bytes dynamicRecord(float opacity, bool opacityKey, int tween)
    {
        Bytes b;
        // A version 3 record has 55 bytes: 1 for the version, 5 each for opacity and glow with
        // their key flags, 21 for the five transform values and their flag, 3 tweens, and 20 for
        // the grid's colour and width. It has no flag for a grid key.
        b.u8(3).f32(opacity).u8(opacityKey).f32(1).u8(0).f32(0).f32(0).f32(0).f32(1).f32(1).u8(0);
        b.u8(tween).u8(0).u8(0).f32(0.5f).f32(0.5f).f32(0.5f).f32(1).f32(0.1f);
        return b;
    }

    // The defaults describe a valid group, so a test changes one field and knows what it is
    // testing. Keyed frames, blend sets, post effects and built-in sets are given as bare counts,
    // which lets a record claim more than it contains.
    struct OldRecord {
        int version = Layer::kRecordVersion;
        int keyed = 0;
        Bytes keyedEntries;
        int loops = 1;
        int blendSets = 0;
        int postEffects = 0;
        int type = Layer::LayerGroup;
        int number = 2;
        int parent = -1;
        std::vector<int> children{3};
        int builtInSets = 0;
    };
    // A hand-made record: each field present from its version on.
    static Bytes oldLayer(const OldRecord& r)
    {
        Bytes b;
        b.u8(r.version).str("Old").u8(0).u8(1).u8(1).i16(r.number).i16(r.keyed).append(r.keyedEntries);
        // The static fields begin here. From version 14 on they fill a block of fixed size, and
        // the padding below is measured from this point.
        const size_t blockStart = b.v.size();
        if (r.version >= 2)
            b.f32(3).f32(4);
        if (r.version >= 3)
            b.str("Screen");
        if (r.version >= 4)
            b.u8(1).u8(1).u8(1);
        if (r.version >= 5)
            b.u8(2);
        if (r.version >= 10)
            b.u8(1);
        if (r.version >= 11)
            b.i16(5);
        if (r.version >= 12)
            b.u8(1);
        if (r.version >= 13)
            b.f32(1.5f).f32(2.5f).f32(8).u8(1).u8(1);
        if (r.version >= 14)
            b.u8(1);
        if (r.version >= 15) {
            // Each loop takes 15 bytes: three 16-bit numbers, two single bytes and seven reserved
            // ones.
            b.u8(r.loops);
            for (int i = 0; i < r.loops; ++i)
                b.i16(2).i16(6).i16(77).u8(1).u8(1).u8(1).u8(2).u8(3).u8(4).u8(5).u8(6).u8(7);
        }
        // No padding is added when the fields are already longer than the block. With 200 loops
        // the counts that follow then lie beyond the place where the reader expects them.
        if (r.version >= 14 && b.v.size() < blockStart + Layer::kStaticBlockBytes)
            b.zeros(blockStart + Layer::kStaticBlockBytes - b.v.size());
        if (r.version >= 6)
            b.i16(r.blendSets).i16(r.postEffects);
        if (r.version >= 7) {
            b.u8(r.type).i16(r.parent).i16(int(r.children.size()));
            for (int child : r.children)
                b.i16(child);
        }
        if (r.version >= 8)
            b.u8(0);
        if (r.version >= 9)
            b.u8(r.builtInSets);
        return b;
    }

    // A layer with something in every field of the record.
    static Layer* richLayer()
    {
        // Gives the layer a real parent number, so that field differs from the -1 of a layer at
        // the top.
        Layer* group = add(Layer::LayerGroup, -1, "Group");
        Layer* layer = add(Layer::LayerPlain, group->mNumber, "Rich");
        addMask(layer);
        Layer::StaticProps& s = layer->mStatic;
        s.locked = true;
        s.onionSkin = true;
        s.pivot = QMath::Vec3(1.5f, -2.5f, 0);
        s.setBlendMode("Screen");
        s.reservedFlag = s.hideGridOnEmpty = s.halftone = s.passGlow = true;
        s.tilingMode = 2;
        s.clipped = true;
        s.pixelLayer = 1;
        s.imageShiftX = 0.25f;
        s.imageShiftY = -0.75f;
        s.pixelsPerCell = 12;
        s.imageSizeMode = 1;
        s.imageFilter = 1;
        Layer::CelLoop loop;
        loop.start = 2;
        loop.end = 9;
        loop.spare = -3;
        loop.active = 1;
        loop.mode = 1;
        loop.reserved = {1, 2, 3, 4, 5, 6, 7};
        s.addLoop(loop);
        // The blend mode was changed directly in the static fields, so its set has to be created
        // here for the record to hold one besides "Normal".
        layer->getPropertiesForBlendShader("Screen");
        ShaderProperties blur;
        blur.name = "Blur";
        blur.addFloatSlider("Radius", 0, 10, 3);
        layer->addPostShader(blur);
        // With the set animated and a key at frame 12, values between the keys can be compared
        // after reading.
        layer->mBuiltIn[Layer::OpacityRow].animated = true;
        Layer::DynamicProps d;
        d.opacityKey = true;
        d.opacity = 0.25f;
        layer->setTimeData(d, 12, false, false);
        return layer;
    }
};

TEST_F(LayerRecordTest, ANewPlainLayersBytes)
{
    Layer* layer = add(Layer::LayerPlain, -1, "Base");
    Bytes expected;
    expected.u8(15).str("Base").u8(1).u8(0).u8(0).i16(0).i16(0);
    expected.f32(0).f32(0).str("Normal").u8(0).u8(0).u8(0).u8(0).u8(0).i16(-1).u8(0);
    // The fields use 39 of the block's 2048 bytes: 8 for the pivot, 7 for "Normal" with its
    // closing zero, 5 flag and mode bytes, 2 for the mask number, 1 for pixelLayer, 14 for the
    // image fields, and 1 each for passGlow and the loop count.
    expected.f32(0).f32(0).f32(0).u8(0).u8(0).u8(0).u8(0).zeros(2048 - 39);
    expected.i16(1);
    buffer(expected, layer->mBlendSets[0]->toData());
    // After the blend sets come no post effects, type 0, no parent, no children, a collapsed state
    // and then the four built-in sets.
    expected.i16(0).u8(0).i16(-1).i16(0).u8(0).u8(4);
    for (ShaderProperties& set : layer->mBuiltIn)
        buffer(expected, set.toData());
    EXPECT_EQ(bytesOf(*layer), expected.v);
}

TEST_F(LayerRecordTest, KeyedFlatFramesAreListedWithTheirRecords)
{
    Layer* layer = add(Layer::LayerPlain, -1, "K");
    Layer::DynamicProps d;
    d.opacityKey = true;
    d.opacity = 0.5f;
    d.opacityTween = 2;
    layer->setTimeData(d, 12, false, false);
    // A frame with nothing but a grid key is still listed, which makes the keyed count 2. Its
    // record cannot hold that key, so the frame comes back unkeyed.
    Layer::DynamicProps gridOnly;
    gridOnly.gridKey = true;
    layer->setTimeData(gridOnly, 30, false, false);
    const std::vector<unsigned char> bytes = bytesOf(*layer);
    Bytes expected;
    expected.u8(15).str("K").u8(1).u8(0).u8(0).i16(0).i16(2).u32(12).u32(55).append(dynamicRecord(0.5f, true, 2));
    // Only the start of the record is compared, up to the first keyed frame. std::equal takes its
    // length from the expected side, so the written record must be at least that long.
    ASSERT_GT(bytes.size(), expected.v.size());
    EXPECT_TRUE(std::equal(expected.v.begin(), expected.v.end(), bytes.begin()));

    Layer back(Layer::LayerPlain);
    ASSERT_TRUE(read(back, bytes));
    EXPECT_TRUE(back.mDynamic[12].opacityKey);
    EXPECT_EQ(back.mDynamic[12].opacityTween, 2);
    EXPECT_FALSE(back.mDynamic[30].isKey()) << "the grid key is not part of the flat record";
}

TEST_F(LayerRecordTest, EveryFieldSurvivesTheRecord)
{
    Layer* layer = richLayer();
    const std::vector<unsigned char> bytes = bytesOf(*layer);
    Layer back(Layer::LayerPlain);
    ASSERT_TRUE(read(back, bytes));
    EXPECT_EQ(back.mStatic, layer->mStatic);
    // Comparing static properties leaves out the blend mode, the reserved flag and a loop's spare
    // number, so these are checked one by one.
    EXPECT_EQ(back.mStatic.blendMode, "Screen");
    EXPECT_TRUE(back.mStatic.reservedFlag);
    ASSERT_EQ(back.mStatic.loops.size(), 1u);
    EXPECT_EQ(back.mStatic.loops[0].spare, -3);
    EXPECT_EQ(back.mStatic.loops[0].reserved, layer->mStatic.loops[0].reserved);
    EXPECT_EQ(back.mNumber, layer->mNumber);
    EXPECT_EQ(back.mParent, layer->mParent);
    EXPECT_EQ(back.mType, Layer::LayerPlain);
    EXPECT_EQ(back.mStatic.maskLayer, layer->mStatic.maskLayer);
    ASSERT_EQ(back.getPropertyCount(), 6);
    EXPECT_EQ(back.getProperty(5)->name, "Blur");
    EXPECT_EQ(back.getProperty(5)->kind, ShaderProperties::PostEffect);
    EXPECT_EQ(back.getProperty(5)->layer, &back);
    EXPECT_EQ(back.getProperty(Layer::BlendRow)->name, "Screen");
    EXPECT_TRUE(back.getProperty(Layer::OpacityRow)->hasKeyAtFrame(12));
    EXPECT_FLOAT_EQ(back.dynamicDataf(6.0f).opacity, layer->dynamicDataf(6.0f).opacity);
    // Writing the layer again must give the same bytes, which also covers fields that no check
    // above names.
    EXPECT_EQ(bytesOf(back), bytes);

    Layer group(Layer::LayerPlain);
    // The group was added first and so has number 0. It is read into a plain layer to show that
    // the type comes from the record.
    ASSERT_TRUE(read(group, bytesOf(*app().getLayer(0))));
    EXPECT_EQ(group.mType, Layer::LayerGroup);
    EXPECT_EQ(group.mChildren, std::vector<int>{1});
    EXPECT_TRUE(group.expanded);
}

// A name ends at a zero byte in the record; the fields after it stay where the reader
// looks for them.
TEST_F(LayerRecordTest, ANameWithAZeroByteKeepsTheFieldsAfterIt)
{
    Layer* layer = richLayer();
    // The length of 5 keeps the zero byte inside the string; without it the literal would end
    // after "Ri".
    layer->mStatic.name = std::string("Ri\0ch", 5);
    Layer back(Layer::LayerPlain);
    ASSERT_TRUE(read(back, bytesOf(*layer)));
    EXPECT_EQ(back.mStatic.name, "Ri");
    // The name is the one intended difference. With it made equal, the comparison covers the
    // fields that follow it in the record.
    back.mStatic.name = layer->mStatic.name;
    EXPECT_EQ(back.mStatic, layer->mStatic);
    EXPECT_EQ(back.getPropertyCount(), layer->getPropertyCount());
}

TEST_F(LayerRecordTest, OlderVersionsReadTheFieldsTheyHave)
{
    // The current version is 15. Version 16 is accepted as well and read with the version 15
    // layout.
    for (int version : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}) {
        OldRecord r;
        r.version = version;
        Layer layer(Layer::LayerPlain);
        ASSERT_TRUE(read(layer, oldLayer(r).v)) << version;
        const Layer::StaticProps& s = layer.mStatic;
        EXPECT_EQ(s.name, "Old");
        EXPECT_FALSE(s.visible);
        EXPECT_EQ(layer.mNumber, 2);
        EXPECT_EQ(s.pivot.x, version >= 2 ? 3.0f : 0.0f) << version;
        EXPECT_EQ(s.blendMode, version >= 3 ? "Screen" : "Normal") << version;
        EXPECT_EQ(s.halftone, version >= 4) << version;
        EXPECT_EQ(s.tilingMode, version >= 5 ? 2 : 0) << version;
        EXPECT_EQ(layer.mType, version >= 7 ? Layer::LayerGroup : Layer::LayerPlain) << version;
        EXPECT_EQ(layer.mChildren.size(), version >= 7 ? 1u : 0u) << version;
        // Version 7 brought groups but no expanded field, so its group opens by default. Later
        // records store 0, and earlier ones give a plain layer.
        EXPECT_EQ(layer.expanded, version == 7) << version;
        EXPECT_EQ(s.clipped, version >= 10) << version;
        EXPECT_EQ(s.maskLayer, version >= 11 ? 5 : -1) << version;
        EXPECT_EQ(s.pixelLayer, version >= 12 ? 1 : 0) << version;
        EXPECT_EQ(s.pixelsPerCell, version >= 13 ? 8.0f : 0.0f) << version;
        EXPECT_EQ(s.passGlow, version >= 14) << version;
        EXPECT_EQ(s.loops.size(), version >= 15 ? 1u : 0u) << version;
        // These records contain no blend sets at all, so the reader has to supply one for the
        // layer's blend mode.
        EXPECT_NE(layer.getProperty(Layer::BlendRow), nullptr) << version;
    }
}

TEST_F(LayerRecordTest, KeysOfRecordsFromBeforeTheKeyedSetsAreKept)
{
    OldRecord r;
    // Version 8 has no built-in sets, so the flat frame records are the only source of the keys.
    // The reader has to carry them over into the keyed sets, tween included.
    r.version = 8;
    r.keyed = 2;
    r.keyedEntries.u32(6).u32(55).append(dynamicRecord(0.3f, true, 1));
    // This frame is past the last one, 2047. Its entry must still be read in full, or the fields
    // after it would be read from the wrong place.
    r.keyedEntries.u32(3000).u32(55).append(dynamicRecord(0.9f, true, 0));
    Layer layer(Layer::LayerPlain);
    ASSERT_TRUE(read(layer, oldLayer(r).v));
    const ShaderProperties& opacity = *layer.getProperty(Layer::OpacityRow);
    EXPECT_TRUE(opacity.hasKeyAtFrame(6));
    EXPECT_EQ(opacity.tweens[6], 1);
    // Without this flag, dynamicDataf would answer with frame 0 and the carried-over key would
    // have no effect.
    EXPECT_TRUE(opacity.animated);
    EXPECT_FLOAT_EQ(layer.dynamicDataf(6.0f).opacity, 0.3f);
    EXPECT_EQ(layer.mDynamic[6].opacity, 0.3f);
    EXPECT_EQ(layer.mDynamic[2047].opacity, 1.0f) << "frame 3000 was read and dropped";
}

TEST_F(LayerRecordTest, MoreSubLoopsThanACountByteTakenAsSignedSurvive)
{
    Layer* layer = add(Layer::LayerPlain);
    layer->mStatic.blendMode = "N";
    layer->getPropertiesForBlendShader("N");
    // The loops are assigned directly, without going through addLoop and its cap. As a signed byte
    // 130 would read as -126. The loops take 130 * 15 = 1950 bytes, and the other 34 bytes still
    // fit with them in 2048.
    layer->mStatic.loops.assign(130, Layer::CelLoop());
    ASSERT_TRUE(layer->mStatic.fitsStaticBlock());
    Layer back(Layer::LayerPlain);
    ASSERT_TRUE(read(back, bytesOf(*layer)));
    EXPECT_EQ(back.mStatic.loops.size(), 130u);
}

TEST_F(LayerRecordTest, TheWriterRefusesStaticFieldsThatOutgrowTheirBlock)
{
    Layer* layer = add(Layer::LayerPlain);
    layer->mStatic.blendMode = std::string(200, 'x');
    // Either value alone would fit. Together they need 201 bytes for the name, 127 * 15 = 1905 for
    // the loops and 32 for the rest, which is 2138 and more than 2048.
    layer->mStatic.loops.assign(127, Layer::CelLoop());
    EXPECT_FALSE(layer->toData().valid);
    EXPECT_NE(Loggin::instance().fullLog().find("Layer props outgrew the reserve at"), std::string::npos);
}

TEST_F(LayerRecordTest, EveryShortenedRecordIsRefusedAndChangesNothing)
{
    const std::vector<unsigned char> bytes = bytesOf(*richLayer());
    Layer layer(Layer::LayerPlain);
    layer.mStatic.name = "Untouched";
    const std::vector<unsigned char> before = bytesOf(layer);
    // Tries each length from empty to one byte short, so each field is cut off at some point and
    // the end of the record is checked as well.
    for (size_t n = 0; n < bytes.size(); ++n) {
        ASSERT_FALSE(read(layer, bytes, n)) << n;
        ASSERT_EQ(layer.mStatic.name, "Untouched") << n;
    }
    // The name is checked in each round; this comparison then finds a change that any of the
    // refused records made to another field.
    EXPECT_EQ(bytesOf(layer), before);
}

TEST_F(LayerRecordTest, LyingRecordsAreRefused)
{
    auto with = [](auto change) {
        OldRecord r;
        change(r);
        return oldLayer(r);
    };
    Bytes cutBlock = oldLayer(OldRecord());
    // The 12 bytes before the static block are intact, but the block needs 2048 bytes and the
    // record ends long before that.
    cutBlock.v.resize(500);
    Bytes lyingBuffer;
    // The frame entry claims 0xFFFFFF00 bytes while the record ends right after the length. Taken
    // as signed, the length is -256 and would pass a plain "not larger than the rest" test.
    lyingBuffer.u8(15).str("L").u8(1).u8(0).u8(0).i16(0).i16(1).u32(4).u32(0xFFFFFF00u);
    // Each case breaks one rule. For example, 200 loops need 3000 bytes in a 2048-byte block, and
    // 50 post effects are not too many but have no data behind them, whereas 300 are refused for
    // their number alone.
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"negative keyed count", with([](OldRecord& r) { r.keyed = -1; })},
        {"more keyed frames than bytes", with([](OldRecord& r) { r.keyed = 30000; })},
        {"keyed frame buffer past the end", lyingBuffer},
        {"number out of range", with([](OldRecord& r) { r.number = 2000; })},
        {"static block past the end", cutBlock},
        {"sub-loops outgrow the block", with([](OldRecord& r) { r.loops = 200; })},
        {"negative blend set count", with([](OldRecord& r) { r.blendSets = -2; })},
        {"more post effects than allowed", with([](OldRecord& r) { r.postEffects = 300; })},
        {"more post effects than bytes", with([](OldRecord& r) { r.postEffects = 50; })},
        {"bad type", with([](OldRecord& r) { r.type = 7; })},
        {"root type for a numbered layer", with([](OldRecord& r) { r.type = Layer::LayerRoot; })},
        {"parent out of range", with([](OldRecord& r) { r.parent = 5000; })},
        {"child out of range", with([](OldRecord& r) { r.children = {-5}; })},
        {"child listed twice", with([](OldRecord& r) { r.children = {3, 3}; })},
        {"own number as child", with([](OldRecord& r) { r.children = {2}; })},
        {"more children than layers", with([](OldRecord& r) { r.children.assign(1100, 1); })},
        {"more built-in sets than bytes", with([](OldRecord& r) { r.builtInSets = 4; })},
    };
    for (const Case& c : cases) {
        Layer layer(Layer::LayerPlain);
        layer.mStatic.name = "Untouched";
        EXPECT_FALSE(read(layer, c.bytes.v)) << c.what;
        EXPECT_EQ(layer.mStatic.name, "Untouched") << c.what;
        // In the duplicate case the first child is valid, so a reader that filled the layer's own
        // list as it went along would leave it behind here.
        EXPECT_TRUE(layer.mChildren.empty()) << c.what;
    }
}

TEST_F(LayerRecordTest, TheFlatFrameRecordAndItsOlderVersions)
{
    Layer::DynamicProps d;
    d.opacity = 0.5f;
    d.opacityKey = true;
    d.opacityTween = 2;
    const BinaryData data = d.toData();
    EXPECT_EQ(std::vector<unsigned char>(data.data, data.data + data.size), dynamicRecord(0.5f, true, 2).v);

    Bytes v1;
    // Version 1 ends after the transform key flag, at 32 bytes. Version 2 adds three tween bytes,
    // and the grid fields come only with version 3.
    v1.u8(1).f32(0.25f).u8(1).f32(2).u8(1).f32(5).f32(6).f32(45).f32(2).f32(3).u8(1);
    Bytes v2 = v1;
    v2.v[0] = 2;
    // Tweens are signed bytes: the -1 for glow must come back as -1 and not as 255.
    v2.u8(4).u8(-1).u8(6);
    struct Case {
        const Bytes* record;
        int opacityTween;
        int glowTween;
    } cases[] = {{&v1, 0, 0}, {&v2, 4, -1}};
    for (const Case& c : cases) {
        Layer::DynamicProps read;
        ASSERT_TRUE(read.fromData(reinterpret_cast<const char*>(c.record->v.data()), unsigned(c.record->v.size())));
        EXPECT_EQ(read.opacity, 0.25f);
        EXPECT_TRUE(read.glowKey);
        EXPECT_EQ(read.angle, 45.0f);
        EXPECT_TRUE(read.transformKey);
        EXPECT_EQ(read.opacityTween, c.opacityTween);
        EXPECT_EQ(read.glowTween, c.glowTween);
        EXPECT_EQ(read.gridWidth, 0.1f) << "older records keep the grid defaults";
    }
    Layer::DynamicProps kept;
    // One missing byte is enough for a refusal, both for version 2 and for the current one. The
    // record that was being filled keeps its defaults.
    EXPECT_FALSE(kept.fromData(reinterpret_cast<const char*>(v2.v.data()), unsigned(v2.v.size() - 1)));
    EXPECT_FALSE(kept.fromData(reinterpret_cast<const char*>(data.data), unsigned(data.size - 1)));
    EXPECT_EQ(kept, Layer::DynamicProps());
}

} // namespace
