/*
 * Blends and compares single lines and keeps the 30 slots of a cell in sparse storage. A line
 * enters a cell through edit, which gives its slot the next place in storing order and sets its
 * bit in mStored; reading goes from the slot through mPlace to that place. Copying runs through
 * edit again, while moving takes over the blocks and copies the inline lines. OutlineData::blend
 * works on top of this, slot by slot.
 */
#include "document/Outline.h"

#include "color/ColorMath.h"

#include <algorithm>
#include <new>
#include <type_traits>
#include <utility>

namespace {

QMath::Vec4 toFloats(const uint8_t* c)
{
    return QMath::Vec4(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f);
}

uint8_t toByte(float v)
{
    // Clamped before scaling, as converting a float outside a byte's range is undefined. The
    // fraction is dropped: 0.5 gives 127.
    return uint8_t(std::min(1.0f, std::max(0.0f, v)) * 255.0f);
}

// Everything but colour and width, taken from the more opaque of the two lines.
void copyLinks(const Outline& from, Outline& to)
{
    // Saved because the whole-struct assignment below overwrites them. Copying everything and
    // putting two fields back means a field added to Outline follows the links by itself.
    const uint8_t color[4] = {to.color[0], to.color[1], to.color[2], to.color[3]};
    const uint8_t width = to.width;
    to = from;
    std::copy(color, color + 4, to.color);
    to.width = width;
}

} // namespace

Outline::Outline(unsigned int color, unsigned char width, char a, char b)
    : width(width), spareA(uint8_t(a)), spareB(uint8_t(b))
{
    setColorWord(color);
}

uint32_t Outline::colorWord() const
{
    return uint32_t(color[0]) | (uint32_t(color[1]) << 8) | (uint32_t(color[2]) << 16) | (uint32_t(color[3]) << 24);
}

void Outline::setColorWord(uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        color[i] = uint8_t(word >> (8 * i));
}

Outline Outline::blend(const Outline& a, const Outline& b)
{
    const QMath::Vec4 ca = toFloats(a.color), cb = toFloats(b.color);
    const QMath::Vec4 mixed = blendProperly(ca, cb);
    Outline result;
    result.color[0] = toByte(mixed.x);
    result.color[1] = toByte(mixed.y);
    result.color[2] = toByte(mixed.z);
    result.color[3] = toByte(mixed.w);
    if (ca.w != 0.0f || cb.w != 0.0f) {
        // The share of b in the width, at most 1 because the divisor is never below cb.w. Alphas
        // of 51 and 51 give 0.2 / 0.4 = 0.5, so widths 100 and 200 meet at about 150. With both
        // alphas 0 this would be 0 / 0, hence the test above, and the width stays 0.
        const float o = cb.w / std::min(1.0f, ca.w + cb.w);
        result.width = uint8_t(int((o * b.width / 255.0f + (1.0f - o) * a.width / 255.0f) * 255.0f));
    }
    // At equal opacity the links come from b.
    copyLinks(ca.w >= cb.w ? a : b, result);
    return result;
}

bool Outline::operator==(const Outline& o) const
{
    return colorWord() == o.colorWord() && width == o.width && nextDX == o.nextDX && nextDY == o.nextDY &&
           prevDX == o.prevDX && prevDY == o.prevDY && nextSlot == o.nextSlot && prevSlot == o.prevSlot &&
           order == o.order;
}

const Outline OutlineSlots::kEmpty;
static_assert(std::is_trivially_destructible_v<Outline>, "the lines in a cell's slots are dropped unmade");

OutlineSlots::OutlineSlots(const OutlineSlots& other)
{
    // The copy hands out places in slot order. If the source stored slot 7 and then slot 2, slot 2
    // has place 1 there and place 0 here.
    other.forEach([this](int slot, const Outline& line) { edit(slot) = line; });
}

OutlineSlots::OutlineSlots(OutlineSlots&& other) noexcept
{
    *this = std::move(other);
}

OutlineSlots& OutlineSlots::operator=(const OutlineSlots& other)
{
    // The copy is complete before the target is touched, so a failed allocation leaves the target
    // as it was.
    if (this != &other)
        *this = OutlineSlots(other);
    return *this;
}

OutlineSlots& OutlineSlots::operator=(OutlineSlots&& other) noexcept
{
    if (this != &other) {
        // With bits and count at 0 and its blocks moved out, the source is an empty set that can
        // be filled again.
        mStored = std::exchange(other.mStored, 0u);
        mCount = std::exchange(other.mCount, 0);
        std::copy(other.mPlace, other.mPlace + kSlots, mPlace);
        // Inline places from mCount on were never made and must not be read.
        for (int place = 0; place < std::min(mCount, kInline); ++place)
            new (&mInline.lines[place]) Outline(other.mInline.lines[place]);
        std::move(other.mBlocks, other.mBlocks + kBlocks, mBlocks);
    }
    return *this;
}

void OutlineSlots::clear()
{
    // In place: the places are written again as lines are stored.
    mStored = 0;
    mCount = 0;
    for (std::unique_ptr<Outline[]>& block : mBlocks)
        block.reset();
}

Outline& OutlineSlots::edit(int slot)
{
    if (holds(slot))
        return lineAt(mPlace[slot]);
    const int place = mCount++;
    // Place 2 gives 4, so shift 2 and the first block; place 6 gives 8, the start of the second;
    // place 29 gives 31, the last line of the third. Below place 2 the shift goes unused.
    const int shift = 31 - __builtin_clz(unsigned(place + kInline));
    if (place >= kInline && !mBlocks[shift - 2])
        mBlocks[shift - 2].reset(new Outline[size_t(1) << shift]);
    mStored |= 1u << slot;
    mPlace[slot] = uint8_t(place);
    // A line in the slots themselves is made here; one in a block was made with it.
    if (place < kInline)
        return *new (&mInline.lines[place]) Outline();
    return lineAt(place);
}

bool OutlineSlots::operator==(const OutlineSlots& other) const
{
    // Compared by slot and not by place, since equal lines stored in another order lie at other
    // places.
    for (int slot = 0; slot < kSlots; ++slot) {
        if ((*this)[slot] != other[slot])
            return false;
    }
    return true;
}

OutlineData OutlineData::blend(OutlineData a, const OutlineData& b)
{
    // Two empty lines blend to the empty line, so only the slots either stores change.
    const auto blendSlot = [&a, &b](int slot, const Outline&) {
        const Outline mixed = Outline::blend(a.lines[slot], b.lines[slot]);
        a.lines.edit(slot) = mixed;
    };
    // The slots of a come first: the second pass stores new slots in a, and these would be blended
    // twice if the passes were swapped.
    a.lines.forEach(blendSlot);
    b.lines.forEach([&](int slot, const Outline& line) {
        if (!a.lines.holds(slot))
            blendSlot(slot, line);
    });
    if (a.key == QMath::IVec2(-1, -1))
        a.key = b.key;
    return a;
}

bool OutlineData::operator==(const OutlineData& other) const
{
    return key == other.key && lines == other.lines;
}

bool OutlineData::hasLine() const
{
    // A stored slot may still have width 0, so a set bit in mStored is not enough.
    return std::any_of(lines.begin(), lines.end(), [](const Outline& o) { return o.hasLine(); });
}
