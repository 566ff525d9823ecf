// The texture store's document block: its bytes, older versions, and damaged blocks.
#include "TextureFixture.h"

#include "foundation/UtilBinary.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Pins down the block format from both sides. One test compares what the store writes with fixed
// bytes; the others build blocks with Block, pass them through read to fromData, and look at the
// slots that result. Block writes only the fields its version has, in file order, so one slot call
// serves old and new versions alike. Across the damaged input one rule holds: the store keeps at
// least slot 0. The last test leaves the block aside and covers copying, comparing and restoring
// states.
std::string bytesOf(const BinaryData& data)
{
    return std::string(reinterpret_cast<const char*>(data.data), size_t(data.size));
}

// A hand-made block: the version, the slot count, then slots of that version.
class Block {
public:
    // The count is written as given and never checked against the slot calls that follow, which
    // lets a test claim 0, -5 or 300 slots.
    Block(int version, int count) : mVersion(version)
    {
        Util::writeByte(char(version), out);
        Util::oldWriteInt32(count, out);
    }
    // One slot; the crop and image bytes as given.
    Block& slot(float rotation, const std::string& image = "", float crop = 2.0f)
    {
        // Rotation, scale, pan X and pan Y are in every version. The later fields hang on
        // mVersion, and their order here is the order in the block, so a new field belongs at the
        // end under its own version.
        for (float f : {rotation, 3.0f, 0.25f, -0.75f})
            Util::writeFloat32(f, out);
        if (mVersion >= 2)
            Util::writeByte(2, out); // On Top
        // The byte count comes before the image data and is written even when it is 0.
        Util::oldWriteInt32(int(image.size()), out);
        out.writeBytes(image.data(), image.size());
        if (mVersion >= 3)
            Util::writeString("/gone/bricks.png", out);
        if (mVersion >= 4)
            Util::writeInt64(1234567, out);
        if (mVersion >= 5) {
            Util::writeByte(1, out);
            Util::writeByte(3, out);
        }
        if (mVersion >= 6) {
            Util::writeByte(1, out);
            Util::writeByte(0, out);
        }
        if (mVersion >= 7) {
            // The cropped flag, followed by x 0, y 1, the given width and height 1. Only the width
            // varies, so a test can damage it with NaN or a huge number.
            Util::writeByte(1, out);
            for (float f : {0.0f, 1.0f, crop, 1.0f})
                Util::writeFloat32(f, out);
        }
        if (mVersion >= 8)
            Util::writeString("bricks.png", out);
        if (mVersion >= 9)
            Util::writeByte(2, out);
        if (mVersion >= 10) {
            Util::writeFloat32(0.5f, out);
            Util::writeByte(1, out);
        }
        return *this;
    }
    // Call this last: the live update byte stands once after all slots, and only from version 4
    // on.
    std::string end(char liveUpdate = 1)
    {
        if (mVersion >= 4)
            Util::writeByte(liveUpdate, out);
        return std::string(out.data(), out.size());
    }

private:
    int mVersion;
    Util::ByteWriter out;
};

// Read from a buffer of exactly the block's size, so that a read past it is seen.
bool read(Texturer& store, const std::string& block)
{
    // Even an empty block gets one allocated byte, but the size handed over stays 0.
    std::unique_ptr<unsigned char[]> exact(new unsigned char[block.size() + (block.empty() ? 1 : 0)]);
    std::copy(block.begin(), block.end(), exact.get());
    return store.fromData(exact.get(), unsigned(block.size()));
}

std::string pngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(QColor(10, 20, 30, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

TEST_F(TextureStore, ANewStoreWritesItsSixtyFourBytes)
{
    // The length 64 has to be given, because a string built from the literal alone would end at
    // its first zero byte. The two counts show the bias: 0 is stored as 07 FF FF FF and 1 as 08 00
    // 00 00, one higher.
    const std::string golden("\x0A"                            // version
                             "\x08\x00\x00\x00"                // one slot, biased
                             "\x00\x00\x00\x00"                // rotation
                             "\x41\x20\x00\x00"                // scale 10
                             "\x3F\x00\x00\x00\xBF\x00\x00\x00" // pan 0.5, -0.5
                             "\x01"                            // Global
                             "\x07\xFF\xFF\xFF"                // no image bytes
                             "\x00"                            // path
                             "\x00\x00\x00\x00\x00\x00\x00\x00" // file time
                             "\x00\x00\x00\x00\x00"            // sampling, wrap, flips, cropped
                             "\x00\x00\x00\x00\x00\x00\x00\x00\x41\x80\x00\x00\x41\x80\x00\x00" // crop 0, 0, 16, 16
                             "\x00"                            // relative path
                             "\x00"                            // Multiply
                             "\x3F\x80\x00\x00"                // opacity 1
                             "\x00"                            // glow on
                             "\x00",                           // live update off
                             64);
    EXPECT_EQ(bytesOf(store.createSaveData()), golden);
}

TEST_F(TextureStore, OlderVersionsReadTheFieldsTheyHave)
{
    for (int version : {1, 4, 7, 10}) {
        SCOPED_TRACE(version);
        // Switched off first because the hand-made blocks from version 4 on carry a live update
        // byte of 1, which must not switch it on.
        store.setLiveUpdate(false);
        ASSERT_TRUE(read(store, Block(version, 1).slot(45.0f).end()));
        ASSERT_EQ(store.slotCount(), 1);
        // Taken anew in each round, after the read has replaced the slots.
        const Texturer::Favture& s = store.favtures[0];
        EXPECT_EQ(s.rotation, 45.0f);
        EXPECT_EQ(s.scale, 3.0f);
        EXPECT_EQ(s.panY, -0.75f);
        // A field the version lacks gets its default: mapping 1, which is Global, below version 2,
        // and opacity 1 below version 10.
        EXPECT_EQ(s.mappingMode, version >= 2 ? 2 : 1);
        // The stored name stays although the block holds no image bytes.
        EXPECT_EQ(s.image.name, version >= 3 ? "/gone/bricks.png" : "");
        EXPECT_EQ(s.image.fileTime, version >= 4 ? 1234567 : 0);
        EXPECT_EQ(s.wrapMode, version >= 5 ? 3 : 0);
        EXPECT_EQ(s.flipX, version >= 6 ? 1 : 0);
        EXPECT_EQ(s.relativePath, version >= 8 ? "bricks.png" : "");
        EXPECT_EQ(s.blendMode, version >= 9 ? 2 : 0);
        EXPECT_EQ(s.opacity, version >= 10 ? 0.5f : 1.0f);
        EXPECT_EQ(s.glowOff, version >= 10 ? 1 : 0);
        EXPECT_FALSE(store.getLiveUpdate()) << "a document never turns live update on";
        EXPECT_EQ(store.getCurrentIndex(), 0);
    }
}

TEST_F(TextureStore, ACropFromABlockOnAnImageIsKept)
{
    // The crop fits the 4 by 2 image: x 0 + 3 is within 4 and y 1 + 1 is within 2, so it comes
    // through unchanged.
    ASSERT_TRUE(read(store, Block(10, 1).slot(0.0f, pngBytes(4, 2), 3.0f).end()));
    const Texturer::Favture& s = store.favtures[0];
    ASSERT_TRUE(s.hasPixels());
    EXPECT_EQ(s.cropX, 0);
    EXPECT_EQ(s.cropY, 1);
    EXPECT_EQ(s.cropWidth, 3);
    EXPECT_EQ(s.cropHeight, 1);
    EXPECT_EQ(s.cropped, 1);
    // The word holds alpha, blue, green, red from the top byte down: FF, 30 = 1E, 20 = 14, 10 =
    // 0A. Pixel (2, 0) is the last column of the crop, which is 3 wide.
    EXPECT_EQ(cropped(s, 2, 0), 0xFF1E140Au);
}

TEST_F(TextureStore, ABlockCutAnywhereIsRefusedAndKeepsSlotZero)
{
    const std::string whole = Block(10, 2).slot(1.0f, pngBytes(2, 2)).slot(2.0f).end();
    ASSERT_TRUE(read(store, whole));
    ASSERT_EQ(store.slotCount(), 2);
    // Runs over each proper prefix, from no bytes at all to one byte short, so the cut falls
    // inside each field in turn.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        // A value that neither slot of the block has. If it is still there after the read, the old
        // slot survived.
        store.favtures[0].rotation = 99.0f;
        EXPECT_FALSE(read(store, whole.substr(0, cut)));
        // Slots read before the cut may stay, so one or two are both right. This is an ASSERT
        // because slot 0 is used next.
        ASSERT_GE(store.slotCount(), 1);
        EXPECT_LE(store.slotCount(), 2);
        EXPECT_NE(store.favtures[0].rotation, 99.0f) << "the old slots went";
        // Slot 0 needs its pixel buffer even after a refused block.
        EXPECT_TRUE(store.favtures[0].croppedBuffer.bytes);
    }
}

TEST_F(TextureStore, DamagedBlocksKeepSlotZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::string many300;
    {
        // Version 1 has the fewest fields, which keeps 300 slots short. Each slot's rotation is
        // its own number, so the test can tell which ones were kept.
        Block block(1, 300);
        for (int i = 0; i < 300; ++i)
            block.slot(float(i));
        many300 = block.end();
    }
    // The flag complete is what fromData returns, and it is separate from the slots kept. A bad
    // count or crop is put right and the read still succeeds, with 300 slots cut to 255, while an
    // unknown version or an empty block fails and leaves one slot.
    struct Case {
        const char* what;
        std::string bytes;
        bool complete;
        int slotsKept;
    } cases[] = {
        {"count 0", Block(10, 0).end(), true, 1},
        {"count -5", Block(10, -5).end(), true, 1},
        {"count 300", many300, true, 255},
        {"crop NaN", Block(10, 1).slot(0.0f, pngBytes(2, 2), nan).end(), true, 1},
        {"crop 1e30", Block(10, 1).slot(0.0f, pngBytes(2, 2), 1e30f).end(), true, 1},
        {"version 11", Block(11, 1).slot(0.0f).end(), false, 1},
        {"version 200", Block(10, 1).slot(0.0f).end().replace(0, 1, 1, char(200)), false, 1},
        {"nothing", "", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read(store, c.bytes), c.complete);
        EXPECT_EQ(store.slotCount(), c.slotsKept);
        // Neither a NaN nor a 1e30 width may reach the slot as a crop.
        EXPECT_EQ(store.favtures[0].cropped, 0);
    }
    ASSERT_TRUE(read(store, many300));
    // Index 254 holds the 255th slot read, so the first 255 are kept in order and the last 45
    // dropped.
    EXPECT_EQ(store.favtures[254].rotation, 254.0f);
    ASSERT_TRUE(read(store, Block(10, 1).slot(0.0f, pngBytes(2, 2), nan).end()));
    EXPECT_EQ(store.favtures[0].cropWidth, 2) << "no crop: the whole image";
}

TEST_F(TextureStore, StatesCompareTheTexturesNotTheirFiles)
{
    store.addImage(writeImage("a.png", 2, 2));
    Texturer::TextureState before = store.copyState();
    // The copy has no pixel buffer, so restoring it has to build one again, as the last check of
    // this test confirms.
    EXPECT_FALSE(before.favtures[1].croppedBuffer.bytes) << "a copy owns no buffer";
    // The image's file name is left out of the comparison, while the relative path further down
    // counts.
    store.favtures[1].image.name = "/elsewhere/a.png";
    EXPECT_TRUE(store.copyState() == before);
    store.favtures[1].relativePath = "b.png";
    EXPECT_FALSE(store.copyState() == before);
    store.favtures[1].relativePath = before.favtures[1].relativePath;
    // NaN differs from itself, so two copies of the same store compare unequal as long as one sits
    // in a compared field.
    store.favtures[1].opacity = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(store.copyState() == store.copyState()) << "NaN is never equal";
    store.restoreState(before);
    EXPECT_TRUE(store.copyState() == before);
    EXPECT_TRUE(store.favtures[1].croppedBuffer.bytes);
}

} // namespace
