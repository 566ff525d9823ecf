#pragma once
// The cell move buffer: whole cell records lifted out of the current cel with their
// outline entries, floating until they are dropped back. It is a value type: undo
// records, the clipboard and the transform tools keep copies of it. Its bytes on the
// clipboard ("FAVELS") are the counts big-endian, then the records as they lie in
// memory, then the outline records, padded to a reserved length.
#include "document/DocData.h"
#include "document/FavelStore.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class MoveBuffer : public FavelStore {
public:
    // The bytes the clipboard form reserves per outline entry.
    static constexpr int64_t kOutlineReserve = 1928;
    static constexpr int64_t kHeaderBytes = 10;
    static constexpr int64_t kRecordBytes = int64_t(sizeof(Favel));

    MoveBuffer() = default;
    // The application's floating buffer looks its records up by grid cell in this
    // table (the selection's, whose entries are parallel to the records). Copies
    // start unbound, and assigning to a buffer keeps the target's own binding.
    explicit MoveBuffer(const std::vector<int64_t>* lookup) { mLookup.table = lookup; }

    // Through the bound lookup table when there is one, else by search.
    Favel* favelAt(QMath::IVec2 pos) override;

    void clear()
    {
        favels.clear();
        outlines = OutlineMap();
    }
    bool hasContent() const { return !favels.empty() || !outlines.cells.empty(); }
    // The grid box of every held record and outline entry, inclusive.
    void getBounds(QMath::IVec2& min, QMath::IVec2& max) const;
    // mMin and mMax from the painted records and the outline entries; 9999 and
    // -9999 when there are none.
    void updateBounds();
    // updateBounds where the painted records' box, min to max inclusive (9999 and -9999
    // for none), is known: only the outline entries are read.
    void updateBounds(QMath::IVec2 paintedMin, QMath::IVec2 paintedMax);
    // Every record moved to a new cell in one pass: placeEach, or place for each record
    // and then finish, after which each outline entry is at its record's new cell and
    // the bounds are updated.
    class Placement {
    public:
        // The painted records' cells, kept by the caller in locals, which no record
        // written aliases.
        struct Bounds {
            QMath::IVec2 min{9999, 9999}, max{-9999, -9999};
        };

        explicit Placement(MoveBuffer& buffer)
            : mBuffer(buffer), mRecords(buffer.favels.data()), mOutlined(!buffer.outlines.cells.empty())
        {
        }
        // Whether outline entries follow the records: place<true> then, else place<false>.
        bool outlined() const { return mOutlined; }
        // Record i now shows at cell (a DocData::ShownCell: its cell and grid index, -1
        // off the canvas). Inline, as a move of the selection places every record.
        template <bool Outlined>
        void place(size_t i, DocData::ShownCell cell, Bounds& bounds)
        {
            Favel& record = mRecords[i];
            if (Outlined)
                moveOutline(record, cell.at);
            record.index = cell.index;
            record.x = int16_t(cell.at.x);
            record.y = int16_t(cell.at.y);
            // Field by field, which keeps the box in registers across a loop of records.
            if (record.color[3] != 0) {
                bounds.min.x = std::min(bounds.min.x, cell.at.x);
                bounds.min.y = std::min(bounds.min.y, cell.at.y);
                bounds.max.x = std::max(bounds.max.x, cell.at.x);
                bounds.max.y = std::max(bounds.max.y, cell.at.y);
            }
        }
        // Record i now shows at shown(i), for every record.
        template <typename Shown>
        void placeEach(Shown shown)
        {
            Bounds bounds;
            for (size_t i = 0; i < mBuffer.favels.size(); ++i) {
                if (mOutlined)
                    place<true>(i, shown(i), bounds);
                else
                    place<false>(i, shown(i), bounds);
            }
            finish(bounds);
        }
        void finish(Bounds bounds);

    private:
        void moveOutline(const Favel& record, QMath::IVec2 shown);

        MoveBuffer& mBuffer;
        Favel* mRecords;
        bool mOutlined;
        OutlineMap mMoved;
    };

    // A memory estimate: the records and the reserved bytes of the outline entries.
    size_t dataSize() const { return favels.size() * sizeof(Favel) + outlines.cells.size() * size_t(kOutlineReserve); }

    // Removal swaps the last record in; the moved record is examined next.
    void removeTile(int column, int row);
    // Keeps what lies inside the canvas rectangle.
    void removeOutOfBounds(const DocData& canvas);

    // Composites the records that lie on the canvas over the store's cells and
    // blends the outline entries on the canvas into its own; the buffer keeps its content.
    void blendInto(FavelStore& target, const DocData& canvas) const;

    // The clipboard bytes, zero-padded to the reserved length 10 + 20 N + 1928 M;
    // empty when that length does not fit an int.
    std::vector<char> toData() const;
    // Replaces the content by clipboard bytes. Outside data: counts are checked
    // against the bytes there before anything is allocated, and a payload that is
    // short, cut off, or holds a record whose index disagrees with its column and
    // row, that leaves the grid, that repeats a cell or names a texture at or past
    // textureCount, or an outline block outside the grid, is refused with the reason
    // in problem; a refused payload leaves the buffer as it was.
    bool fromData(const unsigned char* data, int64_t length, int textureCount, std::string* problem = nullptr);

    std::vector<Favel> favels;
    QMath::IVec2 mMin;
    QMath::IVec2 mMax;

private:
    struct Lookup {
        Lookup() = default;
        Lookup(const Lookup&) {}
        Lookup& operator=(const Lookup&) { return *this; }
        const std::vector<int64_t>* table = nullptr;
    };
    Lookup mLookup;
};
