// The texture store: slots, their images and crops, their matrices, and the live
// update of their files.
#include "textures/Texturer.h"

#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilGUIHooks.h"
#include "io/ImageCodec.h"
#include "io/ImageFiles.h"
#include "textures/TextureHost.h"
#include "textures/TextureScale.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// In the unit of the dt that update() receives; the countdown is set back to this after each
// check.
constexpr float kLiveUpdateInterval = 1.0f;
// A slot without pixels gets a square this wide: 16 x 16 x 4 = 1024 bytes.
constexpr int kEmptyBufferSide = 16;
// A crop may reach outside its image, but its buffer holds at most this many pixels
// beyond the image's own count; a larger crop takes the whole image.
constexpr int64_t kCropPixelsBeyondImage = int64_t(1) << 20;

// A slot without a buffer returns before the log line, so freeing twice is harmless. The address
// is logged before the reset because the pointer is null afterwards.
void freeBuffer(Texturer::Favture::Buffer& buffer, const char* caller)
{
    if (!buffer.bytes)
        return;
    Loggin::instance()(LOG_INFO, "Deleting %s (%lx) [%s]\n", "croppedBuffer",
                       reinterpret_cast<unsigned long>(buffer.bytes.get()), caller);
    buffer.bytes.reset();
}

// The sides are 64-bit so that the product of two int sides cannot overflow. A 1000 x 1000 image
// allows 1,000,000 + 1,048,576 pixels: a 1400 x 1400 crop (1,960,000) fits, a 1500 x 1500 one
// (2,250,000) does not. A side of zero or less never fits.
bool cropFits(int64_t width, int64_t height, const ImageData& image)
{
    return width > 0 && height > 0 && width * height <= image.pixelCount() + kCropPixelsBeyondImage;
}

// The file a relative path names inside the folder, when it stays inside it (links
// followed) and is a regular file; "" otherwise.
std::string fileInsideFolder(const std::string& folder, const std::string& relative)
{
    if (folder.empty() || relative.empty())
        return "";
    // Canonical paths have links and ".." resolved, and are empty for something that does not
    // exist.
    const QString root = QFileInfo(QString::fromStdString(folder)).canonicalFilePath();
    const QFileInfo file(QString::fromStdString(folder + "/" + relative));
    const QString target = file.canonicalFilePath();
    // The slash added to the root keeps out siblings that share its prefix: with root /docs/art,
    // /docs/artwork/x.png does not match.
    if (root.isEmpty() || target.isEmpty() || !file.isFile() || !target.startsWith(root + "/"))
        return "";
    return target.toStdString();
}

} // namespace

// Creates slot 0 without an image. This already runs placeImage and so calls refreshFavture on the
// host, which must be ready for that call while the store is still being constructed.
Texturer::Texturer(TextureHost& host) : mHost(host) { addImage(""); }

bool Texturer::addImage(std::string path)
{
    if (slotCount() >= kMaxSlots)
        return false;
    // The file is read before the list grows, so a failed read leaves the slots and the current
    // index as they were.
    const ImageData loaded = path.empty() ? ImageData() : Util::loadImage(path, true);
    if (!path.empty() && !loaded.valid) {
        Loggin::instance()(LOG_WARN, "No texture added: couldn't read the image %s\n", path.c_str());
        Util::showAlert("Favels couldn't add the texture " + Util::escapeForAlert(path) +
                        ": the file could not be read as an image.");
        return false;
    }
    // Appending first makes the index valid for placeImage, which would otherwise append a slot of
    // its own.
    favtures.emplace_back();
    placeImage(slotCount() - 1, path, loaded);
    mCurrentIndex = slotCount() - 1;
    return true;
}

// An empty path takes the image out of the slot, and the result is then false although the slot
// has changed.
bool Texturer::replaceImage(int index, std::string path)
{
    Loggin::instance()(LOG_ECHO, "Replacing favture at index %i with %s\n", index, path.c_str());
    return placeImage(index, path, path.empty() ? ImageData() : Util::loadImage(path, true));
}

bool Texturer::placeImage(int index, const std::string& path, const ImageData& loaded)
{
    Loggin& log = Loggin::instance();
    // An index outside the list, negative ones included, means a new slot at the end. The
    // reference to the slot is taken only after this, since growing the vector can move its
    // elements.
    if (!validIndex(index)) {
        if (slotCount() >= kMaxSlots)
            return false;
        favtures.emplace_back();
        index = slotCount() - 1;
    }
    Favture& slot = favtures[size_t(index)];
    const bool failed = !loaded.valid && !path.empty();
    if (!failed)
        slot.image = loaded;
    slot.relativePath = Util::relativePathForFile(path, mHost.documentFolder());
    // A width of 0 fails cropFits, so an uncropped slot takes the full size of its new image. A
    // slot with a real crop keeps its rectangle as long as that still fits.
    if (!slot.cropped)
        slot.cropWidth = 0;
    // The buffer comes before the matrices: it settles the crop size and the cropped flag from
    // which calcXforms derives the aspect.
    slot.updateCroppedBuffer();
    updateCompositeTexture();
    if (!failed)
        log(LOG_ECHO, "replaced image.  %s has %i bytes.  Loaded = %i\n", path.c_str(), int(slot.image.compressedSize),
            int(slot.image.valid));
    return !failed && slot.image.valid;
}

void Texturer::updateCroppedBuffer(int index)
{
    if (!validIndex(index))
        return;
    favtures[size_t(index)].updateCroppedBuffer();
    mHost.refreshFavture();
}

// Leaves the slot with a buffer of exactly cropWidth x cropHeight x 4 bytes, whatever the crop
// fields held before, and may correct those fields on the way.
void Texturer::Favture::updateCroppedBuffer()
{
    ScopedBlock block("updateCroppedBuffer");
    freeBuffer(croppedBuffer, "updateCroppedBuffer");
    // Without pixels the slot gets an opaque white square, every byte being 255.
    if (!image.hasPixels()) {
        const size_t bytes = size_t(kEmptyBufferSide) * kEmptyBufferSide * 4;
        croppedBuffer.bytes.reset(new unsigned char[bytes]);
        std::memset(croppedBuffer.bytes.get(), 255, bytes);
        cropWidth = cropHeight = kEmptyBufferSide;
        cropped = 0;
        return;
    }
    // This catches the width of 0 that stands for the whole image as well as crops that are too
    // large.
    if (!cropFits(cropWidth, cropHeight, image)) {
        cropX = cropY = 0;
        cropWidth = image.width;
        cropHeight = image.height;
    }
    Loggin::instance()(LOG_INFO, "Updating crop of %s to (%i, %i) (%i x %i).  Source is %i x %i\n",
                       image.name.c_str(), cropX, cropY, cropWidth, cropHeight, image.width, image.height);
    const size_t rowBytes = size_t(cropWidth) * 4;
    croppedBuffer.bytes.reset(new unsigned char[rowBytes * size_t(cropHeight)]);
    unsigned char* out = croppedBuffer.bytes.get();
    // The flag is worked out from the rectangle, so a value set earlier or read from a document
    // does not survive a rebuild.
    cropped = !(cropX == 0 && cropY == 0 && cropWidth == image.width && cropHeight == image.height);
    if (!cropped) {
        std::memcpy(out, image.pixels, size_t(image.byteCount()));
    } else {
        // Rows and columns outside the image are transparent black; the rest is copied a row piece at a time.
        std::memset(out, 0, rowBytes * size_t(cropHeight));
        // Clips the columns to the image. With cropX -2, cropWidth 10 and an image 6 wide, x0 is 0
        // and x1 is 6: each row copies 6 pixels, starting 8 bytes into the output row. The sums
        // are 64-bit because cropX + cropWidth could overflow an int. If the crop lies wholly
        // beside the image, x0 < x1 fails and nothing is copied, which also keeps the size_t
        // difference from wrapping.
        const int64_t x0 = std::max<int64_t>(cropX, 0);
        const int64_t x1 = std::min<int64_t>(int64_t(cropX) + cropWidth, image.width);
        for (int64_t j = std::max<int64_t>(cropY, 0); x0 < x1 && j < int64_t(cropY) + cropHeight && j < image.height;
             ++j)
            std::memcpy(out + size_t(j - cropY) * rowBytes + size_t(x0 - cropX) * 4,
                        image.pixels + (size_t(j) * size_t(image.width) + size_t(x0)) * 4, size_t(x1 - x0) * 4);
    }
}

void Texturer::Favture::destroy() { freeBuffer(croppedBuffer, "destroy"); }

// Derives each slot's matrix and inverse from its pan, scale, rotation, flips and aspect. It must
// run again after any of these change, since the getters only hand out the stored results.
void Texturer::calcXforms()
{
    Loggin& log = Loggin::instance();
    log(LOG_INFO, "Updating texture matrices\n");
    for (int i = 0; i < slotCount(); ++i) {
        Favture& slot = favtures[size_t(i)];
        // A crop has its own proportions: 200 x 100 gives an aspect of 2, whatever the image's is.
        float aspect = slot.cropped && slot.cropHeight != 0 ? float(slot.cropWidth) / float(slot.cropHeight)
                                                            : slot.image.aspect;
        if (slot.image.height == 0)
            aspect = 1.0f;
        const float scale = Textures::usableScale(slot.scale);
        QMath::Matrix translate, scaling, flip;
        translate[12] = slot.panX;
        translate[13] = -slot.panY;
        // With a usable scale of 10 and an aspect of 2 this gives 0.1 across and -0.2 down.
        scaling[0] = 1.0f / scale;
        scaling[5] = -aspect / scale;
        // Maps 0 to 1 and any other value to -1.
        flip[0] = 1.0f - 2.0f * float(slot.flipX != 0);
        flip[5] = 1.0f - 2.0f * float(slot.flipY != 0);
        // The order of the factors matters, because rotation does not commute with unequal scaling
        // or with a single flip.
        QMath::Matrix m = translate * scaling * QMath::Matrix(slot.rotation, QMath::Vec3(0.0f, 0.0f, 1.0f)) * flip;
        // One NaN setting would spread through the product. The bad matrix is logged and then
        // replaced before storing, so the inverse is taken from the replacement too.
        if (std::any_of(std::begin(m.m), std::end(m.m), [](float v) { return std::isnan(v); })) {
            log(LOG_ECHO, "Texture matrix %i failed validation ):\n", i);
            logMatrix(i, m, aspect, LOG_ECHO);
            m = QMath::Matrix();
        }
        slot.matrix = m;
        slot.inverse = m.inverse();
        logMatrix(i, m, aspect, LOG_INFO);
    }
}

void Texturer::logMatrix(int index, const QMath::Matrix& m, float aspect, int level) const
{
    const Favture& slot = favtures[size_t(index)];
    Loggin& log = Loggin::instance();
    log(level, "Matrix %i:  Pan:  %.2f, %.2f.  Scale:  %.2f. Rotation:  %.2f Aspect:  %.2f\n", index,
        double(slot.panX), double(slot.panY), double(slot.scale), double(slot.rotation), double(aspect));
    // Elements lie column by column, so r, r + 4, r + 8 and r + 12 make up one printed row, and
    // the pan in 12 and 13 ends the first two.
    for (int r = 0; r < 4; ++r)
        log(level, "%.2f  %.2f  %.2f  %.2f\n", double(m[r]), double(m[r + 4]), double(m[r + 8]), double(m[r + 12]));
}

// The reference points into the slot list, so it must not be held across a change to that list.
// The static matrix serves the empty list that clearAll leaves.
const QMath::Matrix& Texturer::getTextureMatrix(int index) const
{
    static const QMath::Matrix kIdentity;
    if (favtures.empty())
        return kIdentity;
    return favtures[size_t(validIndex(index) ? index : 0)].matrix;
}

QMath::Matrix Texturer::getTextureMatrixInverse(int index) const
{
    return validIndex(index) ? favtures[size_t(index)].inverse : QMath::Matrix();
}

void Texturer::updateCompositeTexture()
{
    ScopedBlock block("updateCompositeTexture");
    calcXforms();
    mHost.refreshFavture();
}

void Texturer::removeTexture(int index)
{
    // Slot 0 stays in place because it is the no-texture slot and the other ids count from it.
    if (index == 0) {
        replaceImage(0, "");
        return;
    }
    if (!validIndex(index))
        return;
    ScopedBlock block("removeTexture");
    // The order counts: the slot is gone before the cells' ids are renumbered, and the undo state
    // is made last, from the finished list.
    mHost.asOneUndoStep("Delete Texture", [&] {
        mHost.dropMoveBuffer();
        favtures[size_t(index)].destroy();
        favtures.erase(favtures.begin() + index);
        mHost.renumberTextureIds(index);
        updateCompositeTexture();
        Util::redrawMainViewport("Texturer removed texture", true, false);
        mHost.createTextureUndoState();
    });
}

// Leaves no slot at all, so a caller that needs slot 0 has to add it again, as fromData does.
void Texturer::clearAll()
{
    while (!favtures.empty()) {
        favtures.back().destroy();
        favtures.pop_back();
    }
    mCurrentIndex = 0;
    updateCompositeTexture();
}

void Texturer::update(float dt)
{
    mLiveUpdateCountdown -= dt;
    if (mLiveUpdateCountdown >= 0.0f)
        return;
    // Restarts at the full interval instead of adding to the remainder, so a long frame causes one
    // check: a dt of 3.5 with 1.0 left gives -2.5, then 1.0 again.
    mLiveUpdateCountdown = kLiveUpdateInterval;
    if (mLiveUpdate && mHost.texturesOn())
        reloadImages();
}

void Texturer::reloadImages()
{
    ScopedBlock block("reloadImages");
    bool reloaded = false;
    // The call stands left of the || so that a slot already reloaded does not short-circuit the
    // remaining ones. The host is told once, after the loop.
    for (int i = 0; i < slotCount(); ++i)
        reloaded = reloadFavture(i, false) || reloaded;
    if (reloaded)
        mHost.texturesReloaded();
}

bool Texturer::reloadFavture(int index, bool force)
{
    ScopedBlock block("reloadFavture");
    if (!validIndex(index))
        return false;
    const Favture& slot = favtures[size_t(index)];
    std::string path = slot.image.name;
    if (path.empty())
        return false;
    int64_t time = Util::getFileModTime(path);
    // When the file is no longer at its stored path, the relative path is tried inside the
    // document folder, so a document moved together with its images still finds them.
    if (!Util::fileExists(path)) {
        path = fileInsideFolder(mHost.documentFolder(), slot.relativePath);
        time = path.empty() ? 0 : Util::getFileModTime(path);
    }
    // With a stored time of 100, a file time of 100 reloads only when forced and 101 reloads
    // either way. Force still needs a time above 0.
    if (!(time > slot.image.fileTime || (force && time > 0)) || !Util::fileExists(path))
        return false;
    Loggin::instance()(LOG_ECHO, "File found a newer version of %s\n", path.c_str());
    return replaceImage(index, path);
}

void Texturer::setTextureSize(int size)
{
    Loggin& log = Loggin::instance();
    if (size < kMinTextureSize) {
        log(LOG_ECHO, "Texturer's texture size must be 64 or higher, not %i\n", size);
        return;
    }
    // An unchanged size returns here, which spares the pass over every image below.
    if (size == mTextureSize)
        return;
    log(LOG_INFO, "Setting Texturer's texture size to %i\n", size);
    mTextureSize = size;
    for (Favture& slot : favtures) {
        if (slot.image.valid)
            slot.image = Util::uncompressAndCopyImage(slot.image);
    }
    updateCompositeTexture();
}
