// The texture store in a document ("FavtureData") and in undo records.
#include "textures/Texturer.h"

#include "foundation/LoadBudget.h"
#include "foundation/Loggin.h"
#include "foundation/UtilBinary.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "io/ImageCodec.h"
#include "textures/TextureHost.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// Written by createSaveData and the highest version readSlots accepts. Each step up added fields,
// which readSlot reads only from that version on.
constexpr int kBlockVersion = 10;
// Crops beyond this in any direction, or not finite, are damage: the slot has no crop.
constexpr float kLargestCrop = 16384.0f;

// Up to the next zero byte, or to the end of the block; with nothing left the read fails.
std::string readText(Util::ByteReader& in)
{
    // Failing here, rather than giving an empty text, lets a cut block be told from a stored empty
    // name.
    if (in.remaining() == 0) {
        in.fail();
        return "";
    }
    const char* start = in.data() + in.offset();
    const void* zero = std::memchr(start, 0, size_t(in.remaining()));
    // For the bytes "ab", zero, "c" the length is 2 and 3 bytes are skipped, so the next read
    // starts at "c". Without a zero the rest of the block is the text, and just that much is
    // skipped.
    const uint64_t length = zero ? uint64_t(static_cast<const char*>(zero) - start) : in.remaining();
    std::string text(start, size_t(length));
    in.skip(zero ? length + 1 : length);
    return text;
}

// Reads the crop fields; a crop that is not a plain integer rectangle of sane size is none.
void readCrop(Util::ByteReader& in, Texturer::Favture& slot)
{
    slot.cropped = Util::readByte(in) != 0;
    // All four values are read even after a bad one, because the fields that follow depend on the
    // reader's position.
    float crop[4];
    bool sane = true;
    for (float& value : crop) {
        value = Util::readFloat32(in);
        // The range is checked before the conversions below, since turning a NaN or a float too
        // large for int into an int is undefined.
        sane = sane && std::isfinite(value) && std::fabs(value) <= kLargestCrop;
    }
    if (!sane) {
        Loggin::instance()(LOG_WARN, "Ignoring a texture crop of (%g, %g, %g, %g)\n", double(crop[0]),
                           double(crop[1]), double(crop[2]), double(crop[3]));
        // The crop fields keep their initial 0, and a width of 0 makes the next build take the
        // whole image.
        slot.cropped = 0;
        return;
    }
    // Same order as createSaveData writes: x, y, width, height. Fractions are cut off, so 12.9
    // becomes 12.
    slot.cropX = int(crop[0]);
    slot.cropY = int(crop[1]);
    slot.cropWidth = int(crop[2]);
    slot.cropHeight = int(crop[3]);
}

// A slot's image as it lies in the block.
struct EncodedImage {
    // Points into the block and owns nothing, so it is usable only while the caller's data lives.
    const unsigned char* bytes = nullptr;
    int length = 0;
};

// One slot's fields as the version has them; the image is decoded only when kept.
std::optional<Texturer::Favture> readSlot(Util::ByteReader& in, int version, bool keep, EncodedImage& encoded)
{
    // Fields are read strictly in the order createSaveData writes them. Those newer than the
    // block's version keep Favture's defaults: a version 1 slot, for instance, stays at
    // TILE_GLOBAL with an opacity of 1. Nothing is returned when the data ends inside the slot.
    Loggin& log = Loggin::instance();
    Texturer::Favture slot;
    slot.rotation = Util::readFloat32(in);
    log(LOG_INFO, "read rotation %.2f\n", double(slot.rotation));
    slot.scale = Util::readFloat32(in);
    log(LOG_INFO, "read scale %.2f\n", double(slot.scale));
    slot.panX = Util::readFloat32(in);
    slot.panY = Util::readFloat32(in);
    if (version >= 2)
        slot.mappingMode = uint8_t(Util::readByte(in));
    log(LOG_INFO, "Read mapping mode %i\n", int(slot.mappingMode));
    const int length = Util::oldReadInt32(in);
    log(LOG_ECHO, "Gotta read %i bytes of compressed image data\n", length);
    // A length of zero or less means a slot without an image. The test also keeps a negative
    // length from turning into a huge unsigned one in consume.
    if (length > 0) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(in.consume(uint64_t(length)));
        if (!bytes)
            return std::nullopt;
        encoded = EncodedImage{bytes, length};
        // The bytes have been consumed either way, so a slot that is not decoded still leaves the
        // reader at its next field.
        if (keep) {
            log(LOG_ECHO, "First few bytes:  %i, %i, %i, %i\n", int(bytes[0]), length > 1 ? int(bytes[1]) : 0,
                length > 2 ? int(bytes[2]) : 0, length > 3 ? int(bytes[3]) : 0);
            slot.image = Util::uncompressImage(bytes, unsigned(length));
            log(LOG_ECHO, "image size:  %i x %i\n", slot.image.width, slot.image.height);
        }
    }
    if (version >= 3) {
        // The name and the time are set after decoding, because the decoded result replaces the
        // whole image and would wipe them.
        slot.image.name = readText(in);
        std::printf("Filename for this image:  \"%s\"\n", slot.image.name.c_str());
    }
    if (version >= 4)
        slot.image.fileTime = Util::readInt64(in);
    if (version >= 5) {
        slot.samplingMode = uint8_t(Util::readByte(in));
        slot.wrapMode = uint8_t(Util::readByte(in));
    }
    if (version >= 6) {
        slot.flipX = uint8_t(Util::readByte(in));
        slot.flipY = uint8_t(Util::readByte(in));
    }
    if (version >= 7)
        readCrop(in, slot);
    if (version >= 8)
        slot.relativePath = readText(in);
    if (version >= 9)
        slot.blendMode = uint8_t(Util::readByte(in));
    if (version >= 10) {
        slot.opacity = Util::readFloat32(in);
        slot.glowOff = uint8_t(Util::readByte(in));
    }
    // One check at the end covers all the reads above; a slot with any field missing is given up
    // whole rather than returned half filled.
    if (in.failed())
        return std::nullopt;
    return slot;
}

// Calls visit(slot, encoded image, kept) for each slot of the block, in order, until
// one is cut short; the images of kept slots are decoded. Gives whether the block
// was read to its end.
template <typename Visit> bool readSlots(const unsigned char* data, unsigned int length, bool decode, Visit visit)
{
    Loggin& log = Loggin::instance();
    // A null pointer is read as an empty block, whatever length came with it.
    Util::ByteReader in(data, data ? length : 0);
    // The signed cast gives the same result whether or not plain char is signed: a byte of 200
    // becomes -56 and is refused below.
    const int version = int(static_cast<signed char>(Util::readByte(in)));
    log(LOG_ECHO, "Read Favturer version %i\n", version);
    if (version > kBlockVersion || version < 0) {
        log(LOG_WARN, "Texture data of version %i is newer than this editor reads; the textures are left out\n",
            version);
        return false;
    }
    const int count = Util::oldReadInt32(in);
    int dropped = 0;
    // The count comes from the data and may be far too large; the loop ends as soon as the reader
    // fails. A negative count reads no slots.
    for (int i = 0; i < count && !in.failed(); ++i) {
        // Slots from index 255 on are still parsed, without decoding, so that the reader reaches
        // the byte behind the last slot.
        const bool keep = i < Texturer::kMaxSlots;
        EncodedImage encoded;
        std::optional<Texturer::Favture> slot = readSlot(in, version, keep && decode, encoded);
        // Slots visited before the cut stay with the visitor; the caller learns of the cut from
        // the result.
        if (!slot)
            break;
        if (keep)
            visit(*slot, encoded);
        else
            ++dropped;
    }
    if (dropped > 0)
        log(LOG_WARN, "The texture data held %i slots beyond the %i this editor keeps\n", dropped, Texturer::kMaxSlots);
    if (version >= 4)
        Util::readByte(in); // the live-update setting, which stays off
    if (!in.ok())
        log(LOG_WARN, "Texturer ran out of data before it was done reading (%i so far, %i available)\n",
            int(in.offset()), int(length));
    else
        log(LOG_ECHO, "after reading:  %i bytes, read %i of them\n", int(length), int(in.offset()));
    return in.ok();
}

} // namespace

void Texturer::chargeBlock(const unsigned char* data, unsigned int length, LoadBudget& budget)
{
    // Walks the block as fromData does but with decoding off, so the cost is known before any
    // pixels are allocated. Slots beyond the limit are not visited and cost nothing.
    readSlots(data, length, false, [&budget](const Favture&, const EncodedImage& encoded) {
        if (encoded.length <= 0)
            return;
        // The slot keeps the encoded image, its pixels and the pixels of its crop.
        budget.keep(uint64_t(encoded.length));
        ImageCodec::chargeDecode(encoded.bytes, size_t(encoded.length), budget, 2);
    });
}

// Writes the layout that readSlot and readSlots take apart, and the two must change together. A
// new field belongs at the end of a slot, behind a higher version number, so that older blocks
// still read correctly.
BinaryData Texturer::createSaveData() const
{
    Loggin& log = Loggin::instance();
    Util::ByteWriter out;
    Util::writeByte(char(kBlockVersion), out);
    Util::oldWriteInt32(slotCount(), out);
    const std::string folder = mHost.documentFolder();
    for (const Favture& slot : favtures) {
        Util::writeFloat32(slot.rotation, out);
        Util::writeFloat32(slot.scale, out);
        Util::writeFloat32(slot.panX, out);
        Util::writeFloat32(slot.panY, out);
        Util::writeByte(char(slot.mappingMode), out);
        // An image without encoded bytes is written with length 0, which reads back as a slot with
        // no image.
        const int length = slot.image.compressed ? int(slot.image.compressedSize) : 0;
        log(LOG_INFO, "Write %i bytes of compressed image data\n", length);
        Util::oldWriteInt32(length, out);
        if (length > 0)
            out.writeBytes(slot.image.compressed, size_t(length));
        Util::writeString(slot.image.name, out);
        Util::writeInt64(slot.image.fileTime, out);
        // These bytes and the four floats after them are what readSlot reads for versions 5 to 7;
        // the cropped flag comes last because readCrop expects it right before the rectangle.
        for (uint8_t byte : {slot.samplingMode, slot.wrapMode, slot.flipX, slot.flipY, slot.cropped})
            Util::writeByte(char(byte), out);
        for (int crop : {slot.cropX, slot.cropY, slot.cropWidth, slot.cropHeight})
            Util::writeFloat32(float(crop), out);
        // Worked out anew from the image's path and the current document folder, not taken from
        // slot.relativePath, which may date from another folder.
        Util::writeString(Util::relativePathForFile(slot.image.name, folder), out);
        Util::writeByte(char(slot.blendMode), out);
        Util::writeFloat32(slot.opacity, out);
        Util::writeByte(char(slot.glowOff), out);
    }
    // Closes the block. Reading steps over this byte without using it.
    Util::writeByte(char(mLiveUpdate), out);
    return out.toBinaryData();
}

// When the block is cut short the slots read so far are kept and the result is false. With an
// unknown version none are read, and the store ends up with slot 0 alone.
bool Texturer::fromData(const unsigned char* data, unsigned int length, std::vector<std::string>* notLoaded)
{
    clearAll();
    // A document never turns live update on by itself: that reads the disk.
    mLiveUpdate = false;
    const bool complete = readSlots(data, length, true, [this, notLoaded](Favture& slot, const EncodedImage& encoded) {
        // Bytes were present but gave no pixels; a slot saved without an image is not reported.
        if (encoded.length > 0 && !slot.image.hasPixels()) {
            // The slot is not in the list yet, so slotCount() is the index it will get: with 3
            // slots loaded, this is slot 3.
            Loggin::instance()(LOG_WARN, "The image of texture slot %i (%s) could not be decoded\n", slotCount(),
                               slot.image.name.c_str());
            if (notLoaded)
                notLoaded->push_back(slot.image.name.empty() ? Util::swf("slot %i", slotCount()) : slot.image.name);
        }
        // Built before the move, which hands the buffer over; a copy would arrive without one.
        slot.updateCroppedBuffer();
        favtures.push_back(std::move(slot));
    });
    // Covers a refused version, a count of zero and a block cut inside its first slot.
    if (favtures.empty())
        favtures.emplace_back().updateCroppedBuffer();
    // One pass over the finished list gives all slots their matrices, which the block does not
    // hold.
    updateCompositeTexture();
    mCurrentIndex = 0;
    return complete;
}

// Copying the vector copies the slots, and Buffer's copy constructor leaves each buffer empty, so
// an undo state stays free of crop pixels.
Texturer::TextureState Texturer::copyState() const { return TextureState{favtures}; }

void Texturer::restoreState(const TextureState& state)
{
    for (Favture& slot : favtures)
        slot.destroy();
    favtures = state.favtures;
    // The copied slots arrive without buffers, so each is rebuilt from its image and crop. This
    // comes before calcXforms because a rebuild can change the crop fields the aspect depends on.
    for (Favture& slot : favtures)
        slot.updateCroppedBuffer();
    calcXforms();
    mHost.refreshFavture();
    mHost.texturesRestored();
}

namespace {

bool sameFloat(float a, float b) { return a == b; } // a NaN on either side differs

// Computed once and kept in the shared block, which a copy reaches as well.
unsigned int pixelHash(const ImageData& image) { return image.shared ? ImageData(image).getHash() : 0; }

// The matrices are left out because they follow from the settings compared here. Pixels are
// compared by hash, and two slots without a shared block both give 0 and so match. A NaN setting
// makes a slot differ even from its own copy.
bool sameSlot(const Texturer::Favture& a, const Texturer::Favture& b)
{
    return sameFloat(a.opacity, b.opacity) && sameFloat(a.rotation, b.rotation) && sameFloat(a.scale, b.scale) &&
           sameFloat(a.panX, b.panX) && sameFloat(a.panY, b.panY) && pixelHash(a.image) == pixelHash(b.image) &&
           a.mappingMode == b.mappingMode && a.samplingMode == b.samplingMode && a.wrapMode == b.wrapMode &&
           a.blendMode == b.blendMode && a.flipX == b.flipX && a.flipY == b.flipY && a.glowOff == b.glowOff &&
           a.cropX == b.cropX && a.cropWidth == b.cropWidth && a.cropY == b.cropY && a.cropHeight == b.cropHeight &&
           a.cropped == b.cropped && a.relativePath == b.relativePath;
}

} // namespace

bool Texturer::TextureState::operator==(const TextureState& other) const
{
    // Equal sizes let one index serve both lists. Slots are compared position by position, so the
    // same textures in another order count as different, as they must when cells refer to them by
    // index.
    if (favtures.size() != other.favtures.size())
        return false;
    for (size_t i = 0; i < favtures.size(); ++i) {
        if (!sameSlot(favtures[i], other.favtures[i]))
            return false;
    }
    return true;
}
