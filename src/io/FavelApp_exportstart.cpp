// Starting an export: the render jobs by type, the output buffer and its tile grid.
#include "document/Favels.h"

#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilStrings.h"
#include "render/GLCaps.h"
#include "textures/Texturer.h"

#include <climits>
#include <cmath>
#include <new>

namespace {

constexpr int kAllParts = 255;
constexpr int kBodies = 1, kGlowPart = 2, kBackground = 4, kOutlines = 8, kOnTopFavtures = 16, kGrid = 128;
constexpr int kGlowParts = kBodies | kGlowPart | kOutlines | kGrid;
constexpr int kGridRow = 3;
// One output image may take at most this many bytes.
constexpr int64_t kMaxBufferBytes = int64_t(2) << 30;
const char* const kNoMemory = "Favels ran out of memory!  Try exporting at a lower zoom.";

std::unique_ptr<unsigned char[]> allocate(int64_t bytes)
{
    return std::unique_ptr<unsigned char[]>(new (std::nothrow) unsigned char[size_t(bytes)]);
}

RenderData named(RenderData job, const std::string& name, int parts)
{
    job.name = name;
    job.drawFlags = parts;
    return job;
}

bool celHasOutlines(Cel* cel)
{
    Cel* shown = cel ? cel->resolve() : nullptr;
    return shown && !shown->outlines.cells.empty();
}

} // namespace

void FavelApp::queueLayerJobs(const RenderData& base, Layer& layer)
{
    const ExportSettings& s = mExport.settings;
    Cel* cel = layer.getCelAtFrame(getCurrentFrame());
    if (!cel || (!layer.mStatic.visible && !s.includeHiddenLayers))
        return;
    RenderData job = base;
    job.cel = cel;
    job.layer = &layer;
    const std::string& name = layer.mStatic.name;
    mExport.queue.push_back(named(job, name, kBodies | (s.separateGrid ? 0 : kGrid) | (s.separateOutlines ? 0 : kOutlines)));
    const ShaderProperties* grid = layer.getProperty(kGridRow);
    if (s.separateGrid && grid && grid->enabled)
        mExport.queue.push_back(named(job, name + " Grid", kGrid));
    if (s.separateOutlines && celHasOutlines(cel))
        mExport.queue.push_back(named(job, name + " Outlines", kOutlines));
    if (s.perLayerGlow && !mDocument.mDocData.glowOff) {
        RenderData glow = named(job, name + " Glow", kGlowParts);
        glow.glowOnly = true;
        mExport.queue.push_back(glow);
    }
}

void FavelApp::queueLayeredJobs(RenderData base)
{
    const ExportSettings& s = mExport.settings;
    base.frame = float(getCurrentFrame());
    base.postEffectMode = s.effectsMode;
    mExport.queue.push_back(named(base, "Full Render", kAllParts));
    mExport.queue.push_back(named(base, "Background", kBackground));
    for (const int id : getOrder(getLayer(-1), true))
        if (Layer* layer = getLayer(id))
            queueLayerJobs(base, *layer);
    bool onTop = false;
    for (const Texturer::Favture& t : getTexturer().favtures)
        onTop = onTop || t.mappingMode == Texturer::TILE_ON_TOP || t.mappingMode == Texturer::TILE_ON_TOP_HIDE_FAVEL;
    if (mDocument.mDocData.Favturing && onTop)
        mExport.queue.push_back(named(base, "On-Top Favtures", kOnTopFavtures));
    if (!s.perLayerGlow && !mDocument.mDocData.glowOff) {
        RenderData glow = named(base, "Glow", kGlowParts);
        glow.glowOnly = true;
        mExport.queue.push_back(glow);
    }
}

void FavelApp::queueAnimationJobs(const RenderData& base)
{
    const ExportSettings& s = mExport.settings;
    const int tweens = std::max(0, int(mDocument.mDocData.tweening));
    const double step = tweens <= 0 ? 1.0 : 1.0 / double(tweens + 1);
    const int count = getTotalExportedFrameCount();
    for (int i = 0; i < count; ++i) {
        const float t = float(i * step);
        if (t < float(s.firstFrame) || t > float(s.lastFrame))
            continue;
        std::printf("Image %i uses frame %.2f\n", i, double(t));
        RenderData job = named(base, "Full Render", kAllParts);
        job.frame = t;
        job.cel = nullptr;
        mExport.queue.push_back(job);
    }
}

bool FavelApp::exportImage(ExportSettings settings)
{
    mExport.finishWriting();
    settings.unconfirmed = false;
    mExport.settings = settings;
    mExport.queue.clear();
    mExport.reset();
    mExport.written = false;
    RenderData base(settings.zoom, settings.aaFactor, settings.glowOnly);
    if (settings.aaMethod == 1) {
        base.supersampling = settings.aaFactor;
        base.oversampling = 1;
    }
    base.pixelSnapScale = getCurrentRenderData().pixelSnapScale;
    base.name = "Full Render";
    base.layer = getLayer(-1);
    const int type = settings.type;
    if (type == 0) {
        base.frame = float(getCurrentFrame());
        mExport.queue.push_back(base);
    } else if (type == 4) {
        queueLayeredJobs(base);
    } else if (type >= 5 && type <= 8) {
        queueAnimationJobs(base);
        if (mExport.queue.empty()) {
            Util::showAlert("No frame lies between the first and the last frame chosen, so there is nothing to "
                            "export.");
            return false;
        }
    } else {
        Util::showAlert(Util::swf("Favels doesn't know how to export type (%i)", type));
        return false;
    }
    int width = 0, height = 0;
    if (!exportToBuffer(base, width, height))
        return false;
    return type != 6 || allocateSpriteSheet();
}

bool FavelApp::allocateSpriteSheet()
{
    const ExportSettings& s = mExport.settings;
    const int64_t rows = std::max(1, s.sheetRows);
    const int64_t jobs = int64_t(mExport.queue.size());
    const int64_t columns = (jobs + rows - 1) / rows;
    const bool scaled = s.scaleOutput && (s.outputWidth != 0 || s.outputHeight != 0) && !mDocument.mDocData.vectorMode;
    const int64_t cellWidth = scaled ? s.outputWidth : mExport.width, cellHeight = scaled ? s.outputHeight : mExport.height;
    const int64_t bytes = rows * columns * cellWidth * cellHeight * 4;
    Loggin& log = Loggin::instance();
    log(LOG_ECHO, "Allocating spritesheet grid %i x %i (%ld bytes)\n", int(columns), int(rows), long(bytes));
    if (bytes > 0 && bytes <= kMaxBufferBytes && cellWidth <= INT_MAX / columns && cellHeight <= INT_MAX / rows)
        mExport.sheetBuffer = allocate(bytes);
    if (mExport.sheetBuffer)
        return true;
    log(LOG_ERROR, "Couldn't allocate spritesheet (%i x %i x %i x %i)!\n", mExport.width, mExport.height,
        int(columns), int(rows));
    Util::showAlert(kNoMemory);
    mExport.reset();
    return false;
}

// Half the renderbuffer limit, at most 1024, and no larger than the renderer takes
// with the render's padding; in whole multiples of the sampling factors and pixels.
int FavelApp::exportTileSize(const RenderData& base)
{
    const int m = GLCaps::maxRenderbufferSize();
    int t = m >= 2048 || mUnitTesting ? 1024 : m / 2;
    RenderData tile = base;
    tile.width = tile.height = t;
    const int padding = getRenderPadding(tile).x;
    const QMath::IVec2 padded(t + 2 * padding, t + 2 * padding);
    t = std::min(t, Util::modifyBufferSizeToWork(padded).x - 2 * padding);
    const int factor = std::max(1, base.supersampling), oversampling = std::max(1, base.oversampling);
    t -= t % factor;
    t -= t % oversampling;
    // Snapped to the document's pixels, a tile must hold whole pixels, or the pixels
    // of neighbouring tiles would not meet.
    const int pixel = base.pixelSnapScale >= 1.0f ? int(std::lround(base.zoom / base.pixelSnapScale)) : 1;
    if (pixel > 1 && pixel <= t)
        t -= t % pixel;
    return std::max(factor * oversampling, t);
}

unsigned char* FavelApp::exportToBuffer(RenderData base, int& width, int& height)
{
    Loggin& log = Loggin::instance();
    const QMath::Vec4 area = getCroppedExportArea();
    double w = double(area.z) * base.zoom, h = double(area.w) * base.zoom;
    const bool stored = mDocument.mDocData.exportCropMode != 0 && mDocument.mDocData.exportWidth > 0.0f && mDocument.mDocData.exportHeight > 0.0f;
    const int64_t sw = stored ? int64_t(mDocument.mDocData.exportWidth) : 0, sh = stored ? int64_t(mDocument.mDocData.exportHeight) : 0;
    h /= double(getExportScaleFactorX());
    if (sw > 0 && sh > 0 && std::fabs(w - double(sw)) < 2.0) {
        w = double(sw);
        h = double(sh);
    }
    if (!(w * h > 0.0) || !(w >= 1.0) || !(h >= 1.0)) {
        log(LOG_ECHO, "Aborting export due to zero size\n");
        return nullptr;
    }
    const int64_t bytes = w < double(INT_MAX) && h < double(INT_MAX) ? int64_t(w) * int64_t(h) * 4 : INT64_MAX;
    log(LOG_INFO, "Allocating %.3f MB\n", double(bytes) / 1024.0 / 1024.0);
    mExport.buffer = bytes <= kMaxBufferBytes ? allocate(bytes) : nullptr;
    if (!mExport.buffer) {
        log(LOG_ERROR, "Had a problem allocating the export buffer!\n");
        Util::showAlert("There was an error reserving memory for export.  Try exporting at a lower zoom.");
        return nullptr;
    }
    mExport.width = width = int(w);
    mExport.height = height = int(h);
    const int t = exportTileSize(base);
    mExport.tileWidth = mExport.tileHeight = t;
    mExport.tileX = mExport.tileY = 0;
    RenderData tile = base;
    tile.width = tile.height = t;
    log(LOG_ECHO, "exporting at %iX oversampling, padding %i px\n", base.supersampling, getRenderPadding(tile).x);
    mExport.tilesX = (width + t - 1) / t;
    mExport.tilesY = (height + t - 1) / t;
    log(LOG_ECHO, "This will need %i shots (%i x %i) (%i x %i = %lld)\n", mExport.tilesX * mExport.tilesY,
        mExport.tilesX, mExport.tilesY, width, height, static_cast<long long>(int64_t(width) * height));
    return mExport.buffer.get();
}
