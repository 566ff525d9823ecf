// The shard mode's copy of a cel's cells: one 8-byte entry per cell of the cel's
// bounds, with the supershapes merged and runs of transparent entries counted so
// that the renderer can skip them. It is kept until the cel's record changes.
#include "document/Cel.h"

#include "document/CelDocument.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "modes/ShardDrawer.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr int kAnchorByte = 4;
constexpr int kShapeByte = 5;
constexpr int kRunByte = 6;

// Marks the supershapes whose member cells all lie in the box and share the
// anchor's colour: the members but the anchor lose their colour.
void mergeShapes(Cel& cel, const ShardDrawer& shards, Cel::ShardGeometry& g)
{
    const int columns = g.x1 - g.x0 + 1;
    const auto entry = [&](int x, int y) {
        return g.cells.data + (int64_t(y - g.y0) * columns + (x - g.x0)) * Cel::ShardGeometry::kEntryBytes;
    };
    for (int y = g.y0; y <= g.y1; ++y)
        for (int x = g.x0; x <= g.x1; ++x) {
            const uint32_t color = cel.cellAt(QMath::IVec2(x, y)).colorWord();
            const ShardDrawer::ShapeSlot& slot = shards.slotAt(x, y);
            if (!color || slot.disabled[0] || slot.disabled[1] || slot.shape < 0 ||
                slot.shape >= int(shards.mShapes.size()))
                continue;
            const std::vector<QMath::IVec2>& members = shards.mShapes[slot.shape];
            const bool fits = std::all_of(members.begin(), members.end(), [&](QMath::IVec2 d) {
                const QMath::IVec2 m(x + d.x, y + d.y);
                return m.x >= g.x0 && m.x <= g.x1 && m.y >= g.y0 && m.y <= g.y1 && cel.cellAt(m).colorWord() == color;
            });
            if (!fits)
                continue;
            for (const QMath::IVec2 d : members) {
                unsigned char* e = entry(x + d.x, y + d.y);
                e[kShapeByte] = uint8_t(slot.shape);
                if (d.x == 0 && d.y == 0)
                    e[kAnchorByte] = 1;
                else
                    std::memset(e, 0, 4);
            }
        }
}

// Byte 6 of each entry: how many entries after it are transparent, at most 255.
void countTransparentRuns(BinaryData& cells)
{
    const int n = cells.size / Cel::ShardGeometry::kEntryBytes;
    int run = 0;
    for (int i = n - 1; i >= 1; --i) {
        const unsigned char* e = cells.data + int64_t(i) * Cel::ShardGeometry::kEntryBytes;
        run = e[3] ? 0 : std::min(run + 1, 255);
        cells.data[int64_t(i - 1) * Cel::ShardGeometry::kEntryBytes + kRunByte] = uint8_t(run);
    }
}

} // namespace

Cel::ShardGeometry Cel::getCompressedGeometry()
{
    Cel* content = resolve();
    if (!content)
        return ShardGeometry();
    if (content != this)
        return content->getCompressedGeometry();
    // A geometry without entries is made again: the display mode may have changed.
    const BinaryData record = createSaveData(true, true);
    if (int32_t(record.hash) != mGeometry.key || !mGeometry.cells.valid)
        mGeometry = generateCompressedGeometry();
    return mGeometry;
}

Cel::ShardGeometry Cel::generateCompressedGeometry()
{
    ScopedBlock block("generateCompressedGeometry");
    ShardGeometry g;
    if (!favels())
        return g;
    g.key = int32_t(createSaveData(true, true).hash);
    const int x0 = mBoundsMin.x, y0 = mBoundsMin.y;
    const int x1 = std::min(FavelApp::FAVEL_WIDTH - 1, mBoundsMax.x + 4);
    const int y1 = std::min(FavelApp::FAVEL_HEIGHT - 1, mBoundsMax.y + 2);
    const auto* shards = dynamic_cast<const ShardDrawer*>(celDocument().getCurrentDrawer());
    if (mBoundsEmpty || x1 < x0 || y1 < y0 || !shards)
        return g;
    const int64_t bytes = int64_t(x1 - x0 + 1) * (y1 - y0 + 1) * ShardGeometry::kEntryBytes;
    unsigned char* storage = bytes <= INT_MAX ? new (std::nothrow) unsigned char[bytes]() : nullptr;
    if (!storage) {
        Loggin::instance()(LOG_WARN, "No memory for the shard geometry of %lld bytes\n", (long long)bytes);
        return g;
    }
    g.x0 = x0, g.y0 = y0, g.x1 = x1, g.y1 = y1;
    g.cells = BinaryData(storage, int(bytes), true);
    unsigned char* e = storage;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x, e += ShardGeometry::kEntryBytes)
            std::memcpy(e, cellAt(QMath::IVec2(x, y)).color, 4);
    mergeShapes(*this, *shards, g);
    countTransparentRuns(g.cells);
    return g;
}
