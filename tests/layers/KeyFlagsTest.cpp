// Key flags: every edit reads back as it would from a plain array of every frame's
// flag, and the keys before and after a frame are those a scan of that array finds.
#include "layers/KeyFlags.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs short sequences of edits on a KeyFlags and on a plain vector holding one byte per frame,
// and compares the two after each edit. An Edit pairs both versions of one operation, so the
// vector defines what the operation means. The comparison reads every frame and then asks for the
// keys around a range of positions, with the expected answers found by walking the vector. A
// second test checks that equality goes by the frames' values and not by the edits that led to
// them.
constexpr int kFrames = int(KeyFlags::kFrames);
constexpr int kLast = kFrames - 1;

// The same edit on the flags and on the array they stand for.
struct Edit {
    std::string what;
    std::function<void(KeyFlags&)> onFlags;
    std::function<void(std::vector<uint8_t>&)> onArray;
};

Edit setFrame(int f, uint8_t v)
{
    // Both lambdas capture f and v by copy, so the Edit stays usable after this function returns.
    return {"set " + std::to_string(f) + " to " + std::to_string(v), [=](KeyFlags& k) { k[size_t(f)] = v; },
            [=](std::vector<uint8_t>& a) { a[size_t(f)] = v; }};
}

Edit insertAt(int f, uint8_t v)
{
    return {"insert " + std::to_string(v) + " at " + std::to_string(f), [=](KeyFlags& k) { k.insert(size_t(f), v); },
            [=](std::vector<uint8_t>& a) {
                // Dropping the last flag first keeps the array at kFrames entries. It also makes f
                // == kLast work: the shortened array ends there, so the insert appends.
                a.pop_back();
                a.insert(a.begin() + f, v);
            }};
}

Edit eraseAt(int f, uint8_t last)
{
    return {"erase " + std::to_string(f) + ", last " + std::to_string(last),
            [=](KeyFlags& k) { k.erase(size_t(f), last); },
            [=](std::vector<uint8_t>& a) {
                a.erase(a.begin() + f);
                a.push_back(last);
            }};
}

int scanBack(const std::vector<uint8_t>& a, int end)
{
    // Frame 0 is not tested: it is the answer when no later key is found, even if its own flag is
    // 0 or end is 0.
    for (int f = end - 1; f >= 1; --f) {
        if (a[size_t(f)])
            return f;
    }
    return 0;
}

int scanOn(const std::vector<uint8_t>& a, int from, int end)
{
    int f = from;
    while (f < end && !a[size_t(f)])
        ++f;
    // A start past the end also gives end: from 7 to 2 answers 2.
    return f < end ? f : end;
}

void expectSame(const KeyFlags& flags, const std::vector<uint8_t>& array, const std::string& what)
{
    for (int f = 0; f < kFrames; ++f)
        ASSERT_EQ(flags[size_t(f)], array[size_t(f)]) << what << ", frame " << f;
    for (int end : {0, 1, 2, 5, 6, 7, 100, kLast, kFrames}) {
        EXPECT_EQ(flags.lastKeyBefore(end), scanBack(array, end)) << what << ", before " << end;
        for (int from : {0, 1, 6, 7, kLast})
            EXPECT_EQ(flags.firstKeyFrom(from, end), scanOn(array, from, end)) << what << ", from " << from << " to " << end;
    }
}

TEST(KeyFlags, EveryEditReadsLikeAnArrayOfEveryFrame)
{
    // Each case starts from frame 0 keyed.
    const std::vector<std::vector<Edit>> cases = {
        {setFrame(6, 1), setFrame(6, 2), setFrame(6, 0)},
        {setFrame(kLast, 1), insertAt(3, 0)},
        {setFrame(kLast, 1), insertAt(kLast, 4)},
        {setFrame(5, 1), setFrame(9, 1), insertAt(5, 1), eraseAt(0, 0)},
        {setFrame(5, 1), eraseAt(5, 1), eraseAt(kLast, 0)},
        {setFrame(1, 3), setFrame(0, 0), eraseAt(0, 0)},
    };
    for (const std::vector<Edit>& edits : cases) {
        KeyFlags flags;
        flags.set(0, 1);
        std::vector<uint8_t> array(size_t(kFrames), 0);
        array[0] = 1;
        for (const Edit& edit : edits) {
            edit.onFlags(flags);
            edit.onArray(array);
            expectSame(flags, array, edit.what);
        }
    }
}

TEST(KeyFlags, FlagsAreEqualWhenEveryFrameIs)
{
    KeyFlags a, b;
    a.set(7, 1);
    // Reaches the same values from the opposite side: all frames keyed, then all but frame 7
    // cleared.
    b.fill(1);
    for (int f = 0; f < kFrames; ++f)
        b.set(size_t(f), f == 7 ? 1 : 0);
    EXPECT_EQ(a, b);
    b.set(7, 2);
    EXPECT_NE(a, b);
}

} // namespace
