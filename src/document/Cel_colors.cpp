// The colour statistics of a cel: its distinct R, G, B values among visible cells
// or pixels. They are not recomputed while a stroke is in progress.
#include "document/Cel.h"

#include "document/CelDocument.h"
#include "document/DocData.h"

#include <vector>

namespace {

constexpr uint32_t kRGBMask = 0x00FFFFFFu;

// Visits the colour word of every visible cell of the canvas rectangle.
template <typename Visit> void forEachVisibleCell(const FavelGrid& cells, Visit visit)
{
    const DocData& doc = celDocument().getDocData();
    cells.forEach(doc.x0, doc.x1, doc.y0, doc.y1, [&](int, int, const Favel& cell) {
        if (cell.isVisible())
            visit(cell.colorWord());
    });
}

int countDistinctColors(const FavelGrid& cells)
{
    std::vector<uint64_t> seen((kRGBMask + 1) / 64, 0);
    int count = 0;
    forEachVisibleCell(cells, [&](uint32_t word) {
        const uint32_t rgb = word & kRGBMask;
        uint64_t& bits = seen[rgb / 64];
        const uint64_t bit = uint64_t(1) << (rgb % 64);
        count += (bits & bit) ? 0 : 1;
        bits |= bit;
    });
    return count;
}

} // namespace

void Cel::doColorCountUpdate()
{
    if (celDocument().doingStroke())
        return;
    if (mColorListStale) {
        const ImageData* picture = image();
        const FavelCells cells = favels();
        if (picture)
            mColorCount = picture->getColorCount();
        else if (cells)
            mColorCount = countDistinctColors(*cells);
        else
            mColorCount = 0;
    } else {
        mColorCount = int(mColorList.size());
    }
    mColorCountStale = false;
}

void Cel::doColorListUpdate()
{
    if (celDocument().doingStroke())
        return;
    mColorList.clear();
    const ImageData* picture = image();
    const FavelCells cells = favels();
    if (picture)
        picture->getColorList(mColorList);
    else if (cells)
        forEachVisibleCell(*cells, [&](uint32_t word) { mColorList[word & kRGBMask] = 1; });
    mColorCount = int(mColorList.size());
    mColorCountStale = false;
    mColorListStale = false;
}
