// Shared ownership of byte buffers and their hash.
#include "foundation/BinaryData.h"
#include "foundation/HashCopy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

BinaryData bufferOf(const char* text)
{
    const int n = int(std::strlen(text));
    unsigned char* bytes = new unsigned char[n];
    std::memcpy(bytes, text, n);
    return BinaryData(bytes, n);
}

} // namespace

TEST(HashData, MatchesTheByteByByteDefinition)
{
    EXPECT_EQ(Util::hashData(nullptr, 5), 0u);
    const unsigned char abc[] = {0x61, 0x62, 0x63};
    EXPECT_EQ(Util::hashData(abc, 0), 1234u);
    EXPECT_EQ(Util::hashData(abc, -3), 1234u);
    EXPECT_EQ(Util::hashData(abc, 3), 36858448u);

    // The loop over blocks of lanes agrees with h * 31 + b for every length and tail,
    // over several blocks of mixed bytes and of all-ones bytes; so does the hashing
    // copy, which copies every byte and no more.
    for (int step : {97, 0}) {
        unsigned char bytes[300];
        for (int i = 0; i < 300; ++i)
            bytes[i] = static_cast<unsigned char>(step ? i * step + 200 : 255);
        uint32_t h = 1234;
        for (int n = 0; n <= 300; ++n) {
            EXPECT_EQ(Util::hashData(bytes, n), h) << n << " step " << step;
            unsigned char copy[301];
            std::memset(copy, 0x5a, sizeof copy);
            EXPECT_EQ(Util::copyHashing(Util::kHashStart, bytes, copy, n), h) << n << " step " << step;
            EXPECT_EQ(std::memcmp(copy, bytes, size_t(n)), 0) << n << " step " << step;
            EXPECT_EQ(copy[n], 0x5a) << n << " step " << step;
            if (n < 300)
                h = h * 31u + bytes[n];
        }
    }
}

TEST(BinaryData, EmptyAndWrappedBuffers)
{
    BinaryData empty;
    EXPECT_FALSE(empty.valid);
    EXPECT_EQ(empty.data, nullptr);
    EXPECT_EQ(empty.size, 0);
    EXPECT_EQ(empty.hash, 0u);
    ASSERT_NE(empty.refCount, nullptr);
    EXPECT_EQ(*empty.refCount, 1);

    BinaryData abc = bufferOf("abc");
    EXPECT_TRUE(abc.valid);
    EXPECT_EQ(abc.hash, 36858448u);
    BinaryData unhashed(new unsigned char[3], 3, true);
    EXPECT_EQ(unhashed.hash, 0u);
    EXPECT_TRUE(unhashed.valid);
}

TEST(BinaryData, CopiesShareTheBytesUntilTheLastGoes)
{
    auto first = std::make_unique<BinaryData>(bufferOf("shared"));
    first->name = "FAVELS";
    int* counter = first->refCount;
    EXPECT_EQ(*counter, 1);
    {
        BinaryData second(*first);
        EXPECT_EQ(second.refCount, counter);
        EXPECT_EQ(second.data, first->data);
        EXPECT_EQ(second.name, "FAVELS");
        EXPECT_EQ(*counter, 2);

        BinaryData third;
        third = second;
        EXPECT_EQ(*counter, 3);
        third = *first; // already shares: no count changes
        EXPECT_EQ(*counter, 3);
        third = third;
        EXPECT_EQ(*counter, 3);
    }
    EXPECT_EQ(*counter, 1);
    EXPECT_EQ(std::memcmp(first->data, "shared", 6), 0);
    first.reset(); // the sanitizer reports the bytes if they are not freed here
}

TEST(BinaryData, AssignmentReleasesThePreviousBytes)
{
    BinaryData a = bufferOf("one");
    BinaryData b = bufferOf("two");
    BinaryData keepB = b;
    a = b; // "one" is freed here, or the leak checker reports it
    EXPECT_EQ(*b.refCount, 3);
    EXPECT_EQ(std::memcmp(a.data, "two", 3), 0);
}

TEST(BinaryData, ReleasingByHandLeavesNoShare)
{
    BinaryData a = bufferOf("abc");
    BinaryData b = a;
    b.minusRef();
    EXPECT_EQ(*a.refCount, 1);
    EXPECT_FALSE(b.valid);
    EXPECT_EQ(b.data, nullptr);
    b.minusRef(); // a second release, and the destructor's, change nothing
    EXPECT_EQ(*a.refCount, 1);
    EXPECT_TRUE(a.valid);
}

TEST(BinaryData, KeepDataLeavesTheBytesToTheirTaker)
{
    unsigned char* taken = nullptr;
    {
        BinaryData a = bufferOf("kept");
        BinaryData b = a;
        b.keepData = true;
        a.keepData = true;
        taken = a.data;
    }
    EXPECT_EQ(std::memcmp(taken, "kept", 4), 0);
    delete[] taken;
}

TEST(BinaryData, CloneCopiesTheBytes)
{
    BinaryData source = bufferOf("abc");
    source.name = "Preview image";
    BinaryData copy = source.clone();
    EXPECT_EQ(*source.refCount, 1);
    EXPECT_EQ(*copy.refCount, 1);
    EXPECT_NE(copy.data, source.data);
    EXPECT_EQ(copy.name, source.name);
    EXPECT_EQ(copy.hash, source.hash);
    EXPECT_TRUE(copy.valid);
    copy.data[0] = 'z';
    EXPECT_EQ(source.data[0], 'a');

    BinaryData emptyClone = BinaryData().clone();
    EXPECT_EQ(emptyClone.data, nullptr);
    EXPECT_FALSE(emptyClone.valid);
}
