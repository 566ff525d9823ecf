// The grid upload rectangle and the combined cel: the flattened cells of every
// visible layer at a frame, which the XML and CSV exports read.
#include "document/Document.h"

#include "color/ColorMath.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "tools/MoveBuffer.h"

#include <algorithm>
#include <vector>

namespace {

// Working buffers of the combination, sized with the grid and kept between calls.
struct Combiner {
    std::vector<QMath::Vec4> color;
    std::vector<uint8_t> texID;
    std::vector<uint8_t> shardShape;

    // Buffers of the right size keep their old contents, so cells must be cleared before anything
    // is added to them.
    void fit(size_t cells)
    {
        if (color.size() == cells)
            return;
        color.assign(cells, QMath::Vec4());
        texID.assign(cells, 0);
        shardShape.assign(cells, 0);
    }

    void clear(size_t i)
    {
        color[i] = QMath::Vec4();
        texID[i] = 0;
        shardShape[i] = 0;
    }

    // Blends one cell over what the lower layers left. Opacity scales alpha only: alpha 255 at
    // opacity 0.5 goes in as 0.5, with the colour unchanged. Texture and shard shape cannot be
    // blended, so the last cell added decides them.
    void add(size_t i, const Favel& cell, float opacity)
    {
        const QMath::Vec4 c(cell.color[0] / 255.0f, cell.color[1] / 255.0f, cell.color[2] / 255.0f,
                            cell.color[3] / 255.0f * opacity);
        color[i] = blendProperly(color[i], c);
        texID[i] = cell.texID;
        shardShape[i] = cell.shardShape;
    }
};

// One set of buffers serves every document, so two combinations must not run at the same time.
Combiner& combiner()
{
    static Combiner buffers;
    return buffers;
}

// Clamps first, as a float outside the byte's range has no defined conversion. The fraction is
// dropped, so 0.5 gives 127.
uint8_t toByte(float v)
{
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f);
}

} // namespace

// Made on first use and made anew when the grid's cell count changes. The document owns it, and a
// pointer kept from before such a change is dangling.
Cel* Document::getCombinedCel()
{
    const size_t cells = size_t(FAVEL_WIDTH) * size_t(FAVEL_HEIGHT);
    if (!mCombinedCel || mCombinedCelCells != cells) {
        delete mCombinedCel;
        mCombinedCel = new Cel(Cel::FavelCel);
        mCombinedCel->allocate(false);
        mCombinedCel->mProperties.name = "Composite";
        mCombinedCelCells = cells;
    }
    return mCombinedCel;
}

// Skips the work when the same frame was handled last and nothing is dirty, unless the whole grid
// is asked for. Both calls below pass onlyMark, so this widens the upload rectangle and leaves the
// combined cells as they are; filling them takes a call with onlyMark false.
void Document::updateCombinedCel(int frame, bool wholeGrid)
{
    if (frame < 0 || frame >= mFrameCount)
        frame = 0;
    if (frame == mLastCombinedFrame && !mCombinedCelDirty && !wholeGrid)
        return;
    mCombinedCelDirty = false;
    mLastCombinedFrame = frame;
    if (wholeGrid)
        updateCombinedCelForFavels(frame, 0, FAVEL_WIDTH, 0, FAVEL_HEIGHT, true, true);
    else
        updateCombinedCelForFavels(frame, mDocData.x0, mDocData.x1, mDocData.y0, mDocData.y1, true, true);
}

// The ranges are half open, so x to x + 1 is a single column.
void Document::updateCombinedCelForFavel(int frame, int x, int y, bool onlyMark, bool withGlow)
{
    updateCombinedCelForFavels(frame, x, x + 1, y, y + 1, onlyMark, withGlow);
}

// The combined cel carries colour, texture and shard shape only, so glow is not combined.
void Document::updateCombinedCelForFavels(int frame, int x0, int x1, int y0, int y1, bool onlyMark, bool)
{
    x0 = std::clamp(x0, 0, FAVEL_WIDTH);
    x1 = std::clamp(x1, 0, FAVEL_WIDTH);
    y0 = std::clamp(y0, 0, FAVEL_HEIGHT);
    y1 = std::clamp(y1, 0, FAVEL_HEIGHT);
    QMath::Vec4& upload = mGridUploadRect;
    // The rectangle holds the low corner in x and y and the exclusive high corner in z and w, and
    // here it only grows. With (2, 3, 5, 6) held, marking columns 4 to 9 and rows 1 to 4 gives (2,
    // 1, 9, 6).
    upload = QMath::Vec4(std::min(upload.x, float(x0)), std::min(upload.y, float(y0)), std::max(upload.z, float(x1)),
                         std::max(upload.w, float(y1)));
    if (onlyMark)
        return;
    ScopedBlock block("updateCombinedCelForFavels");
    if (frame < 0 || frame >= mFrameCount)
        frame = 0;
    Combiner& work = combiner();
    work.fit(size_t(FAVEL_WIDTH) * size_t(FAVEL_HEIGHT));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            work.clear(size_t(x) + size_t(y) * size_t(FAVEL_WIDTH));
    }
    const KeyFrame shown = mFrames[size_t(frame)];
    // Layers are blended from index 0 upwards, so a higher index lies on top.
    for (int m = 0; m < getLayerCount() && m < KeyFrame::kLayerSlots; ++m) {
        Cel* cel = getCelAtIndex(shown.celInLayer[m]);
        const Layer* layer = mLayers[size_t(m)];
        if (!cel || !layer->isVisible())
            continue;
        const float opacity = getLayerDynamicPropertiesAtFrame(m, frame).opacity;
        const FavelCells cells = cel->favels();
        if (!cells)
            continue;
        MoveBuffer* buffer = floatingCells();
        // Floating cells belong to the current cel. They are blended straight after its own cell
        // at the same place, with the same layer opacity, so they lie over it but under the layers
        // above.
        const bool floating = buffer && buffer->hasContent() && cel == getCurrentCel();
        cells->forEach(x0, x1, y0, y1, [&](int x, int y, const Favel& cell) {
            const size_t i = size_t(x) + size_t(y) * size_t(FAVEL_WIDTH);
            if (cell.isVisible())
                work.add(i, cell, opacity);
            const Favel* moved = floating ? buffer->favelAt(QMath::IVec2(x, y)) : nullptr;
            if (moved && moved->isVisible())
                work.add(i, *moved, opacity);
        });
    }
    // Only combined cells that differ from the blank cell are stored.
    FavelGrid& out = *getCombinedCel()->favels();
    // Every cell of the rectangle is written, also those no layer covered, so that what an earlier
    // combination left there is replaced by blank values.
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const size_t i = size_t(x) + size_t(y) * size_t(FAVEL_WIDTH);
            const QMath::Vec4& c = work.color[i];
            // Starts from the stored cell, so fields other than colour, texture and shard shape
            // keep their values.
            Favel::HData combined = out.cell(int64_t(i)).hdata();
            combined.color[0] = toByte(c.x);
            combined.color[1] = toByte(c.y);
            combined.color[2] = toByte(c.z);
            combined.color[3] = toByte(c.w);
            combined.texID = work.texID[i];
            combined.shardShape = work.shardShape[i];
            out.set(int64_t(i), combined);
        }
    }
}
