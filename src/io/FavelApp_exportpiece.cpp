// One step of a running export: a tile rendered into the output buffer, and once an
// image is complete, its file written or the image stored for a multi-image file.
#include "document/Favels.h"

#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilStrings.h"
#include "io/AnimationFiles.h"
#include "io/ImageCodec.h"
#include "io/ImageFiles.h"
#include "io/ImageProcessing.h"
#include "io/MultiImageWriters.h"

#include <cstring>

namespace {

const char* const kNoMemory = "Favels ran out of memory!  Try exporting at a lower zoom.";

// True when some pixel has red, green and blue pairwise different with one of them above 1.
bool hasColor(const ImageData& image)
{
    const unsigned char* p = image.pixels;
    for (int64_t i = 0; i < image.pixelCount(); ++i, p += 4)
        if ((p[0] >= 2 || p[1] >= 2 || p[2] >= 2) && p[0] != p[1] && p[1] != p[2] && p[0] != p[2])
            return true;
    return false;
}

// Glow comes before the layer's own mode; a missing layer or a name not listed gives 0.
int blendModeOf(const RenderData& job, const DocData& doc)
{
    if (job.glowOnly)
        return doc.glowInvert ? 2 : 1;
    if (!job.layer)
        return 0;
    const std::string& mode = job.layer->mStatic.blendMode;
    return mode == "Additive" ? 1 : mode == "Multiply" ? 2 : mode == "Subtractive" ? 3 : 0;
}

// The image's pixels as a PNG in memory alone; the pixels stay when the encoder fails.
ImageData packed(const ImageData& image)
{
    unsigned int length = 0;
    unsigned char* bytes = Util::compressImage(image.pixels, image.width, image.height, "png", length);
    // The caller may thus get raw pixels back; writeFrameFolder takes either form.
    if (!bytes)
        return image;
    ImageData png(nullptr, 0, 0, false);
    png.setCompressed(bytes, length);
    png.width = image.width;
    png.height = image.height;
    png.name = image.name;
    return png;
}

} // namespace

RenderData FavelApp::exportTileRender() const
{
    const ExportJob& job = mExport;
    // The half turns a tile's index into its centre: tile 2 is rendered about 2.5.
    RenderData render(job.tileWidth, job.tileHeight, job.settings.zoom, float(job.tileX) + 0.5f,
                      float(job.tileY) + 0.5f);
    render.subpixelX = job.pixelOffsetX;
    render.subpixelY = job.pixelOffsetY;
    render.aspect = const_cast<FavelApp*>(this)->getExportScaleFactorX();
    // Only one of the two factors is raised: aaMethod 0 with aaFactor 2 gives oversampling 2 and
    // supersampling 1, aaMethod 1 the reverse.
    render.oversampling = render.supersampling = 1;
    (job.settings.aaMethod == 1 ? render.supersampling : render.oversampling) = job.settings.aaFactor;
    render.fullRender = true;
    render.exactPan = true;
    render.Favturing = mDocument.mDocData.Favturing != 0;
    render.name = "High Quality Export Section";
    if (!job.queue.empty()) {
        const RenderData& front = job.queue.front();
        render.name = front.name;
        render.frame = front.frame;
        render.cel = front.cel;
        render.drawFlags = front.drawFlags;
        render.glowOnly = front.glowOnly;
        render.postEffectMode = front.postEffectMode;
        render.pixelSnapScale = front.pixelSnapScale;
    }
    // Has to come after the queued render is copied in, which overwrites glowOnly; either the
    // settings or that render can ask for it.
    render.glowOnly = render.glowOnly || job.settings.glowOnly;
    return render;
}

// Ends the whole export, dropping the job; the constant false lets a caller return this call
// directly as its own "no more pieces".
bool FavelApp::failExport(const char* logLine, const std::string& alert)
{
    Loggin::instance()(LOG_ERROR, "%s", logLine);
    Util::showAlert(alert);
    mExport.reset();
    return false;
}

// Called repeatedly until it returns false. Each call renders one tile, left to right and then
// down, and the call that completes an image also stores it or starts its writing. False means
// that nothing is left to do, after a failure as well as after success.
bool FavelApp::exportNextPiece()
{
    ExportJob& job = mExport;
    if (job.idle())
        return false;
    // Only a still image stays in this state between calls, while its writer runs; storing an
    // image sets the tile position back to 0.
    if (job.tileY == job.tilesY)
        return backgroundWriteRunning();
    Loggin& log = Loggin::instance();
    log(LOG_ECHO, "Grab image at (%i, %i) (%i, %i) (%i of %i)\n", job.tileX, job.tileY, job.tileX * job.tileWidth,
        job.tileY * job.tileHeight, job.tileX + job.tileY * job.tilesX + 1, job.tilesX * job.tilesY);
    const ImageData tile = drawToBuffer(exportTileRender(), false);
    // The copy below trusts these dimensions, so a tile of another size must stop here.
    if (!tile.hasPixels() || tile.width != job.tileWidth || tile.height != job.tileHeight)
        return failExport("Had a problem allocating the export buffer!\n", kNoMemory);
    // The last column may overhang the image: at width 1000 with tiles of 300, tile 3 spans 900 to
    // 1200 but only 100 pixels of each row are copied.
    const int x0 = job.tileX * job.tileWidth, x1 = std::min(x0 + job.tileWidth, job.width);
    for (int i = 0; i < job.tileHeight; ++i) {
        const int64_t y = int64_t(job.tileY) * job.tileHeight + i;
        if (y >= job.height)
            continue;
        // Tile rows run bottom up and the buffer top down, so row 0 of the tile's area comes from
        // its last row. The 64-bit y keeps the offsets from overflowing on large images.
        std::memcpy(job.buffer.get() + (y * job.width + x0) * 4,
                    tile.pixels + (int64_t(job.tileHeight - 1 - i) * job.tileWidth) * 4, size_t(x1 - x0) * 4);
    }
    if (++job.tileX == job.tilesX) {
        job.tileX = 0;
        ++job.tileY;
    }
    if (job.tileY < job.tilesY)
        return true;
    log(LOG_ECHO, "Finished an export image.  %i remaining and %i stored\n", int(job.queue.size()),
        int(job.images.size()));
    const int type = job.settings.type;
    // The last render of a series has a queue of one, but by then earlier images are stored, which
    // sends it the same way.
    if (type == 5 || type == 7 || type == 8 || job.queue.size() > 1 || !job.images.empty())
        return storeExportImage();
    return finishExport();
}

// Polled by exportNextPiece: true while the thread is writing, then once false, with the outcome
// left in written. The thread's result is collected before the reset drops the job.
bool FavelApp::backgroundWriteRunning()
{
    if (mExport.savingInThread())
        return true;
    const std::string failed = mExport.finishWriting();
    if (!failed.empty())
        Util::showAlert(Util::swf("We're sorry, there was an error saving the image %s.",
                                  Util::escapeForAlert(failed).c_str()));
    mExport.written = failed.empty();
    mExport.reset();
    return false;
}

bool FavelApp::exportScalesOutput() const
{
    const ExportSettings& s = mExport.settings;
    // One size other than 0 is enough: 512 by 0 still scales.
    return s.scaleOutput && (s.outputWidth != 0 || s.outputHeight != 0) && !mDocument.mDocData.vectorMode;
}

ImageData FavelApp::finishedExportImage(ImageData image) const
{
    const ExportSettings& s = mExport.settings;
    if (exportScalesOutput())
        image = Util::smartScaleImage(image, QMath::IVec2(s.outputWidth, s.outputHeight));
    return image;
}

// The still image goes to the background writer; the export counts as running
// until it has written the file.
bool FavelApp::finishExport()
{
    ExportJob& job = mExport;
    job.showProgress(1.0f, "Saving image...");
    Loggin::instance()(LOG_ECHO, "create image:  %s\n", job.settings.path.c_str());
    // The job gives up its buffer here and the image takes it without copying, as no further
    // render needs it; storeExportImage must copy instead.
    ImageData image = finishedExportImage(ImageData(job.buffer.release(), job.width, job.height, false));
    // Tiling follows scaling, so the chosen output size is that of one tile, not of the 2 by 2
    // result.
    if (mTileExportImages)
        image = Util::tileImage(image, 2, 2);
    if (!image.hasPixels())
        return failExport("Had a problem allocating the export buffer!\n", kNoMemory);
    auto owned = std::make_unique<ImageData>(image);
    // The thread must hold the only share: the count is not atomic.
    image = ImageData();
    job.writeInBackground(std::move(owned), job.settings.path);
    postRedraw("Export finished", true);
    // True although all tiles are done: the next call finds tileY at tilesY and polls the writer.
    return true;
}

bool FavelApp::storeExportImage()
{
    ExportJob& job = mExport;
    ImageData copy(job.buffer.get(), job.width, job.height, true);
    if (!copy.hasPixels())
        return failExport("Had a problem allocating the export buffer!\n", kNoMemory);
    // Taken by value, because the log line still reads it after pop_front has removed the queue's
    // entry.
    const RenderData front = job.queue.front();
    ImageLayer layer;
    layer.image = finishedExportImage(copy);
    if (!layer.image.hasPixels())
        return failExport("Had a problem allocating the export buffer!\n", kNoMemory);
    layer.name = front.name;
    Layer* owner = front.cel ? front.layer : nullptr;
    layer.hidden = owner && !owner->isVisible();
    layer.opacity = owner ? owner->dynamicDataf(front.frame).opacity : 1.0f;
    layer.blendMode = blendModeOf(front, mDocument.mDocData);
    // Reads raw pixels, so it must run before the image is packed.
    layer.colorless = !hasColor(layer.image);
    // Frames wait in memory until the last is rendered; raw, one of 1920 by 1080 takes 8,294,400
    // bytes.
    if (job.settings.type == 7)
        layer.image = packed(layer.image);
    job.images.push_back(layer);
    job.queue.pop_front();
    Loggin& log = Loggin::instance();
    log(LOG_ECHO, "Stored intermediate image (%i of %i)  Mask = %i, cel = %i!\n", int(job.images.size()),
        int(job.images.size() + job.queue.size()) - 1, front.drawFlags, front.cel ? front.cel->mUID : -1);
    // The next render starts at the first tile and overwrites the same buffer; exportTileRender
    // picks it up as the new front of the queue.
    job.tileX = job.tileY = 0;
    if (!job.queue.empty())
        return true;
    log(LOG_ECHO, "Finished all %i renders for multilayer export\n", int(job.images.size()));
    // Each image has its own copy by now, so the buffer's memory is freed before the files are
    // written.
    job.buffer.reset();
    job.showProgress(1.0f, "Saving image...");
    job.written = writeStoredImages();
    job.reset();
    return false;
}

bool FavelApp::writeStoredImages()
{
    ExportJob& job = mExport;
    const std::string& path = job.settings.path;
    const std::string shownPath = Util::escapeForAlert(path);
    switch (job.settings.type) {
    case 4:
        if (Util::writePhotoshopFile(job.images, path))
            return true;
        Util::showAlert(Util::swf("There was an error saving the PSD file %s.  Try saving to a different directory.",
                                  shownPath.c_str()));
        return false;
    case 5:
    case 8: {
        Loggin::instance()(LOG_INFO, "Export animation at %.2f fps\n", double(mDocument.mDocData.fps));
        // Tweened frames lie between the document's frames, so the rate rises to keep the
        // duration: tweening 2 at 8 fps gives 24. A negative tweening counts as 0.
        const float fps = float(std::max(0, int(mDocument.mDocData.tweening)) + 1) * mDocument.mDocData.fps;
        if (Util::writeAnimatedGIF(job.images, path, fps, true, job.settings.optimize))
            return true;
        Util::showAlert(Util::swf("There was an error saving the file %s.  Try saving to a different directory.",
                                  shownPath.c_str()));
        return false;
    }
    case 6:
        return Util::writeSpriteSheet(job.images, path, job.settings.sheetRows, job.sheetBuffer.release(),
                                      spriteSheetBackground());
    case 7:
        return writeFrameFolder();
    default:
        return false;
    }
}

bool FavelApp::writeFrameFolder()
{
    const ExportJob& job = mExport;
    for (size_t i = 0; i < job.images.size(); ++i) {
        // Numbers start at 1 and are padded to three digits: Frame001.png, but Frame1000.png for
        // the thousandth.
        const std::string file = job.settings.path + Util::swf("/Frame%03i.png", int(i + 1));
        Loggin::instance()(LOG_ECHO, "Saving image %s\n", file.c_str());
        const ImageData& stored = job.images[i].image;
        // A frame normally arrives packed and is expanded one at a time here; one whose encoding
        // failed still has its pixels.
        const ImageData frame = stored.hasPixels() ? stored : Util::uncompressAndCopyImage(stored);
        // saveImage names the file that failed; the frames after it are not written.
        if (!Util::saveImage(frame.pixels, frame.width, frame.height, file, 1.0f, false, false))
            return false;
    }
    return true;
}

uint32_t FavelApp::spriteSheetBackground() const
{
    // The colour's own alpha, the top byte, is dropped and set from the canvas mode: 0x80112233
    // becomes 0x00112233 in modes 1 and 3, and 0xFF112233 in the others.
    const uint32_t rgb = mDocument.mDocData.canvasColor & 0x00FFFFFFu;
    return rgb | (mDocument.mDocData.canvasMode == 1 || mDocument.mDocData.canvasMode == 3 ? 0u : 0xFF000000u);
}
