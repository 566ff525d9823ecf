#pragma once
// The open document: the cel table, the layer table and tree, the frame table
// (each frame keeps its cels up to the highest layer slot that shows one), the
// document settings, the indexes over the tables, the current cel's place and the
// cell selection. It is the document its cels and layers ask (CelDocument). What
// only the program knows (the canvas, the display mode, the stroke, the floating
// cells, the shaders) and what follows a change of the tables (caches, previews,
// the current tool) a program adds by deriving; a plain Document answers as a
// document without a program, so that the tables also live without one.
#include "document/Cel.h"
#include "document/CelDocument.h"
#include "document/DocData.h"
#include "document/Favel.h"
#include "document/GridLimits.h"
#include "document/KeyFrame.h"
#include "document/Layer.h"
#include "document/TableIndexes.h"
#include "foundation/QMath.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class MoveBuffer;

class Document : public CelDocument {
public:
    Document() = default;
    virtual ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // The cell grid's columns and rows (GridLimits), and the tables' limits.
    static inline int& FAVEL_WIDTH = GridLimits::width;
    static inline int& FAVEL_HEIGHT = GridLimits::height;
    static constexpr int kMaxCels = GridLimits::kMaxCels;
    static constexpr int kMaxLayers = GridLimits::kMaxLayers;
    static constexpr int kMaxFrames = GridLimits::kMaxFrames;

    // The cel table (Document_celtable.cpp); a cel's index is its table position.
    int getCelCount() const { return int(mCels.size()); }
    // Null outside the table. Inline: most lookups of a cel end here.
    Cel* getCelAtIndex(int index) const { return index >= 0 && index < getCelCount() ? mCels[size_t(index)] : nullptr; }
    // The cel at hint when it has the id, else the first with it; null when none.
    Cel* getCelByUID(uint32_t uid, int hint) const final;
    // A random cel id that is neither 0 nor used by a cel of the table.
    uint32_t newCelUID() const final;
    // Appends a cel, which the table then owns, and stores its index; -1 when full.
    int adoptCel(Cel* cel);
    // Gives a cel of the table another id.
    void setCelUID(Cel& cel, uint32_t uid);
    // Deletes every cel and empties the frame table.
    void clearCels();
    // Removed cels live until the next tick: undo records and the renderer may still hold them.
    const std::vector<Cel*>& getDeletedCels() const { return mDeletedCels; }
    void freeDeletedCels();
    // The cel the frame table names for a layer and frame; isKey when it starts there.
    // Inline: every edit and every undo step looks the current cel up many times.
    Cel* getCel(int layer, int frame, bool& isKey) const
    {
        isKey = false;
        if (layer < 0 || layer >= getLayerCount() || frame < 0 || frame >= mFrameCount)
            return noCelAt(layer, frame);
        Cel* cel = getCelAtIndex(mFrames[size_t(frame)].celInLayer[layer]);
        isKey = cel && cel->mProperties.firstFrame == frame;
        return cel;
    }
    Cel* getCurrentCel() const
    {
        bool isKey = false;
        return getCel(mCurrentLayer, mCurrentFrame, isKey);
    }
    bool celResolvesToCurrentCel(Cel* cel) const;
    // The cel's first frame and layer, the index told of its move.
    void placeCel(Cel& cel, int layer, int frame);
    Layer* layerOf(const Cel& cel) const final;

    // The frame table.
    KeyFrame& getKeyFrame(int frame) { return mFrames[size_t(frame)]; }
    const KeyFrame& getKeyFrame(int frame) const { return mFrames[size_t(frame)]; }
    int getNumAnimationFrames() const final { return mFrameCount; }
    // The document's frame count, 1 .. kMaxFrames (a document read sets it).
    void setNumAnimationFrames(int count) { mFrameCount = count < 1 ? 1 : count > kMaxFrames ? kMaxFrames : count; }
    void markFramePreview(int frame, const char* reason) final { getKeyFrame(frame).previewStatus = reason; }

    // The current cel's place. Only the program's switch (which closes and opens
    // editing, records the change and tells the tools) moves it in a document
    // that is edited; moveCurrentCel is that switch.
    int getCurrentLayer() const { return mCurrentLayer; }
    int getCurrentFrame() const final { return mCurrentFrame; }
    virtual void moveCurrentCel(int layer, int frame);

    // The layer table (Document_layertable.cpp): -1 is the root, -2 no layer.
    Layer* getLayer(int n) const final;
    int getLayerCount() const final { return int(mLayers.size()); }
    // Appends a layer, which the table then owns, and numbers it; -1 when full.
    int adoptLayer(Layer* layer);
    void clearLayers();
    // The current layer, the root when there is none.
    Layer* currentLayerOrRoot() const;
    // Some plain or mask layer tiles, so edge tests must consider tile copies.
    bool shouldDoTileableImageThings() const;

    // The document settings.
    DocData& docData() { return mDocData; }
    const DocData& docData() const { return mDocData; }
    const DocData& getDocData() final { return mDocData; }

    // Cel queries (Document_celqueries.cpp); layer -1 is the current layer.
    Cel* getCurrentCelInLayer(int layer) const;
    Cel* getFirstCelInLayer(int layer) const;
    Cel* getCelForFavel(Favel* favel) const;
    std::vector<Cel*> getInstancesOfCel(int index) const;
    bool currentLayerLocked() const;
    bool currentLayerHidden() const;
    // (parent, position among its children) to the child's number; -1 when there is none.
    int layerSpotToLayerID(QMath::IVec2 spot) const;
    // A layer's animated values at a frame; the defaults, reported, for a missing layer.
    Layer::DynamicProps getLayerDynamicPropertiesAtFrame(int layer, int frame) const;
    Layer::DynamicProps getLayerDynamicPropertiesAtFramef(int layer, float frame) const;
    Layer::DynamicProps getCurrentLayerDynamicProperties() const;

    // The frame tables and each layer's cel table derived from the cels again
    // (Document_rebuild.cpp); deferred while gDontRebuildFrames > 0.
    void rebuildFrames();
    // One layer's column of the frame tables and its own tables, after an edit that
    // changed that layer's cels alone: no cel renumbered, the timeline's length kept.
    void rebuildLayerFrames(int layer);
    void rebuildLayerFromCels(int layer, bool fromCels);
    // The cels given are the layer's own, in cel-table order.
    void rebuildLayerFromCels(int layer, std::vector<Cel*> cels, bool fromCels);
    // rebuildLayerFromCels for every layer, the root first.
    void rebuildAllLayersFromCels();
    void rebuildFramesAndLayers();
    // Installs count frame records (the frame count becomes count).
    void replaceFrames(const KeyFrame* records, int count);
    // Each cel takes its layer and first frame from the frame table.
    void syncAnimationDataToFrames();
    // After frames first.. were appended as copies of the frame before them: each
    // layer's table holds its last cel over them, as syncAnimationDataToFrames would
    // make it, without walking the timeline. False, nothing changed, where a layer
    // needs the whole rebuild (loops, a table not current).
    bool extendLayerFrames(int first);
    // Every cel gets the note, and the pictures made of the tables go.
    void updateAllFrames(const std::string& note);
    // Whether every layer's property rows are filled; marking them filled is for an
    // edit that filled the only rows it made stale.
    bool rowsFilled() const;
    void markRowsFilled();
    static int gDontRebuildFrames;

    // The cell selection (Document_cellselection.cpp), in selection order; per grid
    // cell, the position of its entry in that list or -1, so that membership, adding
    // and removing a cell take constant time.
    const std::vector<ZizIndex>& getSelectedFavels() const { return mSelection; }
    bool hasFavelSelection() const { return !mSelection.empty(); }
    // The position of a grid cell's selection entry; -1 when it is not selected.
    int64_t selectionPositionOf(int index) const
    {
        return index >= 0 && size_t(index) < mSLUT.size() ? mSLUT[size_t(index)] : -1;
    }
    // The lookup table itself, a row of the grid after another.
    const std::vector<int64_t>& selectionLookup() const { return mSLUT; }
    // Wrapped into the canvas rectangle when the current layer wraps the document.
    bool favelIsSelected(int x, int y) const;
    // asIs false: keeps the entries inside the grid, once each; true: takes the list as it is.
    void setSelectionArea(const std::vector<ZizIndex>& cells, bool asIs);
    // Adds a cell with weight 1; force skips only the already-selected test.
    void selectFavel(Favel* cell, bool force);
    // Adds an entry with its weight, or raises a selected cell's weight to it.
    void selectFavel(const ZizIndex& entry);
    // Removal swaps the last entry into the gap, so the order is not kept.
    void deselectFavel(int x, int y);
    // Every canvas cell not selected yet (or every painted one of cells), column by
    // column, so that the selection order runs down each column in turn.
    void addCanvasCells(FavelCells cells, bool paintedOnly);
    bool selectionCoversCanvas() const;
    // Reports floating cells, which single-cell selection edits must not meet.
    void reportFloatingCells(const char* operation) const;
    // The lookup table made again from the list, for the grid size now.
    void updateSLUT();
    bool verifySLUT() const;
    // Every entry i changed by move(entry, i) and listed again in the lookup table
    // where it lands, in one pass over the list and without one over the grid (the
    // table is made again when it is not of the grid's size). A selection of a good
    // part of the grid is listed after the pass: by shifting the table, when the pass
    // finds that its entries all moved by one step but for a few, else by
    // listAcrossColumns. move does not read the table, and places an entry from its
    // column and row alone.
    template <typename Move>
    void moveSelectionEntries(Move move);
    // Whether translateSelectionEntries can move the selection: one of a good part of
    // the grid, listed in a table of the grid's size, on a canvas inside the grid.
    bool translatesListing() const;
    // moveSelectionEntries for a move of every entry by delta alone on a canvas that
    // does not tile: an entry on the canvas is shown and listed at its own cell, one
    // off it at none (index -1), and place(i, shown) follows entry i. An entry listed
    // at its own cell before keeps its listing moved by delta's step in the table, so
    // only the few whose listing does not move so (those leaving or reaching the
    // canvas, or listed away from their cell) are told to the shift one by one.
    template <typename Place>
    void translateSelectionEntries(QMath::IVec2 delta, Place place);
    // The list made count entries long, each written by write(entry, i) where it lies
    // and listed in the lookup table as it is written, as updateSLUT lists it. The
    // old entries are unlisted first where that is faster than clearing the table
    // (and the table is made again when it is not of the grid's size). write does not
    // read the table.
    template <typename Write>
    void rewriteSelectionEntries(size_t count, Write write);
    // The list and lookup table handed to a writer that makes the entries itself:
    // entries[i] is written for each i in turn, and table[entries[i].index] = i where
    // that index lies below cells, as rewriteSelectionEntries lists them.
    struct SelectionListing {
        ZizIndex* entries;
        int64_t* table;
        size_t cells;
    };
    // The list and table ready for such a writer of at most most entries: the old
    // entries unlisted as rewriteSelectionEntries unlists them and room for most;
    // closeSelectionListing(count) then keeps the count entries written.
    SelectionListing openSelectionListing(size_t most);
    void closeSelectionListing(size_t count) { mSelection.resize(count); }
    // The program's outlines and tools follow the selection.
    virtual void selectionChanged() {}

    // The flattened cells of all visible layers at a frame (Document_combinedcel.cpp);
    // onlyMark only grows the grid upload rectangle.
    void updateCombinedCel(int frame, bool wholeGrid);
    void updateCombinedCelForFavels(int frame, int x0, int x1, int y0, int y1, bool onlyMark, bool withGlow);
    void updateCombinedCelForFavel(int frame, int x, int y, bool onlyMark, bool withGlow);
    Cel* getCombinedCel();

    // The part of the grid whose GPU copy is stale (see mGridUploadRect).
    const QMath::Vec4& gridUploadRect() const { return mGridUploadRect; }
    void markGridUploaded() { mGridUploadRect = QMath::Vec4(99998.0f, 99999.0f, 0.0f, 0.0f); }

    // What a document without a program answers: no canvas, display mode, stroke,
    // floating cells or shaders.
    void markDocumentColorsStale() override {}
    QMath::Vec4 getCanvasArea() override { return QMath::Vec4(); }
    QMath::Vec3 getCanvasSize() override { return QMath::Vec3(); }
    FavelDrawer* getCurrentDrawer() override { return nullptr; }
    bool doingStroke() const override { return false; }
    MoveBuffer* floatingCellsOver(Cel*) override { return nullptr; }
    const ShaderProperties* loadedShader(const std::string&, bool) const override { return nullptr; }

protected:
    // The picked-up cells, which float over the current cel; null without a program.
    virtual MoveBuffer* floatingCells() const { return nullptr; }
    // The pictures made of the tables are stale: the cached layers and the
    // exported frames' previews.
    virtual void tablesChanged() {}
    // The exported frames' previews are stale.
    virtual void framePreviewsChanged() {}

private:
    // The program's application object still reaches the tables under their names.
    friend class FavelApp;

    // getCel's answer for a place outside the tables: none, reported unless it is the
    // root's (layer -1).
    Cel* noCelAt(int layer, int frame) const;

    void appendToSelection(const ZizIndex& entry);
    // Clears the entries' cells in the lookup table.
    void unlistSelection();
    // Only selected cells are listed, so a selection of a good part of the grid is
    // unlisted faster by one pass over the table than by a write per entry in its order.
    bool unlistsWholeTable() const { return mSelection.size() >= mSLUT.size() / 8; }
    // Lists every entry in the table, cleared to -1, as a pass in the selection's
    // order would list it, writing neighbouring columns together.
    void listAcrossColumns();
    // What a move of a large selection tells of its entries, one by one: whether the
    // new table is the old one shifted by step cells, once the entries named in
    // exceptions are taken out of their old cells and listed in their new ones. That
    // holds while every entry listed before lay at its index's cell, so that entries
    // listed in one cell moved alike (and the old listing of a moved one names no
    // entry that stayed), and the exceptions are few.
    struct ListingShift {
        struct Exception {
            size_t at;
            int was;
        };
        ListingShift(size_t cells, int width, size_t limit) : cells(cells), width(width), limit(limit) {}
        // A shift whose step is known before any entry is noted.
        ListingShift(size_t cells, int width, size_t limit, int64_t step)
            : cells(cells), width(width), limit(limit), step(step), stepKnown(true)
        {
        }
        void note(const ZizIndex& was, int now, size_t at)
        {
            const bool wasListed = was.index >= 0 && size_t(was.index) < cells;
            const bool nowListed = now >= 0 && size_t(now) < cells;
            if (wasListed) {
                holds &= (was.x >= 0) & (was.x < width) & (was.index == int64_t(was.x) + int64_t(was.y) * width);
                if (nowListed && !stepKnown) {
                    step = int64_t(now) - was.index;
                    stepKnown = true;
                }
                if (nowListed && int64_t(now) - was.index == step)
                    return;
            } else if (!nowListed) {
                return;
            }
            if (exceptions.size() < limit)
                exceptions.push_back({at, was.index});
            else
                holds = false;
        }
        // note, kept out of the loops that call it only for a few of their entries.
        void noteOutOfLine(ZizIndex was, int now, size_t at);
        size_t cells;
        int64_t width;
        size_t limit;
        int64_t step = 0;
        bool stepKnown = false;
        bool holds = true;
        std::vector<Exception> exceptions;
    };
    // The table of a move that shift tells of, made from the old one; false, and the
    // table as it was, unless the shift holds.
    bool shiftListing(const ListingShift& shift);
    void refillStaleRows();
    void layerFramesFromCels(Layer& layer, std::vector<Cel*> cels);
    void takePropertiesFromCels(Layer& layer);
    const Layer* layerForProperties(int layer) const;

    std::vector<Cel*> mCels;
    CelIdIndex mCelIds; // every id of mCels
    Layer* mRootLayer = nullptr;
    std::vector<Layer*> mLayers;
    LayerTypeTally mLayerTypes;
    CelsByLayer mCelsByLayer; // mCels by their layers
    std::vector<KeyFrame> mFrames = std::vector<KeyFrame>(kMaxFrames);
    int mFrameCount = 1;
    // What every layer's property rows were last filled for: the count of stale
    // marks, the timeline length and the property looping then.
    std::array<int64_t, 3> mRowsFilledFor{-1, -1, -1};
    int mCurrentLayer = 0;
    int mCurrentFrame = 0;
    DocData mDocData;
    std::vector<ZizIndex> mSelection;
    std::vector<int64_t> mSLUT;
    // The layers rebuilt since the last check, or every layer.
    std::vector<int> mUncheckedLayers;
    bool mAllLayersUnchecked = true;
    std::vector<Cel*> mDeletedCels;
    // Min x, min y, max x, max y in cells of the grid's stale GPU copy; empty when max < min.
    QMath::Vec4 mGridUploadRect{0.0f, 0.0f, 99999.0f, 99999.0f};
    Cel* mCombinedCel = nullptr;
    bool mCombinedCelDirty = true;
    size_t mCombinedCelCells = 0;
    int mLastCombinedFrame = -1;
};

template <typename Move>
void Document::moveSelectionEntries(Move move)
{
    const size_t cells = size_t(int64_t(FAVEL_WIDTH) * FAVEL_HEIGHT);
    const bool inOrder = mSLUT.size() == cells && !unlistsWholeTable();
    if (inOrder)
        unlistSelection();
    int64_t* table = mSLUT.data();
    // Held apart from the list, which an entry written might change.
    ZizIndex* entries = mSelection.data();
    const size_t count = mSelection.size();
    ListingShift shift(cells, FAVEL_WIDTH, count / 16);
    for (size_t i = 0; i < count; ++i) {
        ZizIndex& entry = entries[i];
        const ZizIndex was = entry;
        move(entry, i);
        if (!inOrder)
            shift.note(was, entry.index, i);
        else if (entry.index >= 0 && size_t(entry.index) < cells)
            table[entry.index] = int64_t(i);
    }
    if (mSLUT.size() != cells) {
        updateSLUT();
    } else if (!inOrder && !shiftListing(shift)) {
        std::fill(mSLUT.begin(), mSLUT.end(), -1);
        listAcrossColumns();
    }
}

template <typename Place>
void Document::translateSelectionEntries(QMath::IVec2 delta, Place place)
{
    const int width = FAVEL_WIDTH;
    // Held apart from the members, which an entry or record written might change.
    const int left = mDocData.x0, top = mDocData.y0;
    const unsigned columns = unsigned(mDocData.x1 - left), rows = unsigned(mDocData.y1 - top);
    const size_t cells = mSLUT.size();
    const int64_t step = int64_t(delta.x) + int64_t(delta.y) * width;
    ZizIndex* entries = mSelection.data();
    const size_t count = mSelection.size();
    ListingShift shift(cells, width, count / 16, step);
    // The entries a block's step does not carry are told to the shift after the
    // block, so that the loop over its entries calls nothing and keeps what it reads
    // in registers.
    constexpr size_t kBlock = 64;
    struct Uncarried {
        ZizIndex was;
        int now;
        size_t at;
    } uncarried[kBlock];
    for (size_t first = 0; first < count; first += kBlock) {
        const size_t end = std::min(count, first + kBlock);
        size_t found = 0;
        for (size_t i = first; i < end; ++i) {
            ZizIndex& entry = entries[i];
            const ZizIndex was = entry;
            const int x = was.x + delta.x, y = was.y + delta.y;
            const bool onCanvas = unsigned(x - left) < columns && unsigned(y - top) < rows;
            const int index = onCanvas ? x + y * width : -1;
            entry.index = index;
            entry.x = x;
            entry.y = y;
            entry.weight = 1.0f;
            // On the canvas, a listing moved by step lands on the new index exactly when
            // the entry was listed at its own cell, the column telling the cells of a row
            // apart; off it, only an entry listed nowhere before needs nothing. Each test
            // goes the same way for long runs of entries.
            const bool wasListed = uint64_t(int64_t(was.index)) < cells;
            const bool carried = onCanvas ? wasListed && was.index + step == index && unsigned(was.x) < unsigned(width)
                                          : !wasListed;
            if (!carried)
                uncarried[found++] = {was, index, i};
            place(i, DocData::ShownCell{QMath::IVec2(x, y), index});
        }
        for (size_t k = 0; k < found; ++k)
            shift.noteOutOfLine(uncarried[k].was, uncarried[k].now, uncarried[k].at);
    }
    if (!shiftListing(shift)) {
        std::fill(mSLUT.begin(), mSLUT.end(), -1);
        listAcrossColumns();
    }
}

template <typename Write>
void Document::rewriteSelectionEntries(size_t count, Write write)
{
    // Held apart from the list, which an entry written might change.
    const SelectionListing listing = openSelectionListing(count);
    int64_t* table = listing.table;
    ZizIndex* entries = listing.entries;
    const size_t cells = listing.cells;
    for (size_t i = 0; i < count; ++i) {
        ZizIndex& entry = entries[i];
        write(entry, i);
        if (entry.index >= 0 && size_t(entry.index) < cells)
            table[entry.index] = int64_t(i);
    }
}
