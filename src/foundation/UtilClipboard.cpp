/*
 * Moves selections and pictures between the program and the system clipboard. An outgoing block is
 * filed under a MIME type chosen by its first two bytes, with a PNG beside it when a picture is
 * given. A paste looks for such a block first and otherwise tries the offered image formats,
 * checking declared size and memory budget before decoding. The decoded picture stays in a static
 * between getGenericDataFromClipboard, which returns it as raw bytes, and getImageFromClipboard,
 * which returns it as an image and then empties the static.
 */
#include "foundation/UtilClipboard.h"

#include "foundation/LoadBudget.h"
#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilStrings.h"
#include "io/ImageCodec.h"

#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QMimeData>
#include <QStringList>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

namespace Util {

const char* const kCellsMimeType = "application/x-favels-cells";
const char* const kPixelsMimeType = "application/x-favels-pixels";
const char* const kImageMimeType = "image/png";
// The name of a block without bytes, returned once the user has been told why a picture was
// refused. It lets a caller tell a refusal from a clipboard with nothing to paste.
const char* const kRefusedPicture = "REFUSED";

namespace {

// One of the program's own clipboard types.
struct OwnType {
    const char* mime;
    // Used in log lines and as the name of the pasted block, by which a caller can tell the two
    // kinds apart.
    const char* name;
    // Two plain characters without a terminator, so they are compared one by one and not as a
    // string.
    char magic[2];
};

// The order matters: ownData prefers the earlier entry, and copyToClipboard takes the pixels magic
// from index 1.
const OwnType kOwnTypes[] = {{kCellsMimeType, "FAVELS", {'f', 'v'}}, {kPixelsMimeType, "PIXELS", {'p', 'x'}}};

bool startsWith(const char* bytes, int64_t size, const char (&magic)[2])
{
    // The size is tested first, so blocks of zero or one byte are never read past their end.
    return size >= 2 && bytes[0] == magic[0] && bytes[1] == magic[1];
}

QByteArray encodePNG(const unsigned char* rgba, int width, int height)
{
    unsigned int length = 0;
    unsigned char* png = compressImage(rgba, width, height, "png", length);
    // QByteArray copies the bytes, so the encoder's array can be freed straight afterwards.
    const QByteArray bytes(reinterpret_cast<const char*>(png), int(length));
    delete[] png;
    return bytes;
}

BinaryData copyOf(const char* bytes, int size, const std::string& name)
{
    // A failed allocation gives a default block here and does not throw, so the paste goes on as
    // if no own data had been found.
    auto* copy = new (std::nothrow) unsigned char[size_t(size)];
    if (!copy)
        return BinaryData();
    std::memcpy(copy, bytes, size_t(size));
    BinaryData data(copy, size);
    data.name = name;
    return data;
}

void listFormats(const QMimeData& mime)
{
    std::printf("There are %i items on the system clipboard\n", int(mime.formats().size()));
    for (const QString& format : mime.formats())
        std::printf("%s\n", format.toLocal8Bit().constData());
}

// The program's own data, when the clipboard holds a well-formed block of it.
BinaryData ownData(const QMimeData& mime)
{
    for (const OwnType& type : kOwnTypes) {
        if (!mime.hasFormat(type.mime))
            continue;
        const QByteArray bytes = mime.data(type.mime);
        // A block with the wrong first bytes is skipped, not fatal: the other own type is tried
        // next, and after that the caller turns to the images.
        if (!startsWith(bytes.constData(), bytes.size(), type.magic)) {
            Loggin::instance()(LOG_WARN, "Refused %i bytes of %s data on the clipboard:  not a selection\n",
                               int(bytes.size()), type.name);
            continue;
        }
        Loggin::instance()(LOG_ECHO, "Found %i bytes of %s data on the clipboard\n", int(bytes.size()), type.name);
        // The bytes live in a local QByteArray that ends with this function, so the block gets its
        // own copy.
        return copyOf(bytes.constData(), bytes.size(), type.name);
    }
    return BinaryData();
}

// The picture decoded last, with the bytes it came from: a paste asks for the
// clipboard's content and then for its picture, which is not decoded twice.
struct KeptPicture {
    // The key of the cache: a later request hits only when the clipboard delivers exactly the same
    // bytes.
    QByteArray bytes;
    ImageData image;
};

KeptPicture& keptPicture()
{
    static KeptPicture kept;
    return kept;
}

void refusePaste(const std::string& why)
{
    Loggin::instance()(LOG_WARN, "Refusing the picture on the clipboard: %s\n", why.c_str());
    // The reason is set inside a sentence that gets its full stop here, so callers pass a clause
    // without one. It is escaped for the alert only; the log receives it as it is.
    showAlert("The picture on the clipboard could not be pasted: " + escapeForAlert(why) + ".");
}

// The picture the bytes hold, within the image size limits and a load's budget with
// keptCopies copies of its pixels; without pixels, and why, otherwise.
ImageData decodePicture(const QByteArray& bytes, int keptCopies, std::string& why)
{
    KeptPicture& kept = keptPicture();
    // A hit returns before the size and budget checks, which these same bytes passed when they
    // were first decoded.
    if (kept.image.pixels && kept.bytes == bytes)
        return kept.image;
    // Lets go of the earlier picture before the new one needs memory. It also means that a refusal
    // below leaves nothing behind that could match later.
    kept = KeptPicture();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    int64_t width = 0, height = 0;
    // Compares the size declared in the data, so an oversized picture is turned away before its
    // pixels are decoded. When no size can be found, the decoder has the last word.
    if (ImageCodec::declaredSize(data, size_t(bytes.size()), width, height) && !ImageCodec::sizeAllowed(width, height)) {
        why = swf("it is %lld x %lld pixels, and Favels pastes pictures of at most %d pixels a side and %lld in all",
                  static_cast<long long>(width), static_cast<long long>(height), ImageCodec::kMaxSide,
                  static_cast<long long>(ImageCodec::kMaxPixels));
        return ImageData();
    }
    LoadBudget budget;
    // The encoded bytes stay in memory beside the decoded pixels, so they count towards the budget
    // too.
    budget.keep(uint64_t(bytes.size()));
    ImageCodec::chargeDecode(data, size_t(bytes.size()), budget, keptCopies);
    if (!budget.fits()) {
        why = budget.refusal("a paste");
        return ImageData();
    }
    // The key is stored only after a successful decode, so a picture that cannot be read is tried
    // afresh next time.
    kept.image = ImageCodec::decode(data, size_t(bytes.size()));
    if (kept.image.pixels)
        kept.bytes = bytes;
    else
        why = "Favels could not read it";
    return kept.image;
}

// The first image the clipboard offers that an allow-listed decoder reads within
// the image size limits and the budget; PNG first. When it offers images but none
// of them can be pasted, the user is told why and refused is set.
ImageData clipboardImage(const QMimeData& mime, int keptCopies, bool& refused)
{
    // PNG is put in front; the other image types keep the order in which the clipboard lists them.
    QStringList formats;
    for (const QString& format : mime.formats())
        if (format.startsWith("image/"))
            format == kImageMimeType ? formats.prepend(format) : formats.append(format);
    std::string why;
    for (const QString& format : formats) {
        std::string formatWhy;
        const ImageData image = decodePicture(mime.data(format), keptCopies, formatWhy);
        if (image.pixels) {
            Loggin::instance()(LOG_INFO, "Uncompressed clipboardImage to size %i x %i\n", image.width, image.height);
            return image;
        }
        // Only the first reason is kept, so when a PNG is offered, the user hears why that one
        // failed.
        if (why.empty())
            why = formatWhy;
    }
    // Without any image format there is nothing to refuse, so no alert appears. A success leaves
    // refused untouched, so callers must start it at false.
    refused = !formats.isEmpty();
    if (refused)
        refusePaste(why);
    return ImageData();
}

BinaryData refusedPicture()
{
    BinaryData refused;
    refused.name = kRefusedPicture;
    return refused;
}

BinaryData rawImage(const ImageData& image)
{
    // Multiplied in 64 bits, as the byte count can pass the int that the block's size is given in:
    // 30000 x 30000 x 4 is 3.6 billion, above INT_MAX, and gives an empty block.
    const int64_t size = int64_t(image.width) * int64_t(image.height) * 4;
    if (size <= 0 || size > INT_MAX)
        return BinaryData();
    auto* bytes = new (std::nothrow) unsigned char[size_t(size)];
    if (!bytes)
        return BinaryData();
    // In memory order B, G, R, A, as the toolkit keeps 32-bit ARGB pixels.
    for (int64_t i = 0; i < size; i += 4) {
        // Swaps red and blue: 10, 20, 30, 255 becomes 30, 20, 10, 255.
        bytes[i] = image.pixels[i + 2];
        bytes[i + 1] = image.pixels[i + 1];
        bytes[i + 2] = image.pixels[i];
        bytes[i + 3] = image.pixels[i + 3];
    }
    BinaryData raw(bytes, int(size));
    // The bytes carry no dimensions, so the name does: a 640 x 480 picture is called "IMAGE_RAW
    // 640 480".
    raw.name = swf("IMAGE_RAW %i %i", image.width, image.height);
    return raw;
}

} // namespace

bool copyToClipboard(const unsigned char* data, int size, ImageData picture)
{
    Loggin::instance()(LOG_ECHO, "Copy %i bytes to the clipboard\n", size);
    if (!data || size <= 0)
        return false;
    // Cells are the default: only a block that starts with the pixels magic is filed otherwise.
    const char* type = kCellsMimeType;
    if (startsWith(reinterpret_cast<const char*>(data), size, kOwnTypes[1].magic)) {
        type = kPixelsMimeType;
        std::printf("Copying pixels data (%i bytes) to clipboard\n", size);
    }
    auto* mime = new QMimeData;
    mime->setData(type, QByteArray(reinterpret_cast<const char*>(data), size));
    if (picture.hasPixels())
        mime->setData(kImageMimeType, encodePNG(picture.pixels, picture.width, picture.height));
    // The clipboard takes ownership of the QMimeData, so it is not deleted here.
    QApplication::clipboard()->setMimeData(mime);
    return true;
}

bool copyToClipboard(const unsigned char* rgba, int width, int height)
{
    if (!rgba || !ImageCodec::sizeAllowed(width, height))
        return false;
    // Flips the rows top to bottom, since the caller's pixels start with the bottom row and PNG
    // starts with the top one.
    const QImage upright = ImageCodec::wrapRGBA(rgba, width, height).mirrored(false, true);
    const QByteArray png = encodePNG(upright.constBits(), width, height);
    // Leaving before setMimeData keeps the clipboard's previous content when encoding gave
    // nothing.
    if (png.isEmpty())
        return false;
    auto* mime = new QMimeData;
    mime->setData(kImageMimeType, png);
    QApplication::clipboard()->setMimeData(mime);
    return true;
}

BinaryData getGenericDataFromClipboard()
{
    try {
        // The clipboard owns this object, so it is only read here and not kept.
        const QMimeData* mime = QApplication::clipboard()->mimeData();
        if (!mime)
            return BinaryData();
        listFormats(*mime);
        if (mime->formats().isEmpty()) {
            Loggin::instance()(LOG_ECHO, "There's nothing on the clipboard\n");
            return BinaryData();
        }
        for (const QString& format : mime->formats())
            Loggin::instance()(LOG_ECHO, "%s:  %i bytes\n", format.toLocal8Bit().constData(),
                               int(mime->data(format).size()));
        BinaryData own = ownData(*mime);
        if (own.valid)
            return own;
        std::printf("No favels or pixels data on the clipboard\n");
        // The picture with its raw copy; the picture is kept for the paste that asks for it next.
        bool refused = false;
        const ImageData image = clipboardImage(*mime, 2, refused);
        // Three outcomes: the raw pixels, the named refusal when images were offered but none
        // could be used, or a plain empty block.
        return image.pixels ? rawImage(image) : refused ? refusedPicture() : BinaryData();
    } catch (const std::bad_alloc&) {
        // Running out of memory ends as a refused paste with an alert, so the exception does not
        // reach the caller.
        refusePaste("Favels ran out of memory reading it");
        return refusedPicture();
    }
}

ImageData getImageFromClipboard()
{
    try {
        const QMimeData* mime = QApplication::clipboard()->mimeData();
        bool refused = false;
        // One copy is budgeted, since no raw block is made here. After getGenericDataFromClipboard
        // the same bytes are normally found in the static and not decoded again.
        const ImageData image = mime ? clipboardImage(*mime, 1, refused) : ImageData();
        // The paste is over, so the static gives up its picture and does not hold the memory until
        // the next one.
        keptPicture() = KeptPicture();
        return image;
    } catch (const std::bad_alloc&) {
        // Emptied before the alert is built, so that composing the message has memory to work
        // with.
        keptPicture() = KeptPicture();
        refusePaste("Favels ran out of memory reading it");
        return ImageData();
    }
}

} // namespace Util
