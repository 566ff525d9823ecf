/*
 * Saves RGBA pixels as PNG or JPEG files and loads single image files into ImageData. A save
 * checks the extension and both sizes, wraps the pixels in a QImage, scales and flips that,
 * encodes it to memory and only then writes the file; a PNG that Qt cannot encode gets a second
 * try through libpng. A load reads the whole file first, charges its bytes and its decoding to a
 * LoadBudget, and decodes only when the budget fits. Failures are logged, and the alerts that go
 * with them stay silent while a script has lines to run.
 */
#include "io/ImageFiles.h"

#include "document/Favels.h"
#include "foundation/LoadBudget.h"
#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "io/ImageCodec.h"

#include <QBuffer>
#include <QImageWriter>

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The write callback for libpng, which hands over its output in pieces. The io pointer is the
// vector given to png_set_write_fn, so that vector has to live until the last write.
void appendToBuffer(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The rows as an RGBA8 PNG through libpng; false when libpng reports an error.
bool writePNGRows(png_structp png, png_infop info, const QImage& rgba)
{
    // libpng reports an error by jumping back to this point, where setjmp then returns non-zero.
    // It has to come before the first call that can fail. The output vector and the png structs
    // belong to the caller, so the jump skips no destructor in this function.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, png_uint_32(rgba.width()), png_uint_32(rgba.height()), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < rgba.height(); ++y)
        png_write_row(png, const_cast<png_bytep>(rgba.constScanLine(y)));
    png_write_end(png, info);
    return true;
}

// The second encoder for PNG files, for when Qt's writer fails.
QByteArray encodePNGWithLibpng(const QImage& image)
{
    // The picture may arrive in another pixel format, for instance after a smooth scale. The
    // header written below declares 8-bit RGBA, so the rows must have exactly that layout.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // When either struct cannot be created, info stays null: encoding is skipped, and the destroy
    // call below accepts the nulls.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<unsigned char> out;
    bool ok = false;
    if (info && !rgba.isNull()) {
        png_set_write_fn(png, &out, appendToBuffer, nullptr);
        ok = writePNGRows(png, info, rgba);
    }
    png_destroy_write_struct(&png, &info);
    // QByteArray copies the bytes here, which it must, since the vector ends with this function.
    // An empty array stands for failure.
    return ok ? QByteArray(reinterpret_cast<const char*>(out.data()), int(out.size())) : QByteArray();
}

// Encodes into memory and returns an empty array on failure. A writer that fails midway may have
// left some bytes in the buffer, so they are cleared: saveImage tests only for emptiness when it
// decides on the fallback.
QByteArray encodeWithQt(const QImage& image, const std::string& format)
{
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QByteArray::fromStdString(format));
    if (!writer.write(image))
        encoded.clear();
    return encoded;
}

// The reason always goes to the log; quiet suppresses only the alert. The alert text gets the
// escaped path, the log the raw one.
void failSave(const std::string& path, const char* reason, bool quiet)
{
    Loggin::instance()(LOG_ECHO, "Saving image didn't work [%s]\n", path.c_str());
    Loggin::instance()(LOG_ECHO, "%s\n", reason);
    if (!quiet)
        Util::showAlert(Util::swf("We're sorry, there was an error saving the image %s.",
                                  Util::escapeForAlert(path).c_str()),
                        false, false, 0.0f, true);
}

// An image without pixels that can still own the file's bytes.
ImageData undecodedImage()
{
    return ImageData(nullptr, 0, 0, false);
}

// Give why as a phrase without a full stop, since the alert adds one.
void refuseImage(const std::string& path, const std::string& why)
{
    Loggin::instance()(LOG_WARN, "Refusing the image %s: %s\n", path.c_str(), why.c_str());
    // A script reports its own failures.
    if (FavelApp::instance().mScripting.mLines.empty())
        Util::showAlert("The image " + Util::escapeForAlert(path) + " could not be opened: " +
                        Util::escapeForAlert(why) + ".");
}

// The file's pixels, decoded within a load's budget: the file's bytes, kept as the
// compressed copy when asked, and the decoded image.
ImageData decodeFile(const std::string& path, const QByteArray& bytes, bool keepFileBytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    LoadBudget budget;
    // Kept file bytes count twice because loadImage still holds the array it read while it makes
    // the compressed copy: a file of 10 MB takes 20 MB of the budget.
    budget.keep(uint64_t(bytes.size()) * (keepFileBytes ? 2 : 1));
    // Works from the header alone, so an image too large is refused before its pixels are
    // allocated.
    ImageCodec::chargeDecode(data, size_t(bytes.size()), budget);
    if (!budget.fits()) {
        refuseImage(path, budget.refusal("an image"));
        return ImageData();
    }
    if (ImageCodec::sniffType(data, size_t(bytes.size())) == ImageFileType::PSD)
        Loggin::instance()(LOG_INFO, "Opening as a PSD file!\n");
    return ImageCodec::decode(data, size_t(bytes.size()));
}

} // namespace

namespace Util {

// Only the raw pixels are saved: an image that holds just its compressed copy fails here with the
// "no pixels" message.
bool saveImage(const ImageData& image, std::string path, float scale, bool flip)
{
    return saveImage(image.pixels, image.width, image.height, path, scale, flip, false);
}

bool saveImage(const unsigned char* rgba, int width, int height, std::string path, float scale, bool flip,
               bool quiet)
{
    quiet = quiet || !FavelApp::instance().mScripting.mLines.empty();
    const std::string extension = getFileExtension(path);
    if (!CICompare(extension, "png") && !CICompare(extension, "jpg")) {
        if (!quiet)
            showAlert(swf("Favels can currently only save .png images.  The extension \"%s\" isn't supported.",
                          escapeForAlert(extension).c_str()),
                      false, false, 0.0f, true);
        Loggin::instance()(LOG_ECHO, "Can't save the image with this file extension--currently only PNG is supported\n");
        return false;
    }
    // Scaled sizes are computed in double and cut to whole pixels: 101 wide at scale 0.5 gives 50.
    // They are kept in 64 bits so that sizeAllowed sees the true value before the narrowing to int
    // below.
    const int64_t outWidth = scale == 1.0f ? width : int64_t(width * double(scale));
    const int64_t outHeight = scale == 1.0f ? height : int64_t(height * double(scale));
    if (!rgba || !ImageCodec::sizeAllowed(width, height) || !ImageCodec::sizeAllowed(outWidth, outHeight)) {
        failSave(path, "There are no pixels to save at that size.", quiet);
        return false;
    }

    // The wrapper shares the caller's pixels. Without a scale or flip the encoder reads them
    // directly, so the buffer must stay unchanged until encoding is done.
    QImage picture = ImageCodec::wrapRGBA(rgba, width, height);
    if (scale != 1.0f)
        picture = picture.scaled(int(outWidth), int(outHeight), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (flip)
        picture = picture.mirrored(false, true);

    // Only PNG has the libpng fallback; a JPEG that Qt cannot encode fails at once.
    const bool png = CICompare(extension, "png");
    QByteArray encoded = encodeWithQt(picture, png ? "png" : "jpg");
    if (encoded.isEmpty() && png) {
        Loggin::instance()(LOG_ECHO, "Save with Qt failed...trying libpng\n");
        encoded = encodePNGWithLibpng(picture);
    }
    if (encoded.isEmpty()) {
        failSave(path, "The image could not be encoded.", quiet);
        return false;
    }

    // The file is touched only once the complete encoding is in memory, so a failed encode leaves
    // an existing file at the path as it was.
    const Result written = writeFileAtomically(path, encoded.constData(), encoded.size());
    if (!written.ok()) {
        failSave(path, written.message().c_str(), quiet);
        return false;
    }
    Loggin::instance()(LOG_ECHO, "saved image %s successfully!\n", path.c_str());
    return true;
}

void saveImageToDesktopOnlyInDebugMode(const ImageData& image, std::string name, bool) {}

// A missing file returns early without name or time. After that, each failure still goes through
// the common end, which sets both. Bytes that were read but refused by the budget or the decoder
// are still attached when keepFileBytes is set.
ImageData loadImage(std::string path, bool keepFileBytes)
{
    if (!fileExists(path)) {
        Loggin::instance()(LOG_ECHO, "Couldn't locate file %s\n", path.c_str());
        return ImageData();
    }
    Loggin::instance()(LOG_INFO, "loading image %s\n", path.c_str());
    QByteArray bytes;
    ImageData image;
    try {
        if (readWholeFile(path, ImageCodec::kMaxEncodedBytes, bytes)) {
            image = decodeFile(path, bytes, keepFileBytes);
        } else {
            Loggin::instance()(LOG_ECHO, "Couldn't read the image file %s whole\n", path.c_str());
            bytes.clear();
        }
    } catch (const std::bad_alloc&) {
        // Memory can run out in the read or in the decode. Clearing the bytes also keeps the code
        // below from attempting a compressed copy of them.
        refuseImage(path, "Favels ran out of memory reading it");
        bytes.clear();
        image = ImageData();
    }
    if (!image.pixels) {
        Loggin::instance()(LOG_INFO, "Couldn't open image file %s.\n", path.c_str());
        image = undecodedImage();
    }
    image.clearHash();
    image.fileTime = getFileModTime(path);
    if (keepFileBytes && !bytes.isEmpty()) {
        Loggin::instance()(LOG_INFO, "Reading Image %s for compressed data:  This file is %i bytes\n", path.c_str(),
                           int(bytes.size()));
        // If this allocation fails, only the compressed copy is lost; the decoded pixels are still
        // returned. The read limit of 512 MiB keeps the size within the int and uint32_t casts.
        auto* copy = new (std::nothrow) unsigned char[size_t(bytes.size())];
        if (copy) {
            std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
            image.setCompressed(copy, uint32_t(bytes.size()));
        }
    }
    image.name = path;
    return image;
}

// False also covers a file that cannot be read, so it does not prove that the file has 8-bit
// channels.
bool imageFileIsDeeperThanOurs(const std::string& path)
{
    QByteArray bytes;
    return readWholeFile(path, ImageCodec::kMaxEncodedBytes, bytes) &&
           ImageCodec::declaresDeeperChannels(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                              size_t(bytes.size()));
}

unsigned char* loadImge(std::string path, int& width, int& height)
{
    ImageData image = loadImage(path, false);
    // The caller takes the pixels: this handle must not free them.
    image.external = true;
    width = image.pixels ? image.width : 0;
    height = image.pixels ? image.height : 0;
    return image.pixels;
}

// Unlike loadImage, this sets no file time and charges no budget here. A failed read returns an
// unnamed image, while a failed decode still gets the path as its name.
ImageData loadImageWithImageMagick(std::string path)
{
    QByteArray bytes;
    if (!readWholeFile(path, ImageCodec::kMaxEncodedBytes, bytes))
        return ImageData();
    ImageData image = uncompressImageWithImageMagick(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                                     static_cast<unsigned int>(bytes.size()));
    image.name = path;
    return image;
}

} // namespace Util
