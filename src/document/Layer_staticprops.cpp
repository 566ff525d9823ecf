// A layer's settings that do not change over time, and its sub-loops.
#include "document/Layer.h"

#include <algorithm>

namespace {
using StaticProps = Layer::StaticProps;

// What a record's static block holds besides the blend-mode name and the loops.
constexpr int kFixedStaticBytes = 32;
// The size counted for each loop in staticBytes.
constexpr int kLoopBytes = 15;

bool sameLoop(const Layer::CelLoop& a, const Layer::CelLoop& b)
{
    return a.start == b.start && a.end == b.end && a.active == b.active && a.mode == b.mode;
}

int16_t shifted(int16_t frame, int delta)
{
    // The sum is made in int and clamped before narrowing: 32760 moved by 10 gives 32767 and does
    // not wrap to a negative frame.
    return int16_t(std::clamp(int(frame) + delta, int(INT16_MIN), int(INT16_MAX)));
}
} // namespace

bool StaticProps::operator==(const StaticProps& o) const
{
    return name == o.name && visible == o.visible && locked == o.locked && onionSkin == o.onionSkin &&
           pivot.x == o.pivot.x && pivot.y == o.pivot.y && hideGridOnEmpty == o.hideGridOnEmpty &&
           halftone == o.halftone && tilingMode == o.tilingMode && clipped == o.clipped && maskLayer == o.maskLayer &&
           pixelLayer == o.pixelLayer && imageSizeMode == o.imageSizeMode && imageShiftX == o.imageShiftX &&
           imageShiftY == o.imageShiftY && pixelsPerCell == o.pixelsPerCell && imageFilter == o.imageFilter &&
           passGlow == o.passGlow &&
           std::equal(loops.begin(), loops.end(), o.loops.begin(), o.loops.end(), sameLoop);
}

// Moves loop ends when frames are inserted or removed at a frame. For frame 4 and delta 1, a loop
// from 4 to 8 becomes 4 to 9, while one from 5 to 8 becomes 6 to 9.
void StaticProps::adjustLoops(int frame, int delta)
{
    for (Layer::CelLoop& loop : loops) {
        // The start uses a strict test and the end does not, so a loop that begins at the frame
        // grows around an insertion there.
        if (loop.start > frame)
            loop.start = shifted(loop.start, delta);
        if (loop.end >= frame)
            loop.end = shifted(loop.end, delta);
    }
}

bool StaticProps::loopsContainFrame(int frame, bool activeOnly) const
{
    return std::any_of(loops.begin(), loops.end(), [&](const Layer::CelLoop& loop) {
        // Both ends belong to the loop: 4 to 8 contains 4 and 8.
        return (!activeOnly || loop.active) && loop.start <= frame && frame <= loop.end;
    });
}

bool StaticProps::addLoop(const Layer::CelLoop& loop)
{
    // A full list refuses the loop and stays unchanged.
    if (int(loops.size()) >= Layer::kMaxLoops)
        return false;
    loops.push_back(loop);
    return true;
}

bool StaticProps::setBlendMode(const std::string& shaderName)
{
    // The length counts bytes, not characters; a name of exactly the maximum is accepted.
    if (int(shaderName.size()) > Layer::kMaxBlendModeLength)
        return false;
    blendMode = shaderName;
    return true;
}

int StaticProps::staticBytes() const
{
    // One byte is added to the name's length. The name Normal with two loops gives 32 + 6 + 1 + 30
    // = 69.
    const size_t bytes = size_t(kFixedStaticBytes) + blendMode.size() + 1 + loops.size() * size_t(kLoopBytes);
    return int(std::min<size_t>(bytes, INT32_MAX));
}
