/*
 * Checks how the Voronoi mode's settings are saved, loaded and animated. The helpers build state
 * blocks byte by byte and pass them to loadData, so a test can compare the settings and the end
 * offset with what the bytes hold. A block starts with its length, low byte first, and a version
 * byte; the floats and the seed follow, high byte first. The glide tests replace the clock with a
 * stepping one, so time passes only where a test advances it before calling update.
 */
#include "modes/VoronoiFixture.h"

#include "foundation/UtilBinary.h"
#include "support/SmallDocument.h"
#include "support/SteppingClock.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

std::vector<unsigned char> stateOf(VoronoiDrawer& mode)
{
    Util::ByteWriter out;
    mode.saveState(out);
    const auto* bytes = reinterpret_cast<const unsigned char*>(out.data());
    return std::vector<unsigned char>(bytes, bytes + out.size());
}

// Writes the float's bits high byte first whatever the machine's own order: 1.0f is 0x3F800000 and
// becomes 3F 80 00 00. The block must already have four bytes from at onwards.
void putFloat(std::vector<unsigned char>& block, size_t at, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    for (int i = 0; i < 4; ++i)
        block[at + size_t(i)] = uint8_t(bits >> (24 - 8 * i));
}

// Builds a block with any version and fields, then cuts it to size, so a test can end it in the
// middle of a field.
std::vector<unsigned char> block(unsigned char version, std::vector<float> floats, uint32_t seed, size_t size)
{
    // The buffer is made large enough for all the fields even if size is smaller, so the writes
    // below stay inside it. Four floats need 5 + 16 + 4 = 25 bytes; for size 11 the buffer gets 26
    // and is cut afterwards.
    std::vector<unsigned char> b(size > 5 + floats.size() * 4 + 4 ? size : 5 + floats.size() * 4 + 4 + 1, 0);
    // Only the lowest length byte is set, which is enough for sizes below 256.
    b[0] = uint8_t(size);
    b[4] = version;
    for (size_t i = 0; i < floats.size(); ++i)
        putFloat(b, 5 + 4 * i, floats[i]);
    for (int i = 0; i < 4; ++i)
        b[5 + 4 * floats.size() + size_t(i)] = uint8_t(seed >> (24 - 8 * i));
    b.resize(size);
    return b;
}

bool load(VoronoiDrawer& mode, const std::vector<unsigned char>& bytes, int& offset)
{
    // Starting from 0 each time makes the offset afterwards equal to the number of bytes consumed.
    offset = 0;
    return mode.loadData(reinterpret_cast<const char*>(bytes.data()), offset, int(bytes.size()));
}

} // namespace

TEST_F(VoronoiTest, TheDefaultStateBlockIsItsTwentySixBytes)
{
    const std::vector<unsigned char> expected{26, 0, 0, 0, 2,          // length, version
                                              0x3F, 0x93, 0xCD, 0x3A,  // width 1.1547005
                                              0, 0, 0, 0,              // diagonal offset 0
                                              0x3F, 0, 0, 0,           // row offset 0.5
                                              0x3E, 0x4C, 0xCC, 0xCD,  // jitter 0.2
                                              0, 0, 0, 5,              // seed 5
                                              0};
    // The 26 bytes are 4 for the length, 1 for the version, 16 for four floats, 4 for the seed and
    // 1 last byte.
    EXPECT_EQ(stateOf(*voronoi), expected);
}

TEST_F(VoronoiTest, AStateBlockRoundTripsAndANewSeedRebuildsTheJitter)
{
    voronoi->mWidth.jumpTo(1.5f);
    voronoi->mRowOffset.jumpTo(-0.25f);
    voronoi->mDiagonalOffset.jumpTo(0.3f);
    voronoi->mJitter = 0.4f;
    voronoi->mSeed = 99;
    const std::vector<unsigned char> saved = stateOf(*voronoi);
    // Goes back to the defaults, so the values checked below can only come from the block. The
    // next call settles the jitter, so mNeedsJitter can only be set by the load.
    voronoi->resetToNew();
    voronoi->initAsNeeded();
    int offset = 0;
    ASSERT_TRUE(load(*voronoi, saved, offset));
    EXPECT_EQ(offset, 26);
    // Exact comparison is right here, since the block stores the float's bits and not a rounded
    // text.
    EXPECT_EQ(voronoi->mWidth.current, 1.5f);
    EXPECT_EQ(voronoi->mWidth.target, 1.5f);
    EXPECT_EQ(voronoi->mRowOffset.current, -0.25f);
    EXPECT_EQ(voronoi->mDiagonalOffset.current, 0.3f);
    EXPECT_EQ(voronoi->mJitter, 0.4f);
    EXPECT_EQ(voronoi->mSeed, 99u);
    // The seed went from the default 5 to 99, so the jitter table no longer fits it.
    EXPECT_TRUE(voronoi->mNeedsJitter);
    voronoi->initAsNeeded();
    ASSERT_TRUE(load(*voronoi, saved, offset));
    EXPECT_FALSE(voronoi->mNeedsJitter) << "the same seed keeps the table";
}

TEST_F(VoronoiTest, OlderAndHostileBlocksKeepWhatTheyCannotHold)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        bool loads;
        float width, diagonal, row, jitter;
        uint32_t seed;
        // Where the offset must stand after the load: past the bytes read, or still 0 if the block
        // is refused.
        int end;
    };
    // Each value is judged alone: one that is not finite or is out of range keeps its default
    // while the others load. The limits themselves are accepted: 0.1 and 2 for the width, 0.9
    // either way for the diagonal offset, 1 either way for the row offset. In the cut block of 11
    // bytes the width ends at byte 9, but the diagonal offset would need 13, so it and all later
    // fields keep their defaults.
    const std::vector<Case> cases{
        {"version 1", block(1, {1.0f, 0.25f, 0.0f, 0.1f}, 7, 25), true, 1.0f, 0.25f, 0.0f, 0.1f, 7, 25},
        {"version 0", block(0, {}, 0, 5), true, 1.1547005f, 0.0f, 0.5f, 0.2f, 5, 5},
        {"version 9 as 2", block(9, {2.0f, 0.0f, 0.0f, 0.0f}, 8, 26), true, 2.0f, 0.0f, 0.0f, 0.0f, 8, 26},
        {"cut after the width", block(2, {1.25f, 0.3f, 0.3f, 0.3f}, 8, 11), true, 1.25f, 0.0f, 0.5f, 0.2f, 5, 11},
        {"four bytes", block(2, {}, 0, 4), false, 1.1547005f, 0.0f, 0.5f, 0.2f, 5, 0},
        {"NaN width, infinite offsets, jitter 0.9", block(2, {nan, inf, -inf, 0.9f}, 6, 26), true, 1.1547005f,
         0.0f, 0.5f, 0.2f, 6, 26},
        {"width 0, negative jitter", block(2, {0.0f, 0.1f, 0.1f, -0.1f}, 5, 26), true, 1.1547005f, 0.1f, 0.1f, 0.2f,
         5, 26},
        {"width a hair", block(2, {9.4e-38f, 0.0f, 0.0f, 0.0f}, 5, 26), true, 1.1547005f, 0.0f, 0.0f, 0.0f, 5, 26},
        {"width past the pane's", block(2, {2.5f, 0.0f, 0.0f, 0.0f}, 5, 26), true, 1.1547005f, 0.0f, 0.0f, 0.0f, 5,
         26},
        {"the least width", block(2, {0.1f, 0.0f, 0.0f, 0.0f}, 5, 26), true, 0.1f, 0.0f, 0.0f, 0.0f, 5, 26},
        {"the greatest width", block(2, {2.0f, 0.0f, 0.0f, 0.0f}, 5, 26), true, 2.0f, 0.0f, 0.0f, 0.0f, 5, 26},
        {"rows shifted far apart", block(2, {1.0f, 0.0f, 1.07375e8f, 0.0f}, 5, 26), true, 1.0f, 0.0f, 0.5f, 0.0f, 5,
         26},
        {"offsets past the pane's", block(2, {1.0f, 0.95f, -1.5f, 0.0f}, 5, 26), true, 1.0f, 0.0f, 0.5f, 0.0f, 5, 26},
        {"the pane's least offsets", block(2, {1.0f, -0.9f, -1.0f, 0.0f}, 5, 26), true, 1.0f, -0.9f, -1.0f, 0.0f, 5,
         26},
        {"the pane's greatest offsets", block(2, {1.0f, 0.9f, 1.0f, 0.0f}, 5, 26), true, 1.0f, 0.9f, 1.0f, 0.0f, 5,
         26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset, a value kept from the case before could not be told from a default.
        voronoi->resetToNew();
        int offset = 0;
        EXPECT_EQ(load(*voronoi, c.bytes, offset), c.loads);
        EXPECT_EQ(offset, c.end);
        // This also catches a NaN that slipped through, because a NaN equals nothing.
        EXPECT_FLOAT_EQ(voronoi->mWidth.current, c.width);
        EXPECT_FLOAT_EQ(voronoi->mDiagonalOffset.current, c.diagonal);
        EXPECT_FLOAT_EQ(voronoi->mRowOffset.current, c.row);
        EXPECT_FLOAT_EQ(voronoi->mJitter, c.jitter);
        EXPECT_EQ(voronoi->mSeed, c.seed);
        // Whatever was read, the cells stay finite.
        voronoi->getCanvasTopLeft();
        EXPECT_TRUE(std::isfinite(voronoi->cellAt(4, 4)->area));
    }
}

TEST_F(VoronoiTest, ALongerStoredLengthEndsAtTheData)
{
    std::vector<unsigned char> bytes = stateOf(*voronoi);
    // The length now reads 65535, while load() still passes the true size of 26, and the smaller
    // one must win.
    bytes[0] = 0xFF;
    bytes[1] = 0xFF;
    int offset = 0;
    ASSERT_TRUE(load(*voronoi, bytes, offset));
    EXPECT_EQ(offset, 26);
}

TEST_F(VoronoiTest, TheVersionOneElementHoldsTheTargets)
{
    voronoi->goToPreset("Zuravo");
    // The caller owns the element that toXML returns, so it is put into a unique_ptr at once.
    std::unique_ptr<TiXmlElement> element(voronoi->toXML());
    EXPECT_STREQ(element->Value(), "Voronoi");
    EXPECT_STREQ(element->Attribute("version"), "1");
    std::vector<std::string> names;
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        names.push_back(child->Value());
    // Comparing whole vectors checks the order of the children as well as their names.
    EXPECT_EQ(names, (std::vector<std::string>{"width", "diagonalOffset", "rowOffset", "jitter", "seed"}));
}

// An 8 x 8 document with a history, the Voronoi mode current at its defaults.
class VoronoiGlide : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        makeDocument(1, 1);
        canvasOnWholeGrid();
        // The switch to the mode is part of the setup and should leave no step in the history that
        // the tests count.
        withoutRecords([this] { voronoi = testsupport::makeVoronoiCurrent(); });
        ASSERT_NE(voronoi, nullptr);
        // An earlier step, which the glide's must leave alone.
        app().getDocData().gridColor = 0xFF102030u;
        app().createDocDataUndoState(false, false);
    }

    void TearDown() override
    {
        // Switching back to the classic mode must not record a step either. Recording is turned on
        // again before the base fixture takes the document down.
        app().setUndoSuspended(true);
        testsupport::putClassicBack(voronoi);
        app().setUndoSuspended(false);
        SmallDocument::TearDown();
    }

    VoronoiDrawer* voronoi = nullptr;
};

TEST_F(VoronoiGlide, APresetGlidesInHalfASecondAsOneUndoStep)
{
    testsupport::SteppingClock clock(50.0);
    // Lets the mode read the clock before the glide starts, so the first tick measures 0.1
    // seconds.
    voronoi->update(0);
    const std::string before = app().getUndoName();
    const int records = app().getUndoCount();
    voronoi->goToPreset("Pixel");
    EXPECT_EQ(voronoi->mJitter, 0.0f) << "jitter changes at once";
    EXPECT_EQ(voronoi->mWidth.current, 1.1547005f);
    // Four ticks are 0.4 of the 0.5 seconds. The width has then gone four fifths of the way from
    // 1.1547 to 1, to about 1.031.
    for (int tick = 0; tick < 4; ++tick) {
        clock.advance(0.1);
        EXPECT_TRUE(voronoi->update(0));
        EXPECT_EQ(app().getUndoCount(), records) << "no step while it glides";
    }
    EXPECT_GT(voronoi->mWidth.current, 1.0f);
    clock.advance(0.1);
    // The fifth tick brings the values to their targets but still counts as movement. Only the
    // next update finds nothing left to move, returns false, sets the exact targets and records
    // the step.
    EXPECT_TRUE(voronoi->update(0));
    EXPECT_NEAR(voronoi->mWidth.current, 1.0f, 1e-4f);
    EXPECT_NEAR(voronoi->mRowOffset.current, 0.0f, 1e-4f);
    clock.advance(0.1);
    EXPECT_FALSE(voronoi->update(0));
    EXPECT_EQ(voronoi->mWidth.current, 1.0f);
    EXPECT_EQ(voronoi->mRowOffset.current, 0.0f);
    EXPECT_EQ(app().getUndoName(), "Adjust Voronoi Settings");
    // One more update after the end shows that the step is not recorded twice.
    clock.advance(0.1);
    EXPECT_FALSE(voronoi->update(0));
    app().undo(false);
    EXPECT_EQ(app().getUndoName(), before) << "one step";
    EXPECT_FLOAT_EQ(voronoi->mWidth.current, 1.1547005f);
    EXPECT_FLOAT_EQ(voronoi->mRowOffset.current, 0.5f);
    // The jitter changed before the glide began, yet the same single undo brings it back too.
    EXPECT_FLOAT_EQ(voronoi->mJitter, 0.2f);
}

TEST_F(VoronoiTest, APresetEqualToTheSettingsSnapsAndAnUnknownOneChangesNothing)
{
    testsupport::SteppingClock clock(50.0);
    voronoi->update(0);
    voronoi->goToPreset("Cellular (Default)");
    // There is no distance to cover, so the speed is 0 and the next update reports that nothing
    // moves.
    EXPECT_EQ(voronoi->mWidth.speed, 0.0f);
    clock.advance(0.1);
    EXPECT_FALSE(voronoi->update(0));
    const std::vector<unsigned char> before = stateOf(*voronoi);
    voronoi->goToPreset("Preset...");
    clock.advance(0.1);
    EXPECT_FALSE(voronoi->update(0));
    EXPECT_EQ(stateOf(*voronoi), before);
}

TEST(VoronoiAnimatedValue, StepsTowardsItsTargetAndSnapsWhenClose)
{
    AnimatedValue v;
    v.current = 1.0f;
    v.target = 0.0f;
    v.speed = 2.0f;
    // The step is speed times time, 2 * 0.25 = 0.5. The speed has no sign: it is positive although
    // the value falls.
    EXPECT_TRUE(v.animate(0.25f));
    EXPECT_FLOAT_EQ(v.current, 0.5f);
    // The step would be 2 with only 0.5 left, so the value stops at the target instead of passing
    // it. It still returns true, because it moved.
    EXPECT_TRUE(v.animate(1.0f));
    EXPECT_EQ(v.current, 0.0f);
    EXPECT_FALSE(v.animate(1.0f));
    v.target = 0.00005f;
    // The target is only 0.00005 away, so the value takes it exactly even though no time passes,
    // and this does not count as movement.
    EXPECT_FALSE(v.animate(0.0f));
    EXPECT_EQ(v.current, 0.00005f);
}
