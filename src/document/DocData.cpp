// The document settings: comparison, the 1024-byte block, wrapping and the
// canvas rectangle's limits.
#include "document/DocData.h"

#include "document/GridLimits.h"
#include "foundation/Loggin.h"
#include "foundation/Settings.h"
#include "foundation/UtilStrings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
using FocusFrame = DocData::FocusFrame;

// Every named field of the block: its offset, where it lives, and whether
// comparison and updateTo use it. Bytes 48..63 and 72..107 are the run-time
// buffers' and stay zero.
template <typename Visit> void forEachField(Visit&& f)
{
    // Comparison, copying, reading and writing all walk this one table. The member's type picks
    // the put or get overload and with it the number of bytes, so a field given a wider type would
    // run into the next offset.
    f(0, &DocData::x0, true);
    f(4, &DocData::x1, true);
    f(8, &DocData::y0, true);
    f(12, &DocData::y1, true);
    f(16, &DocData::gridColor, true);
    f(24, &DocData::glowAmount, true);
    f(28, &DocData::glowRadius, true);
    f(32, &DocData::glowInvert, true);
    f(36, &DocData::canvasColor, true);
    f(40, &DocData::canvasMode, true);
    f(41, &DocData::glowOff, true);
    f(44, &DocData::outlineWidth, true);
    // A field marked false is still written and read with the block; only comparison and updateTo
    // pass over it.
    f(64, &DocData::hasCustomGlow, false);
    f(65, &DocData::gridDisabled, false);
    f(66, &DocData::exportBorders, true);
    f(108, &DocData::Favturing, true);
    f(112, &DocData::zoom, false);
    f(116, &DocData::viewPanX, false);
    f(120, &DocData::viewPanY, false);
    f(124, &DocData::halftone, true);
    f(125, &DocData::reservedByte125, true);
    f(126, &DocData::showTimeline, true);
    f(127, &DocData::newDocument, false);
    f(128, &DocData::fps, true);
    f(132, &DocData::loopPlayback, false);
    f(133, &DocData::pickerFlagA, true);
    f(134, &DocData::pickerFlagB, true);
    f(135, &DocData::exportCropMode, true);
    f(136, &DocData::reservedFloat136, true);
    f(140, &DocData::reservedFloat140, true);
    f(144, &DocData::reservedByte144, true);
    f(148, &DocData::exportWidth, true);
    f(152, &DocData::exportHeight, true);
    f(156, &DocData::reservedByte156, true);
    f(160, &DocData::focusFrame, true);
    f(176, &DocData::reservedByte176, true);
    f(177, &DocData::perCelGlow, true);
    f(178, &DocData::perCelOpacity, true);
    f(179, &DocData::tweening, true);
    f(180, &DocData::wrapPreview, true);
    f(181, &DocData::propertyLooping, true);
    f(182, &DocData::pointGrid, false);
    f(183, &DocData::pixelsPerCell, true);
    f(184, &DocData::reservedByte184, true);
    f(185, &DocData::pixelScale, true);
    f(186, &DocData::premultiplied, true);
    f(187, &DocData::sizeInPixels, true);
    f(188, &DocData::pixelWidth, true);
    f(192, &DocData::pixelHeight, true);
    f(196, &DocData::antiAliasOff, true);
    f(197, &DocData::vectorMode, true);
    f(198, &DocData::showPixelGrid, false);
    f(199, &DocData::noSquaresOffer, false);
}

// The bytes no field names, kept as they were read.
struct Span {
    int offset;
    int size;
};
// With the named fields and kRunTime, these spans cover the 1024 bytes without overlap; the last
// ends at 200 + 824. A field added inside a span must shrink it, or writeBlock, which copies the
// spans last, would overwrite the field.
constexpr Span kUnnamed[] = {{20, 4}, {33, 3}, {42, 2}, {67, 5}, {109, 3}, {145, 3}, {157, 3}, {200, 824}};
// Where the run-time buffers' pointers and sizes lie in the present layout.
constexpr Span kRunTime[] = {{48, 16}, {72, 36}};

void put(unsigned char* at, uint32_t v)
{
    // Shifting fixes the lowest byte first whatever the machine's own order: 0x11223344 is stored
    // as 44 33 22 11.
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(v >> (8 * i));
}
void put(unsigned char* at, int32_t v) { put(at, uint32_t(v)); }
void put(unsigned char* at, float v)
{
    // The float's bits are copied, not converted, so the value comes back exactly.
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    put(at, bits);
}
void put(unsigned char* at, uint8_t v) { at[0] = v; }
void put(unsigned char* at, int8_t v) { at[0] = uint8_t(v); }
void put(unsigned char* at, const FocusFrame& v)
{
    const float corners[] = {v.x0, v.x1, v.y0, v.y1};
    for (int i = 0; i < 4; ++i)
        put(at + 4 * i, corners[i]);
}

void get(const unsigned char* at, uint32_t& v)
{
    // The bytes are merged with OR, so whatever v held must be cleared first.
    v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(at[i]) << (8 * i);
}
void get(const unsigned char* at, int32_t& v)
{
    uint32_t bits;
    get(at, bits);
    v = int32_t(bits);
}
void get(const unsigned char* at, float& v)
{
    uint32_t bits;
    get(at, bits);
    std::memcpy(&v, &bits, 4);
}
void get(const unsigned char* at, uint8_t& v) { v = at[0]; }
void get(const unsigned char* at, int8_t& v) { v = int8_t(at[0]); }
void get(const unsigned char* at, FocusFrame& v)
{
    float* corners[] = {&v.x0, &v.x1, &v.y0, &v.y1};
    for (int i = 0; i < 4; ++i)
        get(at + 4 * i, *corners[i]);
}

template <typename T> bool same(const T& a, const T& b)
{
    return a == b;
}
// FocusFrame has no operator== for the template above to use; this overload is preferred for it.
bool same(const FocusFrame& a, const FocusFrame& b)
{
    return a.x0 == b.x0 && a.x1 == b.x1 && a.y0 == b.y0 && a.y1 == b.y1;
}

uint32_t colorBytes(QMath::Vec4 c)
{
    uint32_t bytes = 0;
    // The clamp keeps a channel from spilling into its neighbour's byte. The cast truncates, so
    // 0.5 gives 127.
    for (int i = 0; i < 4; ++i)
        bytes |= uint32_t(std::clamp(c[i], 0.0f, 1.0f) * 255.0f) << (8 * i);
    return bytes;
}

int64_t wrap(int64_t v, int64_t origin, int64_t size)
{
    // The remainder takes the sign of v - origin, so size is added before the second remainder:
    // with origin 0 and size 36, -1 gives -1, then 35. size must not be 0, and 64 bits hold the
    // difference of two 32-bit values.
    return origin + ((v - origin) % size + size) % size;
}
} // namespace

bool DocData::operator==(const DocData& other) const
{
    bool equal = true;
    // Floats are compared by value, so 0.0 equals -0.0. The unnamed bytes in reservedBytes take no
    // part.
    forEachField([&](int, auto member, bool compared) {
        if (compared && !same(this->*member, other.*member))
            equal = false;
    });
    return equal;
}

void DocData::updateTo(const DocData& other)
{
    // Uses the same flag as operator==, so the records then compare equal unless a copied field is
    // NaN.
    forEachField([&](int, auto member, bool compared) {
        if (compared)
            this->*member = other.*member;
    });
}

int DocData::canvasWidth() const
{
    // The difference is taken in 64 bits because the two edges may lie further apart than an int
    // holds. A reversed or empty rectangle gives 2, which also keeps wrapIndex from dividing by 0.
    return int(std::clamp<int64_t>(int64_t(x1) - x0, kMinCanvasCells, INT32_MAX));
}

int DocData::canvasHeight() const
{
    return int(std::clamp<int64_t>(int64_t(y1) - y0, kMinCanvasCells, INT32_MAX));
}

QMath::IVec2 DocData::wrapIndex(QMath::IVec2 p) const
{
    return QMath::IVec2(int(wrap(p.x, x0, canvasWidth())), int(wrap(p.y, y0, canvasHeight())));
}

DocData::ShownCell DocData::tiledCell(QMath::IVec2 p, int gridWidth) const
{
    // Uses the true extents, not canvasWidth's minimum, so an empty rectangle shows no cell.
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0)
        return {p, -1};
    // The same double remainder as wrap: on a canvas 4..10, column 3 gives -1, then 5, and lands
    // on 9. The index below counts in rows of the grid, not of the canvas.
    const QMath::IVec2 at(x0 + ((p.x - x0) % w + w) % w, y0 + ((p.y - y0) % h + h) % h);
    return {at, at.x + at.y * gridWidth};
}

void DocData::setCanvasRect(int left, int top, int right, int bottom)
{
    // Raising the grid to the minimum keeps each clamp's upper limit from falling below its lower
    // one, which std::clamp does not allow.
    const int columns = std::max(GridLimits::width, kMinCanvasCells);
    const int rows = std::max(GridLimits::height, kMinCanvasCells);
    // The left edge goes first and leaves two columns free for the right one: in a grid of 100
    // columns, 150..120 becomes 98..100.
    x0 = std::clamp(left, 0, columns - kMinCanvasCells);
    x1 = std::clamp(right, x0 + kMinCanvasCells, columns);
    y0 = std::clamp(top, 0, rows - kMinCanvasCells);
    y1 = std::clamp(bottom, y0 + kMinCanvasCells, rows);
}

void DocData::applyDefaultSettings(Settings& settings)
{
    // Starting from the present size lets a setting that is not given keep it. The rectangle moves
    // to the grid's origin either way.
    int width = x1 - x0, height = y1 - y0;
    settings.getValue("canvasWidth", width);
    settings.getValue("canvasHeight", height);
    setCanvasRect(0, 0, width, height);
    std::string color;
    if (settings.getValue("gridColor", color))
        gridColor = colorBytes(Util::colorFromZiz(color));
    if (settings.getValue("canvasColor", color))
        canvasColor = colorBytes(Util::colorFromZiz(color));
    bool flag = false;
    if (settings.getValue("gridoff", flag))
        gridDisabled = flag ? 1 : 0;
    if (settings.getValue("transparentcanvas", flag))
        canvasMode = flag ? 1 : 0;
    settings.getValue("outlineWidth", outlineWidth);
    settings.getValue("glowRadius", glowRadius);
    settings.getValue("glowAmount", glowAmount);
}

void DocData::writeBlock(unsigned char* block) const
{
    std::memset(block, 0, kBlockBytes);
    forEachField([&](int offset, auto member, bool) { put(block + offset, this->*member); });
    // The run-time spans are in neither table, so they keep the zeros from the memset.
    for (const Span& span : kUnnamed)
        std::memcpy(block + span.offset, reservedBytes.data() + span.offset, size_t(span.size));
}

void DocData::readBlock(const unsigned char* block)
{
    forEachField([&](int offset, auto member, bool) { get(block + offset, this->*member); });
    // The raw block is kept whole, run-time bytes included, because shiftOlderLayout takes older
    // fields from there.
    std::memcpy(reservedBytes.data(), block, kBlockBytes);
    Loggin& log = Loggin::instance();
    const DocData before = *this;
    // The arguments go left, top, right, bottom, while the block stores x0, x1, y0, y1.
    setCanvasRect(x0, y0, x1, y1);
    if (x0 != before.x0 || x1 != before.x1 || y0 != before.y0 || y1 != before.y1)
        log(LOG_WARN, "Canvas %i..%i x %i..%i moved into the grid: %i..%i x %i..%i\n", before.x0, before.x1,
            before.y0, before.y1, x0, x1, y0, y1);
    // Written as a negated range test so that NaN, which fails both comparisons, is replaced too.
    if (!(fps >= kMinFps && fps <= kMaxFps)) {
        log(LOG_WARN, "Frame rate %.3f is out of range; using %.1f\n", double(fps), double(DocData().fps));
        fps = DocData().fps;
    }
    if (tweening < 0) {
        log(LOG_WARN, "Tweening %i is out of range; using 0\n", int(tweening));
        tweening = 0;
    }
}

std::string DocData::refusalOfOutsideBlock(const unsigned char* block)
{
    DocData d;
    // Reads the fields without readBlock, whose repairs would hide the values to be judged.
    forEachField([&](int offset, auto member, bool) { get(block + offset, d.*member); });
    const int columns = GridLimits::width, rows = GridLimits::height;
    // In a grid of 100 columns, -5..3 clamps to 0..3 and passes, while 120..150 clamps to 100..100
    // and is refused.
    if (std::clamp(d.x0, 0, columns) >= std::clamp(d.x1, 0, columns) ||
        std::clamp(d.y0, 0, rows) >= std::clamp(d.y1, 0, rows))
        return Util::stringWithFormat("the canvas %i..%i x %i..%i holds no cell of the %i x %i grid", d.x0, d.x1,
                                      d.y0, d.y1, columns, rows);
    if (d.canvasMode > 3)
        return Util::stringWithFormat("canvas mode %i is not one of 0 to 3", int(d.canvasMode));
    if (d.pixelsPerCell < 1 || d.pixelsPerCell > kMaxOutsidePixelsPerCell)
        return Util::stringWithFormat("%i pixels per cell is outside 1 to %i", int(d.pixelsPerCell),
                                      kMaxOutsidePixelsPerCell);
    if (d.pixelScale < 1)
        return Util::stringWithFormat("pixel scale %i is below 1", int(d.pixelScale));
    // 64 bits, since the grid's size times this can exceed an int. With 100 columns, 16 pixels per
    // cell and scale 2, a width up to 3200 passes; 0 passes as well.
    const int64_t perCell = int64_t(d.pixelsPerCell) * d.pixelScale;
    if (d.pixelWidth < 0 || d.pixelHeight < 0 || d.pixelWidth > columns * perCell || d.pixelHeight > rows * perCell)
        return Util::stringWithFormat("a picture of %i x %i pixels is beyond the grid's %lld x %lld",
                                      int(d.pixelWidth), int(d.pixelHeight), (long long)(columns * perCell),
                                      (long long)(rows * perCell));
    return std::string();
}

void DocData::readOutsideBlock(const unsigned char* block)
{
    unsigned char taken[kBlockBytes];
    std::memcpy(taken, block, kBlockBytes);
    // Cleared in a copy, so that readBlock does not keep the outside run-time bytes in
    // reservedBytes either.
    for (const Span& span : kRunTime)
        std::memset(taken + span.offset, 0, size_t(span.size));
    // Whether a custom glow pattern is there is the buffer's to say, not the block's.
    const uint8_t customGlow = hasCustomGlow;
    readBlock(taken);
    hasCustomGlow = customGlow;
}

void DocData::shiftOlderLayout()
{
    unsigned char block[kBlockBytes];
    // Needs reservedBytes to hold the older block as readBlock left it, and must run once per
    // block: a second call would move the fields again.
    writeBlock(block);
    // The older layout kept fields where the present one has its run-time buffers.
    for (const Span& span : kRunTime)
        std::memcpy(block + span.offset, reservedBytes.data() + span.offset, size_t(span.size));
    // The two moves add up: older bytes from 84 on shift by 4 here and by 4 again below, so zoom
    // goes from 104 to 108 to 112. Swapping them would land fields elsewhere. Source and target
    // overlap, hence memmove.
    std::memmove(block + 70, block + 66, 59);
    std::memmove(block + 92, block + 88, 37);
    // Reading the shifted block sets the fields, repeats the range repairs on the moved values and
    // makes reservedBytes match the present layout.
    readBlock(block);
}
