// The shards' state block over its versions and against hostile bytes, the XML
// element, each super-shape's SVG and the renumbering of legacy outlines.
#include "ShardFixture.h"

#include "foundation/UtilBinary.h"
#include "layers/ShaderProperties.h"

#include <tinyxml.h>

#include <cmath>
#include <limits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using QMath::IVec2;
using Bytes = std::vector<unsigned char>;

// Appends the float's four bytes, highest first, whatever the machine's byte order: 1.0 gives 3F
// 80 00 00. memcpy reads the bits without breaking the aliasing rules.
void bigEndian(Bytes& b, float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(uint8_t(bits >> s));
}

// A block of a version with the fields that version carries, its length framed.
Bytes block(int version, float width, int mode, std::vector<uint8_t> flags, float n = 1, float d = 1)
{
    // Four bytes of length, then the version. The length is filled in last, when the size is
    // known.
    Bytes b = {0, 0, 0, 0, uint8_t(version)};
    if (version >= 1)
        bigEndian(b, width);
    if (version >= 2)
        b.push_back(uint8_t(mode));
    // Flags go in file order: sci-fi outlines, the reserved flag, preserve, Super Grid. The caller
    // must pass as many as the version has; nothing here checks that.
    for (uint8_t f : flags)
        b.push_back(f);
    if (version >= 8) {
        bigEndian(b, n);
        bigEndian(b, d);
    }
    // The length counts the whole block with its own four bytes: version 8 has 5 + 4 + 1 + 4 + 8 =
    // 22. Only the low byte is written, which is enough for blocks under 256 bytes.
    b[0] = uint8_t(b.size());
    return b;
}

// Counts matches by searching again one character after each hit, so overlapping matches count
// too.
size_t countOf(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

TEST_F(ShardTest, TheVersion8BlockIsByteExactBothWays)
{
    Util::ByteWriter out;
    shards->saveState(out);
    const Bytes defaults(out.data(), out.data() + out.size());
    // Written out by hand so that block() is checked against the writer as well. The length has
    // its low byte first, while the floats are big-endian: 3F 2A AA AB is 0.6666667.
    EXPECT_EQ(defaults, (Bytes{22, 0, 0, 0, 8, 0x3F, 0x2A, 0xAA, 0xAB, 1, 0, 0, 0, 0, 0x3F, 0x80, 0, 0, 0x3F, 0x80, 0, 0}));

    shards->setAspectRatio(1.5f, 1);
    shards->mShardMode = 6;
    shards->mSciFiOutlines = true;
    shards->mPreserveSuperGrid = true;
    shards->mSuperGrid = true;
    Util::ByteWriter custom;
    shards->saveState(custom);
    const Bytes written(custom.data(), custom.data() + custom.size());
    EXPECT_EQ(written, block(8, 1.0f, 6, {1, 0, 1, 1}, 1.5f, 1.0f));
    // The settings go back to defaults before loading, so the values checked below can only have
    // come from the block.
    shards->resetToNew();
    shards->mSuperGrid = false;
    int offset = 0;
    ASSERT_TRUE(shards->loadData(reinterpret_cast<const char*>(written.data()), offset, int(written.size())));
    // Loading moves the offset past the block, to where the next reader would start.
    EXPECT_EQ(offset, 22);
    EXPECT_EQ(shards->mColumnWidth, 1.0f);
    EXPECT_EQ(shards->mNumerator, 1.5f);
    EXPECT_EQ(shards->mShardMode, 6);
    EXPECT_TRUE(shards->mSciFiOutlines && shards->mPreserveSuperGrid && shards->mSuperGrid && !shards->mReservedFlag);
    EXPECT_FALSE(shards->mConvertOutlines);
}

TEST_F(ShardTest, EveryVersionReadsItsOwnFields)
{
    struct Case {
        int version;
        Bytes bytes;
        int mode;
        bool sciFi, reserved, preserve, superGrid, convert;
        float numerator;
    };
    // Blocks before version 8 hold a width but no ratio, so the numerator is worked back from the
    // width over a denominator of 1: 0.6 / 0.66667 is about 0.9.
    const float derived = float(double(0.6f) / 0.66667);
    // Fields a version lacks take defaults, with two exceptions. Before version 7 Super Grid
    // follows the preserve flag, as in the rows for 5 and 6, and the rows below version 6 ask for
    // outline conversion. Version 200 is read like version 8.
    const Case cases[] = {
        {0, block(0, 0, 0, {}), 1, false, false, false, false, true, 1},
        {1, block(1, 0.6f, 0, {}), 1, false, false, false, false, true, derived},
        {3, block(3, 0.6f, 4, {1}), 4, true, false, false, false, true, derived},
        {5, block(5, 0.6f, 4, {1, 1, 1}), 4, true, true, true, true, true, derived},
        {6, block(6, 0.6f, 4, {0, 0, 1}), 4, false, false, true, true, false, derived},
        {7, block(7, 0.6f, 4, {0, 0, 1, 0}), 4, false, false, true, false, false, derived},
        {8, block(8, 0.6f, 2, {0, 1, 0, 1}, 2, 4), 2, false, true, false, true, false, 2},
        {200, block(200, 0.6f, 2, {0, 1, 0, 1}, 2, 4), 2, false, true, false, true, false, 2},
    };
    for (const Case& c : cases) {
        // Set before each load, so a false afterwards shows that loading cleared it and did not
        // just leave it alone.
        shards->mSuperGrid = true;
        int offset = 0;
        ASSERT_TRUE(shards->loadData(reinterpret_cast<const char*>(c.bytes.data()), offset, int(c.bytes.size())));
        const std::string what = "version " + std::to_string(c.version);
        EXPECT_EQ(shards->mShardMode, c.mode) << what;
        EXPECT_EQ(shards->mSciFiOutlines, c.sciFi) << what;
        EXPECT_EQ(shards->mReservedFlag, c.reserved) << what;
        EXPECT_EQ(shards->mPreserveSuperGrid, c.preserve) << what;
        EXPECT_EQ(shards->mSuperGrid, c.superGrid) << what;
        EXPECT_EQ(shards->mConvertOutlines, c.convert) << what;
        EXPECT_EQ(shards->mNumerator, c.numerator) << what;
        const float d = c.version >= 8 ? 4.0f : 1.0f;
        EXPECT_EQ(shards->mColumnWidth, float(double(c.numerator) * 0.6666667f / d)) << what;
    }
    // The last block stores a width of 0.6 but a ratio of 2 / 4. The ratio wins, giving 2 *
    // 0.6666667 / 4, about 0.333.
    EXPECT_NE(shards->mColumnWidth, 0.6f);
}

TEST_F(ShardTest, HostileBlocksKeepTheDefaults)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Bytes bytes;
        bool loads;
        int mode;
    };
    // A bad field falls back alone: a refused width or ratio still lets mode 2 through, and a bad
    // mode becomes 1. An older width of 140 means a ratio of about 210, beyond the limit of 200.
    // Only the block too short to hold a version fails to load.
    const Case cases[] = {
        {"mode 9", block(8, 0.6f, 9, {0, 0, 0, 0}), true, 1},
        {"mode -1", block(8, 0.6f, 255, {0, 0, 0, 0}), true, 1},
        {"NaN width", block(3, nan, 2, {0}), true, 2},
        {"NaN numerator", block(8, 0.6f, 2, {0, 0, 0, 0}, nan, 1), true, 2},
        {"N 0", block(8, 0.6f, 2, {0, 0, 0, 0}, 0, 1), true, 2},
        {"infinite D", block(8, 0.6f, 2, {0, 0, 0, 0}, 1, INFINITY), true, 2},
        {"4 bytes", Bytes{4, 0, 0, 0}, false, 1},
        {"length beyond the bytes", Bytes{200, 0, 0, 0, 8, 0x3F}, true, 1},
        {"an older block's width a hair wide", block(3, 1e-37f, 2, {0}), true, 2},
        {"an older block's width past the boxes'", block(3, 140.0f, 2, {0}), true, 2},
        {"N a hair over D", block(8, 0.6f, 2, {0, 0, 0, 0}, 1e-37f, 1), true, 2},
        {"N far over D", block(8, 0.6f, 2, {0, 0, 0, 0}, 20, 0.05f), true, 2},
    };
    for (const Case& c : cases) {
        // 2:1 makes the width 1.333 beforehand, so finding 0.6667 afterwards proves a reset, which
        // happens even when the load returns false.
        shards->setAspectRatio(2, 1);
        // The copy is exactly as long as the block, so a read past its end leaves the allocation,
        // where a memory checker can notice it.
        std::unique_ptr<char[]> exact(new char[c.bytes.size()]);
        std::memcpy(exact.get(), c.bytes.data(), c.bytes.size());
        int offset = 0;
        EXPECT_EQ(shards->loadData(exact.get(), offset, int(c.bytes.size())), c.loads) << c.name;
        EXPECT_EQ(shards->mShardMode, c.mode) << c.name;
        EXPECT_TRUE(std::isfinite(shards->mColumnWidth) && shards->mColumnWidth > 0) << c.name;
        EXPECT_NEAR(shards->mColumnWidth, 0.6666667f, 1e-4f) << c.name;
        // The tables answer without dividing by zero.
        EXPECT_EQ(shards->indexAtPos(pointerAt(5, 5)), IVec2(5, 5)) << c.name;
    }
    // A cell's own mode outside 0..8 counts as the current one everywhere.
    paint(5, 5, 0xffffff, 200);
    shards->mPreserveSuperGrid = true;
    EXPECT_EQ(shards->getSupershapeIndexForZiz(IVec2(5, 5)).index,
              (shards->mPreserveSuperGrid = false, shards->getSupershapeIndexForZiz(IVec2(5, 5)).index));
}

TEST_F(ShardTest, TheXmlElementCarriesTheDoubledWidth)
{
    // toXML hands over a new element, which the caller has to delete.
    std::unique_ptr<TiXmlElement> element(shards->toXML());
    EXPECT_STREQ(element->Value(), "Shards");
    EXPECT_STREQ(element->Attribute("version"), "1");
    ASSERT_NE(element->FirstChildElement("width"), nullptr);
    // The element holds twice the column width, 2 * 0.6666667, with six decimals. Its version
    // attribute is separate from the binary block's version 8.
    EXPECT_STREQ(element->FirstChildElement("width")->GetText(), "1.333333");
}

TEST_F(ShardTest, EachSuperShapeIsWrittenOnceAsSvg)
{
    shards->mShardMode = 1;
    ExportSettings settings;
    const IVec2 core(3, 13);
    int count = 0;
    const WrapZiz* members = shards->getShardShape(core, cel->favels(), false, false, count, nullptr);
    ASSERT_EQ(count, 6);
    for (int i = 0; i < count; ++i)
        paint(members[i].pos.x, members[i].pos.y, 0x3366cc, 1);
    // Alpha 128 of 255 is written as opacity 0.50, making one cell differ from its five opaque
    // neighbours.
    cellAt(members[0].pos.x, members[0].pos.y).color[3] = 128;
    Favel* first = &cellAt(members[0].pos.x, members[0].pos.y);
    Favel* other = &cellAt(members[1].pos.x, members[1].pos.y);
    layer->mStatic.hideGridOnEmpty = false;
    layer->getProperty(Layer::GridRow)->enabled = true;

    const std::string plain = shards->getFavelBodySVG(first, RenderData(), settings);
    // The shape is written for its first member and another member yields an empty string, so
    // exporting cell by cell does not repeat it.
    EXPECT_EQ(shards->getFavelBodySVG(other, RenderData(), settings), "");
    EXPECT_EQ(countOf(plain, "<polygon points="), 6u);
    // paint() takes the low byte as red, so 0x3366cc comes out as #cc6633.
    EXPECT_EQ(countOf(plain, "fill:#cc6633;"), 6u);
    EXPECT_EQ(countOf(plain, "fill-opacity:0.50"), 1u) << plain;
    // Only the five opaque cells get a full-opacity stroke in their own colour; the
    // half-transparent one does not.
    EXPECT_EQ(countOf(plain, ";;stroke:#cc6633;stroke-width:0.03;stroke-opacity:1.00"), 5u) << plain;
    EXPECT_EQ(countOf(plain, "<polygon fill="), 6u) << "one band per outline edge";

    layer->mStatic.halftone = true;
    const std::string halftone = shards->getFavelBodySVG(first, RenderData(), settings);
    // Halftone shows transparency by the size of the triangle, so no opacity may be written as
    // well.
    EXPECT_EQ(countOf(halftone, "fill-opacity"), 0u);
    EXPECT_NE(halftone, plain) << "the half-transparent cell shrinks toward the centre";
    layer->mStatic.halftone = false;

    settings.svgSnap = true;
    const std::string rounded = shards->getFavelBodySVG(first, RenderData(), settings);
    // The grid bands are cut off first because their coordinates would spoil the count. What
    // remains is 6 triangles of 3 corners, 18 x values that must all be whole numbers.
    const std::string shapes = rounded.substr(0, rounded.find("<g>\n<polygon fill"));
    EXPECT_EQ(countOf(shapes, ".00,"), 18u) << shapes;
    settings.svgSnap = false;

    // An empty shape exports its grid band only while the grid is not limited to filled cells.
    cellAt(members[0].pos.x, members[0].pos.y).color[3] = 0;
    for (int i = 0; i < count; ++i)
        cellAt(members[i].pos.x, members[i].pos.y).color[3] = 0;
    EXPECT_EQ(countOf(shards->getFavelBodySVG(first, RenderData(), settings), "stroke-opacity:0.00"), 6u);
    layer->mStatic.hideGridOnEmpty = true;
    EXPECT_EQ(shards->getFavelBodySVG(first, RenderData(), settings), "");
}

TEST_F(ShardTest, LegacyOutlinesAreRenumberedOnceBehindInstances)
{
    // A line in slot 0 of a cell in block rows 2 and 3 moves; one in rows 0 and 1 stays.
    const IVec2 low(0, 2), high(0, 0);
    for (const IVec2 c : {low, high}) {
        // Lines are stored with kLineSlots slots per cell, so the cell's index is multiplied by
        // that before the slot is added.
        Outline& line = cel->outlines.byIndex((c.x + c.y * kSide) * FavelDrawer::kLineSlots + 0);
        line.width = 200;
        line.color[3] = 255;
    }
    // Two instances point at the same cel. A conversion that ran once per cel in the document
    // would move its lines again for each of them.
    for (int i = 0; i < 2; ++i) {
        Cel* instance = new Cel(Cel::InstanceCel);
        instance->mProperties = cel->mProperties;
        // The target is set after the properties are copied, since the copy would overwrite it.
        instance->mProperties.instanceTarget = cel->mUID;
        app().adoptCel(instance);
    }
    const Bytes v5 = block(5, 0.6666667f, 1, {0, 0, 0});
    int offset = 0;
    ASSERT_TRUE(shards->loadData(reinterpret_cast<const char*>(v5.data()), offset, int(v5.size())));
    EXPECT_TRUE(shards->mConvertOutlines);
    // loadData only raises mConvertOutlines; the lines move here, and the flag is then cleared so
    // that a second call changes nothing.
    shards->fileWasLoaded();
    // Finds which of a triangle's three edge slots holds the line, or -1 if none does, so a lost
    // line is told apart from a moved one.
    const auto slotOf = [&](IVec2 c) {
        const OutlineData& record = cel->outlines.cells.at(c);
        for (int s = 0; s < 3; ++s)
            if (record.lines[s].hasLine())
                return s;
        return -1;
    };
    EXPECT_EQ(slotOf(high), 0);
    const int moved = slotOf(low);
    EXPECT_NE(moved, 0);
    EXPECT_NE(moved, -1);
    shards->fileWasLoaded();
    EXPECT_EQ(slotOf(low), moved) << "the second call finds nothing left to convert";
    EXPECT_FALSE(shards->mConvertOutlines);
}
