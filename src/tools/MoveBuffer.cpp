/*
 * Holds lifted cells as a flat list of records plus a map of outline entries keyed by cell, and
 * moves them, merges them into another store or turns them into bytes and back. Code that moves or
 * removes a record must treat the outline entry of its cell alike, since nothing else ties the two
 * together. mMin and mMax are cached: Placement::finish and fromData refresh them, while the
 * removal methods leave that to the caller. fromData fills a second buffer and takes it over as
 * its last step.
 */
#include "tools/MoveBuffer.h"

#include "color/ColorMath.h"
#include "document/GridLimits.h"
#include "foundation/Loggin.h"
#include "foundation/UtilBinary.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

Favel* MoveBuffer::favelAt(QMath::IVec2 pos)
{
    if (mLookup.table && GridLimits::contains(pos.x, pos.y)) {
        // The table is row by row: on a grid 100 wide, column 3 of row 2 is entry 203.
        const size_t cell = size_t(pos.x) + size_t(pos.y) * size_t(GridLimits::width);
        const int64_t at = cell < mLookup.table->size() ? (*mLookup.table)[cell] : -1;
        Favel* record = at >= 0 && size_t(at) < favels.size() ? &favels[size_t(at)] : nullptr;
        // The record's own position decides, as a table entry may point at a record that has since
        // moved or been swapped. A miss here is final; the search below serves unbound buffers and
        // positions off the grid.
        return record && record->x == pos.x && record->y == pos.y ? record : nullptr;
    }
    const auto it = std::find_if(favels.begin(), favels.end(),
                                 [pos](const Favel& cell) { return cell.x == pos.x && cell.y == pos.y; });
    return it == favels.end() ? nullptr : &*it;
}

namespace {

struct Box {
    QMath::IVec2 min;
    QMath::IVec2 max;
    void widen(int x, int y)
    {
        min = QMath::IVec2(std::min(min.x, x), std::min(min.y, y));
        max = QMath::IVec2(std::max(max.x, x), std::max(max.y, y));
    }
};

Box boxOf(const MoveBuffer& buffer, bool paintedOnly, int empty)
{
    // The box starts inside out, so the first point widened in sets both corners. With no points
    // it stays that way, and min > max tells the caller it is empty.
    Box box{QMath::IVec2(empty, empty), QMath::IVec2(-empty, -empty)};
    for (const Favel& cell : buffer.favels) {
        if (!paintedOnly || cell.color[3] != 0)
            box.widen(cell.x, cell.y);
    }
    // Outline entries count whether or not a painted record shares their cell.
    for (const auto& entry : buffer.outlines.cells)
        box.widen(entry.first.x, entry.first.y);
    return box;
}

} // namespace

void MoveBuffer::getBounds(QMath::IVec2& min, QMath::IVec2& max) const
{
    // Unlike updateBounds, this takes in records with zero alpha too.
    const Box box = boxOf(*this, false, INT_MAX);
    min = box.min;
    max = box.max;
}

void MoveBuffer::updateBounds()
{
    const Box box = boxOf(*this, true, 9999);
    mMin = box.min;
    mMax = box.max;
}

void MoveBuffer::Placement::moveOutline(const Favel& record, QMath::IVec2 shown)
{
    // Looks the entry up by the record's old cell, so it has to run before place writes the new x
    // and y.
    const auto line = mBuffer.outlines.cells.find(QMath::IVec2(record.x, record.y));
    if (line == mBuffer.outlines.cells.end())
        return;
    OutlineData copy = line->second;
    // The entry carries its cell itself as well as being keyed by it, and both must agree.
    copy.key = shown;
    mMoved.cells[shown] = copy;
}

void MoveBuffer::updateBounds(QMath::IVec2 paintedMin, QMath::IVec2 paintedMax)
{
    Box box{paintedMin, paintedMax};
    for (const auto& entry : outlines.cells)
        box.widen(entry.first.x, entry.first.y);
    mMin = box.min;
    mMax = box.max;
}

void MoveBuffer::Placement::finish(Bounds bounds)
{
    // Entries are gathered in a separate map because old and new cells overlap: moving in place by
    // one column would overwrite a neighbour's entry before it had been moved. Entries with no
    // record at their cell are not carried over. The swap comes before the bounds, which read the
    // new cells.
    mBuffer.outlines = std::move(mMoved);
    mBuffer.updateBounds(bounds.min, bounds.max);
}

void MoveBuffer::removeTile(int column, int row)
{
    for (size_t i = 0; i < favels.size();) {
        if (favels[i].x == column && favels[i].y == row) {
            // The order of the records is not kept. i stays put so that the record swapped in is
            // tested as well.
            favels[i] = favels.back();
            favels.pop_back();
        } else {
            ++i;
        }
    }
    outlines.cells.erase(QMath::IVec2(column, row));
}

void MoveBuffer::removeOutOfBounds(const DocData& canvas)
{
    // The lower edges are inside and the upper ones outside: with x0 = 0 and x1 = 64, column 63
    // stays and column 64 goes.
    auto inside = [&canvas](int x, int y) { return x >= canvas.x0 && x < canvas.x1 && y >= canvas.y0 && y < canvas.y1; };
    for (size_t i = 0; i < favels.size();) {
        if (!inside(favels[i].x, favels[i].y)) {
            favels[i] = favels.back();
            favels.pop_back();
        } else {
            ++i;
        }
    }
    for (auto it = outlines.cells.begin(); it != outlines.cells.end();)
        it = inside(it->first.x, it->first.y) ? std::next(it) : outlines.cells.erase(it);
}

void MoveBuffer::blendInto(FavelStore& target, const DocData& canvas) const
{
    auto onCanvas = [&canvas](int x, int y) { return x >= canvas.x0 && x < canvas.x1 && y >= canvas.y0 && y < canvas.y1; };
    for (const Favel& record : favels) {
        Favel* under = onCanvas(record.x, record.y) ? target.favelAt(QMath::IVec2(record.x, record.y)) : nullptr;
        if (!under)
            continue;
        const QMath::Vec4 c = blendProperly(Util::colorFromBytes(under->color), Util::colorFromBytes(record.color));
        // A blend that ends fully clear leaves the cell below untouched, its other data included.
        if (c.w != 0.0f) {
            under->setHData(record.hdata());
            Util::colorToBytes(c, under->color);
        }
    }
    for (const auto& entry : outlines.cells) {
        if (!onCanvas(entry.first.x, entry.first.y))
            continue;
        // Indexing adds a blank entry where the target has none, so the blend below works for both
        // cases.
        OutlineData& mine = target.outlines.cells[entry.first];
        mine = OutlineData::blend(mine, entry.second);
        for (Outline& slot : mine.lines)
            slot.flagged = 0;
    }
    target.outlines.updateOrderedList(false);
    target.dirtyCache();
}

std::vector<char> MoveBuffer::toData() const
{
    // Summed in 64 bits, so that a huge buffer reaches the test below without wrapping. With
    // 20-byte records, 1000 of them and 2 outline entries reserve 10 + 20000 + 3856 = 23866 bytes.
    const int64_t reserved =
        kHeaderBytes + kRecordBytes * int64_t(favels.size()) + kOutlineReserve * int64_t(outlines.cells.size());
    if (reserved > INT_MAX) {
        Loggin::instance()(LOG_WARN, "The floating cells are too many for the clipboard (%lld bytes)\n",
                           (long long)reserved);
        return {};
    }
    Util::ByteWriter out{size_t(reserved)};
    Util::writeByte('f', out);
    Util::writeByte('v', out);
    Util::writeUInt32(unsigned(favels.size()), out);
    Util::writeUInt32(unsigned(outlines.cells.size()), out);
    out.writeBytes(favels.data(), favels.size() * sizeof(Favel));
    for (const auto& entry : outlines.cells)
        entry.second.toData(entry.first, out);
    const size_t written = out.size();
    // Outline entries may write less than their reserve; the rest is zeroed. fromData goes by the
    // counts and doesn't look at this tail.
    std::memset(out.grow(size_t(reserved) - written), 0, size_t(reserved) - written);
    std::printf("MoveBuffer::ToData:  Size:  %i.  Pos:  %i\n", int(reserved), int(written));
    return out.take();
}

namespace {

// Why a record can't be taken, or null.
const char* recordProblem(const Favel& record, int textureCount)
{
    if (!GridLimits::contains(record.x, record.y))
        return "a cell lies outside the grid";
    // Computed in 64 bits after the grid test. fromData's search for duplicates relies on this
    // match, as it compares indices alone.
    if (int64_t(record.index) != int64_t(record.x) + int64_t(record.y) * GridLimits::width)
        return "a cell's index disagrees with its column and row";
    if (int(record.texID) >= textureCount)
        return "a cell names a texture the document doesn't have";
    return nullptr;
}

// Returns false so that a caller can log, report and fail in one return statement.
bool refuse(std::string* problem, const std::string& why)
{
    Loggin::instance()(LOG_WARN, "The pasted cells were refused: %s\n", why.c_str());
    if (problem)
        *problem = why;
    return false;
}

void printFirstBytes(const unsigned char* data, int64_t length)
{
    std::printf("the first few:");
    for (int64_t i = 0; i < std::min<int64_t>(length, 64); ++i)
        std::printf("%i ", int(data[i]));
    std::printf("\n");
}

} // namespace

bool MoveBuffer::fromData(const unsigned char* data, int64_t length, int textureCount, std::string* problem)
{
    // Two letters and two four-byte counts make ten bytes, so past this test the header can be
    // read without further checks.
    if (!data || length <= 9) {
        Loggin::instance()(LOG_ECHO, "Not enough clipboard data\n");
        return refuse(problem, "not enough clipboard data");
    }
    if (data[0] != 'f' || data[1] != 'v') {
        Loggin::instance()(LOG_ECHO, "First two clipboard bytes aren't fv, they're %i and %i! (p = %p)\n", int(data[0]),
                           int(data[1]), static_cast<const void*>(data));
        printFirstBytes(data, length);
        return refuse(problem, "the data doesn't hold cells");
    }
    Util::ByteReader in(data + 2, uint64_t(length - 2));
    const uint32_t n = Util::readUInt32(in);
    const uint32_t m = Util::readUInt32(in);
    std::printf("Have %u favels and lines on %u of them\n", n, m);
    MoveBuffer read;
    // The claimed count is capped by what the bytes can hold: a claim of four billion records with
    // 200 bytes left reserves 10 at 20 bytes each.
    read.favels.reserve(size_t(std::min<uint64_t>(n, in.remaining() / uint64_t(kRecordBytes))));
    for (uint32_t i = 0; i < n; ++i) {
        const char* at = in.consume(uint64_t(kRecordBytes));
        if (!at) {
            Loggin::instance()(LOG_WARN, "Ran out of data.  Read %i favels out of %u\n", int(i), n);
            return refuse(problem, "the cells are cut short");
        }
        Favel record;
        // Copied out rather than cast, because the bytes need not be aligned for a record.
        std::memcpy(&record, at, sizeof record);
        if (const char* why = recordProblem(record, textureCount))
            return refuse(problem, why);
        read.favels.push_back(record);
    }
    std::vector<int32_t> indices(read.favels.size());
    std::transform(read.favels.begin(), read.favels.end(), indices.begin(), [](const Favel& f) { return f.index; });
    // Sorting puts equal indices side by side, which finds repeats without comparing every pair.
    std::sort(indices.begin(), indices.end());
    if (std::adjacent_find(indices.begin(), indices.end()) != indices.end())
        return refuse(problem, "a cell is there twice");
    if (uint64_t(m) > in.remaining() / uint64_t(OutlineData::kMinRecordBytes))
        return refuse(problem, "more outline entries than the data can hold");
    for (uint32_t i = 0; i < m; ++i) {
        OutlineData entry;
        if (!entry.fromData(in))
            return refuse(problem, "an outline entry is cut short or damaged");
        if (!GridLimits::contains(entry.key.x, entry.key.y))
            return refuse(problem, "an outline entry lies outside the grid");
        // An outline entry that repeats a cell replaces the earlier one instead of being refused.
        read.outlines.cells[entry.key] = entry;
    }
    read.outlines.updateOrderedList(false);
    read.updateBounds();
    *this = read;
    return true;
}
