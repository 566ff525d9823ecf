// The shader-properties record: its bytes, its older versions, and damaged or
// lying records refused without a change to the set.
#include "document/DocumentFixture.h"
#include "document/LayerFixture.h"
#include "foundation/Loggin.h"
#include "layers/ShaderProperties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A record is a version byte, a terminated name, the fields its version has, then a 16-bit uniform
// count with two strings and two bytes for each uniform, and a 16-bit key count. A key entry is a
// 16-bit frame, a tween byte and four floats per uniform, so it takes 3 + 16 × uniforms bytes.
class SetRecordTest : public LayerFixture {
protected:
    static bool read(ShaderProperties& set, const std::vector<unsigned char>& bytes)
    {
        return set.fromData(reinterpret_cast<const char*>(bytes.data()), unsigned(bytes.size()));
    }
    // Takes a non-const set because writing can change it: toData keys frame 0 when it has no key.
    // The vector returned is a copy of the written bytes.
    static std::vector<unsigned char> bytesOf(ShaderProperties& set)
    {
        BinaryData data = set.toData();
        return std::vector<unsigned char>(data.data, data.data + data.size);
    }
    // A set with a float and a colour uniform, keyed at 0, 7 and 2047.
    static ShaderProperties sample()
    {
        ShaderProperties set;
        set.name = "Glow Blur";
        set.kind = ShaderProperties::PostEffect;
        set.index = 3;
        set.enabled = false;
        set.animated = true;
        set.addFloatSlider("Radius", 0, 10, 1)->flag = true;
        GUIUniform* tint = set.addFloatSlider("Tint", 0, 1, 0);
        tint->type = GUIUniform::Color4;
        tint->label = "Tint Colour";
        for (int f : {7, 2047}) {
            set.keyFlags[size_t(f)] = 1;
            set.tweens[size_t(f)] = int8_t(f == 7 ? 3 : 6);
            // The x value equals the frame number, so a held value names its key: 7 comes from
            // frame 7, 2047 from the key at the end.
            set.uniforms[0].values[size_t(f)] = QMath::Vec4(float(f), 0, 0, 0);
            set.uniforms[1].values[size_t(f)] = QMath::Vec4(0.25f, 0.5f, 0.75f, 1.0f);
        }
        set.interpolate();
        return set;
    }
    // The record of a set without uniforms, of a version, with these key entries (frame, tween).
    static Bytes oldRecord(int version, std::vector<std::pair<int, int>> keys, int keyCount = -1)
    {
        // The version decides which fields are present, and so where the counts start. A keyCount
        // of -1 writes the true number of entries; 0 or more is written as given, which lets a
        // test promise entries that do not follow.
        Bytes b;
        b.u8(version).str("Old");
        // Of these two bytes, the second is the one that comes back as kind 1.
        if (version >= 2)
            b.u8(0).u8(1);
        if (version >= 3)
            b.u8(4);
        if (version >= 4)
            b.u8(1);
        if (version >= 5)
            b.u8(0);
        b.i16(0).i16(keyCount >= 0 ? keyCount : int(keys.size()));
        for (auto [frame, tween] : keys)
            b.i16(frame).u8(tween);
        return b;
    }
};

TEST_F(SetRecordTest, AnEmptySetsBytes)
{
    ShaderProperties set;
    Bytes expected;
    // Index -1 is stored as the byte 0xFF. The key count is 1 although nothing was keyed here:
    // frame 0 with tween 0 is written all the same.
    expected.u8(5).str("I need a name, dawwwwwg").u8(0).u8(0).u8(0xFF).u8(1).u8(0).i16(0).i16(1).i16(0).u8(0);
    EXPECT_EQ(bytesOf(set), expected.v);
}

TEST_F(SetRecordTest, KeysTweensValuesAndFlagsSurviveTheRecord)
{
    ShaderProperties written = sample();
    ShaderProperties back;
    ASSERT_TRUE(read(back, bytesOf(written)));
    EXPECT_EQ(back.name, "Glow Blur");
    EXPECT_EQ(back.kind, ShaderProperties::PostEffect);
    EXPECT_EQ(back.index, 3);
    EXPECT_FALSE(back.enabled);
    EXPECT_TRUE(back.animated);
    ASSERT_EQ(back.uniforms.size(), 2u);
    EXPECT_EQ(back.uniforms[1].label, "Tint Colour");
    EXPECT_EQ(back.uniforms[1].name, "Tint");
    EXPECT_EQ(back.uniforms[1].type, GUIUniform::Color4);
    EXPECT_TRUE(back.uniforms[0].flag);
    EXPECT_FALSE(back.uniforms[1].flag);
    EXPECT_EQ(back.keyFlags, written.keyFlags);
    for (int f : {0, 7, 2047}) {
        EXPECT_EQ(back.tweens[size_t(f)], written.tweens[size_t(f)]) << f;
        EXPECT_EQ(back.uniforms[1].values[size_t(f)], written.uniforms[1].values[size_t(f)]) << f;
    }
    // Frame 5 has no entry in the record, so loading has to ease it again, from 1 at frame 0 to 7
    // at frame 7, which gives about 5.29.
    EXPECT_EQ(back.uniforms[0].values[5], written.uniforms[0].values[5]) << "rebuilt between keys";
    EXPECT_EQ(back.uniforms[0].values[12].x, 7.0f) << "the last key on the timeline holds";
}

TEST_F(SetRecordTest, TheKeyCountMatchesTheEntriesWhateverTheFlagsHold)
{
    ShaderProperties set = sample();
    set.keyFlags[0] = 0;  // writing keys frame 0 again
    set.keyFlags[9] = 2;  // a key flag is any non-zero byte
    // Four frames are written: 0, 7, 9 and 2047. Adding up the flags would give 1 + 1 + 2 + 1 = 5
    // and promise an entry that does not exist, so the count has to be of non-zero flags.
    const std::vector<unsigned char> bytes = bytesOf(set);
    EXPECT_EQ(set.keyFlags[0], 1);
    ShaderProperties back;
    ASSERT_TRUE(read(back, bytes));
    for (int f : {0, 7, 9, 2047})
        EXPECT_TRUE(back.hasKeyAtFrame(f)) << f;
    std::vector<unsigned char> cut = bytes;
    cut.resize(bytes.size() - 1);
    EXPECT_FALSE(read(back, cut)) << "the last entry is needed";
}

TEST_F(SetRecordTest, OlderVersionsKeepTheFieldsTheyLack)
{
    // Each set starts with kind 2, index 5, disabled and animated, and the record holds something
    // else for each field it has. Version 3, for example, brings kind 1 and index 4 but leaves
    // enabled false and animated true.
    struct Case {
        int version;
        int kind;
        int index;
        bool enabled;
        bool animated;
    } cases[] = {{0, 2, 5, false, true}, {1, 2, 5, false, true}, {2, 1, 5, false, true},
                 {3, 1, 4, false, true}, {4, 1, 4, true, true},   {5, 1, 4, true, false}};
    for (const Case& c : cases) {
        ShaderProperties set;
        set.kind = 2;
        set.index = 5;
        set.enabled = false;
        set.animated = true;
        ASSERT_TRUE(read(set, oldRecord(c.version, {{0, 0}}).v)) << c.version;
        EXPECT_EQ(set.name, "Old");
        EXPECT_EQ(set.kind, c.kind) << c.version;
        EXPECT_EQ(set.index, c.index) << c.version;
        EXPECT_EQ(set.enabled, c.enabled) << c.version;
        EXPECT_EQ(set.animated, c.animated) << c.version;
    }
    ShaderProperties fresh;
    ASSERT_TRUE(read(fresh, oldRecord(1, {{0, 0}}).v));
    EXPECT_EQ(fresh.kind, 0);
    EXPECT_EQ(fresh.index, -1);
    EXPECT_TRUE(fresh.enabled);
    EXPECT_FALSE(fresh.animated);
}

TEST_F(SetRecordTest, ARecordWithoutKeysKeysFrameZero)
{
    ShaderProperties set;
    Bytes b;
    b.u8(5).str("Bare").u8(0).u8(0).u8(0).u8(1).u8(1).i16(1).str("a").str("a").u8(1).u8(0).i16(0);
    ASSERT_TRUE(read(set, b.v));
    EXPECT_TRUE(set.hasKeyAtFrame(0));
    EXPECT_FALSE(set.hasKeyAtFrame(1));
    EXPECT_EQ(set.uniforms[0].values[0], QMath::Vec4(0, 0, 0, 0));
    // The log is reached through one shared instance, so the set's name in the text ties the
    // message to this record.
    EXPECT_NE(Loggin::instance().fullLog().find("Shader property Bare loading with no keys"), std::string::npos);
}

TEST_F(SetRecordTest, EntriesForFramesPastTheTimelineAreReadAndDropped)
{
    ShaderProperties set;
    Bytes b;
    b.u8(5).str("S").u8(0).u8(0).u8(0).u8(1).u8(1).i16(1).str("a").str("a").u8(1).u8(0).i16(3);
    b.i16(0).u8(0).f32(1).f32(0).f32(0).f32(0);
    // These 2 + 1 + 16 = 19 bytes must be consumed even though nothing of them is kept; otherwise
    // the entry for frame 5 would be read from the wrong place.
    b.i16(3000).u8(2).f32(9).f32(9).f32(9).f32(9);
    b.i16(5).u8(1).f32(5).f32(0).f32(0).f32(0);
    ASSERT_TRUE(read(set, b.v));
    EXPECT_TRUE(set.hasKeyAtFrame(5));
    EXPECT_EQ(set.tweens[5], 1);
    EXPECT_EQ(set.uniforms[0].values[5].x, 5.0f);
    EXPECT_EQ(set.uniforms[0].values[kFrames - 1].x, 5.0f) << "nothing of frame 3000 was stored";
}

TEST_F(SetRecordTest, EveryShortenedRecordIsRefusedAndChangesNothing)
{
    ShaderProperties source = sample();
    const std::vector<unsigned char> bytes = bytesOf(source);
    // The cut falls at each byte in turn, from an empty record to one byte short. The untouched
    // name and the empty uniform list show that fields read before the cut do not reach the set.
    for (size_t n = 0; n < bytes.size(); ++n) {
        ShaderProperties set;
        set.name = "Untouched";
        EXPECT_FALSE(set.fromData(reinterpret_cast<const char*>(bytes.data()), unsigned(n))) << n;
        EXPECT_EQ(set.name, "Untouched") << n;
        EXPECT_TRUE(set.uniforms.empty()) << n;
    }
}

TEST_F(SetRecordTest, LyingRecordsAreRefused)
{
    // A uniform takes at least 4 bytes, so 1200 zeros are enough for the 300 claimed, while 200
    // would need 800 bytes and get 20. The 30000 keys would need 90000 bytes and have 3.
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"newer version", oldRecord(6, {{0, 0}})},
        {"version byte 200", oldRecord(200, {{0, 0}})},
        {"more uniforms than the program has", Bytes().u8(5).str("S").u8(0).u8(0).u8(0).u8(1).u8(1).i16(300).zeros(1200)},
        {"more uniforms than bytes", Bytes().u8(5).str("S").u8(0).u8(0).u8(0).u8(1).u8(1).i16(200).zeros(20)},
        {"more keys than bytes", oldRecord(5, {{0, 0}}, 30000)},
        {"no string end", Bytes().u8(5).raw("abc", 3)},
    };
    for (const Case& c : cases) {
        ShaderProperties set;
        set.name = "Untouched";
        EXPECT_FALSE(read(set, c.bytes.v)) << c.what;
        EXPECT_EQ(set.name, "Untouched") << c.what;
    }
}

} // namespace
