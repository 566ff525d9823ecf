/*
 * Manages what a cel holds and which cel really supplies it. Reads and writes of content go
 * through resolve(), so an instance works on its target's grid, image and outlines, and gets
 * nothing while the link is broken. Changes to content end in dirtyCache(), which drops the
 * derived data and tells the document. An editing session is closed by endEditing(), or by
 * closeEditing() when the compressed record should be built as well.
 */
#include "document/Cel.h"

#include "document/CelDocument.h"
#include "document/GridLimits.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"

#include <algorithm>
#include <new>

namespace {

constexpr int kBlankImageSide = 4;

bool isPixelLayer(const Layer* layer)
{
    return layer && layer->mStatic.pixelLayer == 1;
}

// The flat index of a grid position; -1 off the grid or without one.
int64_t indexIn(FavelCells cells, QMath::IVec2 pos)
{
    if (!cells || pos.x < 0 || pos.y < 0 || pos.x >= cells->width() || pos.y >= cells->height())
        return -1;
    // Row by row: in a grid 100 wide, (3, 2) gives 3 + 2 * 100 = 203. The row is widened to 64
    // bits before the multiplication so that the product can't overflow an int.
    return pos.x + int64_t(pos.y) * cells->width();
}

} // namespace

bool Cel::Properties::operator==(const Properties& o) const
{
    return name == o.name && layer == o.layer && firstFrame == o.firstFrame && instanceTarget == o.instanceTarget;
}

// Asks the installed document for the id, so a document must be in place before a cel is made this
// way.
Cel::Cel(CelType type) : Cel(type, celDocument().newCelUID()) {}

Cel::Cel(CelType type, uint32_t uid) : mUID(uid), mType(type)
{
    std::fill(mTexIDs, mTexIDs + kGLSlots, kNoTexture);
    // No context has a texture yet, so every slot starts out needing an upload.
    std::fill(mTexNeedsUpload, mTexNeedsUpload + kGLSlots, 1);
}

Cel::Cel(const ImageData& image) : Cel(ImageCel)
{
    ScopedBlock block("Cel");
    setImage(image);
}

Cel::~Cel()
{
    releaseFavels("~Cel");
    releaseTextures();
}

void Cel::releaseFavels(const char* where)
{
    if (!mFavels)
        return;
    Loggin::instance()(LOG_INFO, "Deleting %s (%lx) [%s]\n", "CelPrivate::favels()",
                       (unsigned long)(uintptr_t)mFavels.get(), where);
    mFavels.reset();
}

FavelCells Cel::favels()
{
    if (mType != InstanceCel)
        return mFavels.get();
    // The target is never an instance, so the call below goes one level deep at most.
    Cel* target = resolve();
    return target ? target->favels() : nullptr;
}

ImageData* Cel::image()
{
    if (mType == ImageCel)
        return &mImage;
    if (mType == FavelCel)
        return nullptr;
    Cel* target = resolve();
    return target ? target->image() : nullptr;
}

Favel* Cel::favelAt(QMath::IVec2 pos)
{
    const FavelCells cells = favels();
    const int64_t i = indexIn(cells, pos);
    return i < 0 ? nullptr : &cells[i];
}

Favel Cel::cellAt(QMath::IVec2 pos)
{
    const FavelCells cells = favels();
    const int64_t i = indexIn(cells, pos);
    return i < 0 ? Favel{} : cells->cell(i);
}

std::unique_ptr<FavelGrid> Cel::newGrid(bool filled)
{
    return std::unique_ptr<FavelGrid>(new (std::nothrow) FavelGrid(GridLimits::width, GridLimits::height, filled));
}

void Cel::allocate(bool filled)
{
    ScopedBlock block("allocate");
    // The old grid goes before the new one is made, so the two are never in memory together. If
    // the allocation then fails, the cel has no grid and favels() gives null.
    releaseFavels("allocate");
    mFavels = newGrid(filled);
    if (!mFavels) {
        Util::debuggerBreak("Error allocating %i x %i favels for a cel", GridLimits::width, GridLimits::height);
        return;
    }
    recalcBounds();
    dirtyCache();
}

void Cel::changeType(CelType type)
{
    if (type == mType)
        return;
    if (type == FavelCel) {
        mImage = ImageData();
        allocate(false);
    } else if (type == ImageCel) {
        // Set before setImage(), which writes to whatever resolve() returns: an instance that
        // still had its old type would blank its target's image instead of its own.
        mType = ImageCel;
        setImage(ImageData::blank(kBlankImageSide, kBlankImageSide));
        releaseFavels("changeType");
    } else {
        Util::debuggerBreak("Instance cel can't be converted\n");
        return;
    }
    mType = type;
    dirtyCache();
}

void Cel::setImage(const ImageData& image)
{
    // Called on an instance, this replaces the target's image, which changes every cel that shows
    // it.
    Cel* target = resolve();
    if (!target)
        return;
    target->mImage = image.clone();
    // Each GL context has its own texture of the image, so all slots are marked, not just the
    // current one.
    std::fill(target->mTexNeedsUpload, target->mTexNeedsUpload + kGLSlots, 1);
    target->dirtyCache();
}

Cel* Cel::findInstanceTarget()
{
    if (mProperties.instanceTarget == 0)
        return nullptr;
    Cel* target = celDocument().getCelByUID(mProperties.instanceTarget, mInstanceHint);
    // Refusing the cel itself and other instances is what keeps resolve() to a single step and
    // rules out cycles.
    if (!target || target == this || target->mType == InstanceCel)
        return nullptr;
    // Remembers where the target was found as the hint for the next lookup. Clearing the flag lets
    // a link that breaks again be logged again.
    mInstanceHint = target->mIndex;
    mReportedMissingTarget = false;
    return target;
}

Cel* Cel::resolve()
{
    if (mType != InstanceCel)
        return this;
    if (Cel* target = findInstanceTarget())
        return target;
    // Reads can come often, so a broken link is logged once. An instance without a target id gives
    // null silently.
    if (mProperties.instanceTarget != 0 && !mReportedMissingTarget) {
        Loggin::instance()(LOG_ECHO, "Instance not found for cel\n");
        mReportedMissingTarget = true;
    }
    return nullptr;
}

Cel* Cel::checkAndRepairInstanceLinkage()
{
    if (mType != InstanceCel)
        return this;
    if (Cel* target = findInstanceTarget())
        return target;
    // Any other cel would show content that was never this cel's.
    Loggin::instance()(LOG_WARN, "Can't resolve cel instance!  It becomes an empty cel of its own.\n");
    mProperties.instanceTarget = 0;
    // A cel without a layer counts as not being on a pixel layer and becomes a cell cel. In both
    // branches the type is set first, so that the content lands in this cel.
    if (isPixelLayer(celDocument().layerOf(*this))) {
        mType = ImageCel;
        setImage(ImageData::blank(kBlankImageSide, kBlankImageSide));
    } else {
        mType = FavelCel;
        allocate(false);
    }
    return this;
}

void Cel::dirtyCache()
{
    mColorCountStale = true;
    mColorListStale = true;
    mPreciseBoundsStale = true;
    if (mCompressedCache.valid)
        mCompressedCache = BinaryData();
    if (mType == InstanceCel) {
        // The target's content is what changed, so its caches go too; as it is no instance, the
        // recursion stops there.
        if (Cel* target = resolve())
            target->dirtyCache();
    }
    celDocument().markDocumentColorsStale();
}

void Cel::endEditing()
{
    if (!mEditing)
        return;
    trimImage(false);
    mEditing = false;
}

void Cel::closeEditing()
{
    if (!mEditing)
        return;
    // Comes first so that the record built below holds the trimmed image.
    endEditing();
    // A cell cel nothing was drawn in, as each new layer and frame brings, gets its
    // record when a save asks: deflating it here was most of the cost of adding one.
    const bool blankCells = mType == FavelCel && mFavels && mFavels->untouched() && outlines.cells.empty();
    if (!mCompressedCache.valid && !blankCells)
        createSaveData(true, true);
}

bool Cel::checkCache()
{
    ScopedBlock block("checkCache");
    if (!mCompressedCache.valid)
        return true;
    // The hash is kept aside and the cache emptied before rebuilding, because createSaveData()
    // would otherwise hand back the cached record and the comparison would prove nothing.
    const unsigned int oldHash = mCompressedCache.hash;
    mCompressedCache = BinaryData();
    const BinaryData rebuilt = createSaveData(true, true);
    if (rebuilt.hash == oldHash)
        return true;
    Util::debuggerBreak("Cel %i's compressed data is present but invalid!", mIndex);
    return false;
}

Outline Cel::getOutline(int lineIndex)
{
    if (lineIndex < 0)
        return Outline();
    return getOutline(cellOfLineIndex(lineIndex), slotOfLineIndex(lineIndex));
}

Outline Cel::getOutline(QMath::IVec2 cell, int slot)
{
    Cel* content = resolve();
    if (!content || slot < 0 || slot >= OutlineData::kSlots)
        return Outline();
    // Uses find() so that looking up a cell without outlines does not add an empty entry to the
    // map.
    const auto it = content->outlines.cells.find(cell);
    return it == content->outlines.cells.end() ? Outline() : it->second.lines[slot];
}

void Cel::removeOutlines(QMath::IVec2 cell)
{
    if (Cel* content = resolve())
        content->outlines.cells.erase(cell);
}
