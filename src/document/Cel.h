#pragma once
// The content of one layer over the frames that show it: a cell grid with its
// outlines, a raster image, or an instance that shows another cel (its target,
// named by the target's id). Bounds, colour statistics and the compressed record
// are cached and invalidated through dirtyCache().
#include "document/FavelGrid.h"
#include "document/FavelStore.h"
#include "foundation/BinaryData.h"
#include "foundation/ImageData.h"
#include "foundation/QMath.h"
#include "foundation/UtilBinary.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class LoadBudget;

class CelPrivate : public FavelStore {
public:
    virtual FavelCells favels() { return mFavels.get(); }
    virtual ImageData* image() { return &mImage; }

protected:
    std::unique_ptr<FavelGrid> mFavels;
    ImageData mImage;
};

class Cel : public CelPrivate {
public:
    enum CelType : int32_t { FavelCel = 0, ImageCel = 1, InstanceCel = 2 };

    // What older documents used as layer settings, and the cel's place.
    struct Properties {
        bool legacyFlag = true;
        float opacity = 1.0f;
        float glowStrength = 1.0f;
        int16_t layer = -1; // -1: the root
        int16_t firstFrame = 0;
        std::string name = "Layer";
        bool legacyFlag2 = false;
        bool legacyFlag3 = false;
        uint8_t legacyFlag4 = 0;
        float legacyValues[3] = {0.0f, 0.0f, 0.0f};
        uint8_t legacyByte = 0;
        uint32_t instanceTarget = 0; // the target's mUID; 0: none

        // Compares name, layer, first frame and instance target only.
        bool operator==(const Properties& other) const;
        bool operator!=(const Properties& other) const { return !(*this == other); }
    };

    static constexpr int kRecordVersion = 10;
    static constexpr int kGLSlots = 8;
    static constexpr uint32_t kNoTexture = 0xFFFFFFFFu;
    static inline const QMath::Vec4 kCleanRect{99999.0f, 99999.0f, -99999.0f, -99999.0f};

    // A cel of the type with a fresh id; a favel cel gets its grid from allocate().
    explicit Cel(CelType type);
    // A cel whose id is given: a record about to be read into it names its own, and
    // the load's repair gives an id of 0 a fresh one.
    Cel(CelType type, uint32_t uid);
    // An image cel holding a copy of the image.
    explicit Cel(const ImageData& image);
    ~Cel() override;
    Cel(const Cel&) = delete;
    Cel& operator=(const Cel&) = delete;

    Favel* favelAt(QMath::IVec2 pos) override;
    // The cell at a grid position, read without storing it; an all-zero cell off
    // the grid or without one.
    Favel cellAt(QMath::IVec2 pos);
    void dirtyCache() override;
    FavelCells favels() override;
    ImageData* image() override;

    // A new grid of the grid size, every cell opaque white when filled.
    void allocate(bool filled);
    // Favel and image cels convert into each other; nothing converts to an instance.
    void changeType(CelType type);
    void setImage(const ImageData& image);

    // The cel whose content this cel shows: itself, or an instance's target. An
    // instance's target is never itself an instance, so this is one step and
    // never loops; null while the link is broken. Reading never repairs.
    Cel* resolve();
    // The load pass's repair of a broken instance link: an instance whose target
    // is missing, itself or an instance becomes an empty cel of its own, of the
    // kind its layer holds. Returns the cel that shows the content.
    Cel* checkAndRepairInstanceLinkage();

    void openEditing() { mEditing = true; }
    // Ends an editing session: trims an image. The compressed record is left to the
    // save (which makes the missing ones on the worker pool), so that an edit never
    // deflates the whole cel.
    void endEditing();
    // Ends the session as endEditing does and rebuilds the compressed cache of a cel
    // that holds something: for a record just read or a cel built whole.
    void closeEditing();
    bool isEditing() const { return mEditing; }
    // Whether a valid compressed cache matches the content; the rebuilt cache stays.
    bool checkCache();

    void recalcBounds();
    void expandBounds(QMath::IVec2 cell);
    // (x, top, width, height) in canvas units, y up.
    QMath::Vec4 getPreciseBounds();
    QMath::Vec4 getRoughBounds();
    QMath::Vec3 getWrapSpacing();

    Outline getOutline(int lineIndex);
    Outline getOutline(QMath::IVec2 cell, int slot);
    void removeOutlines(QMath::IVec2 cell);
    void calculateOutlineMiters();

    void doColorCountUpdate();
    void doColorListUpdate();

    // The cel record (CelRecord.cpp); compressed, the cached form when valid.
    BinaryData createSaveData(bool skipHash, bool compressed);
    // Appends the record to out; false, out as it was, when it would be too large.
    bool appendRecord(Util::ByteWriter& out);
    // The most bytes the record takes (an image cel's image counted once it is compressed).
    int64_t recordBound() const;
    // Replaces type, content, properties, index and id with a record's. A record
    // that is damaged, lies about its sizes or comes from a newer version gives
    // false and leaves the cel as it was.
    bool fromData(const unsigned char* data, unsigned int size);
    bool fromCompressedData(const BinaryData& data);

    // Everything a record replaces, read before any cel is touched; what a record
    // of an older version lacks is the cel's own (startRecord).
    struct Record {
        int version = 0;
        CelType type = FavelCel;
        std::unique_ptr<FavelGrid> grid;
        ImageData image;
        OutlineMap outlines;
        Properties properties;
        int32_t index = -1;
        uint32_t uid = 0;
        // Of a cell cel: its painted cells, and the box of those on the canvas and of
        // the outlined cells. The canvas (x0, y0, x1, y1) is the open document's, or
        // that of the document a parser reads the record for.
        QMath::IVec4 canvas;
        int64_t paintedCells = 0;
        QMath::IVec2 boundsMin;
        QMath::IVec2 boundsMax;
    };
    Record startRecord() const;
    // Reads a record into one from startRecord; touches no cel, so records read on
    // worker threads. False when the record is refused.
    static bool readRecord(const unsigned char* data, unsigned int size, Record& record);
    // A compressed record inflated, within the limits a record may have; invalid
    // when damaged. Touches no cel.
    static BinaryData inflateRecord(const BinaryData& compressed);
    // Takes a record that was read, as fromData does.
    void install(Record& record);
    // Adds to the budget what reading the record will allocate: the cel, a cell
    // cel's stored tiles (those its rectangle fills with a byte that is not zero)
    // and outlines, and the inflated record while it is read; an image cel's pixels
    // and compressed copy, judged from the image's header. A compressed record is
    // inflated a band of rows at a time to look at its cells.
    static void chargeRecord(const unsigned char* data, unsigned int size, bool compressed, LoadBudget& budget);

    // A new grid of the grid size as allocate() makes it; null when memory is short.
    static std::unique_ptr<FavelGrid> newGrid(bool filled);

    // Image placement and trimming (Cel_image.cpp). conversion 0 maps image pixels
    // (centres at whole numbers, rows down) to canvas units, 1 the same without the
    // image's offset, 2 the unit square over the image (y up).
    QMath::Matrix getImageTransform(int conversion);
    // Conversions 0 and 2, placed once.
    void getImageTransforms(QMath::Matrix& pixels, QMath::Matrix& unitSquare);
    bool trimImage(bool clampToCanvas);
    // Pixel writes inside the image (packed R, G, B, A); outside it nothing happens.
    // Each drops the compressed copy and widens the dirty rectangle.
    void setImagePixel(QMath::IVec2 pixel, unsigned int value);
    void blendImagePixel(QMath::IVec2 pixel, QMath::Vec4 color);
    // After a series of pixel writes: the image's hash must be computed again.
    void doneSettingPixels();
    // The canvas position of a pixel's top-left corner; (0, 0, 0) off the image.
    QMath::Vec3 getPosForPixel(QMath::IVec2 pixel);
    // Whether some pixel changed since the last upload, and the box of those changes.
    bool hasDirtyPixels() const { return mDirtyRect.x <= mDirtyRect.z; }
    QMath::Vec4 dirtyRect() const { return mDirtyRect; }

    // The image's texture in the current GL context, uploading what changed
    // (Cel_textures.cpp); 0 without an image.
    unsigned int texID();
    // The colour the cel shows at a canvas position, y pointing down (Cel_lookup.cpp).
    QMath::Vec4 getColorAtPos(QMath::Vec3 position);
    // The image file becomes the cel's image (Cel_imagefile.cpp).
    void loadImage(std::string path);
    // Multiplies the alpha of the content and of the outlines by the mask fitted
    // into the canvas, taken through the layer's transform unless rasterMask; a
    // raster mask's coverage is its darkness times its alpha (Cel_mask.cpp).
    void bakeMask(ImageData mask, bool rasterMask);

    // The cells as the shard mode draws them (Cel_shards.cpp): 8-byte entries, row
    // by row over the cel's bounds, of the colour (0 under a merged shape), 1 at a
    // merged shape's anchor, the shape's number, and how many entries after it are
    // transparent (at most 255).
    struct ShardGeometry {
        static constexpr int kEntryBytes = 8;
        int32_t key = 0; // the hash of the compressed record it was built from
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        BinaryData cells;
    };
    // The cached geometry while the record is unchanged, else built anew.
    ShardGeometry getCompressedGeometry();
    ShardGeometry generateCompressedGeometry();

    int32_t mIndex = -1;
    uint32_t mUID = 0;
    Properties mProperties;
    QMath::IVec2 mBoundsMin;
    QMath::IVec2 mBoundsMax;
    bool mBoundsEmpty = false;
    std::map<uint32_t, int32_t> mColorList;
    int32_t mColorCount = 0;
    bool mColorCountStale = true;
    bool mColorListStale = true;
    bool mPreciseBoundsStale = true;
    QMath::Vec4 mPreciseBounds;
    CelType mType;
    uint32_t mTexIDs[kGLSlots];
    int32_t mTexNeedsUpload[kGLSlots];
    // Min x, min y, max x, max y of the pixels written since the last upload; min x
    // above max x when none was. Shared by all contexts.
    QMath::Vec4 mDirtyRect = kCleanRect;
    int32_t mInstanceHint = 0;
    BinaryData mCompressedCache;
    // Why the cel's thumbnail must be redrawn; empty while it is up to date.
    std::string mPreviewNote;
    // The cel's thumbnail; empty until the preview pass draws it.
    ImageData mPreviewImage;
    ShardGeometry mGeometry;

private:
    // An instance's target when the link holds; null otherwise.
    Cel* findInstanceTarget();
    void releaseFavels(const char* where);
    void releaseTextures();
    // The bounds from the box of the painted cells on the canvas and the outlined cells.
    void setCellBounds(QMath::IVec2 min, QMath::IVec2 max);
    // The bounds from a box that holds the outlined cells already; none when it is empty.
    void setBox(QMath::IVec2 min, QMath::IVec2 max);
    QMath::Vec4 favelPreciseBounds();
    QMath::Vec4 imagePreciseBounds();
    void writeRecord(Util::ByteWriter& out);
    void writeImage(Util::ByteWriter& out);
    void writeFavels(Util::ByteWriter& out);
    void writeTrailer(Util::ByteWriter& out);

    bool mEditing = false;
    // The missing target has been logged once.
    bool mReportedMissingTarget = false;
};
