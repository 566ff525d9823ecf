/*
 * Builds document settings from raw block bytes in three layers: defaults, then the given bytes,
 * then the run-time fields of the current document.
 */
#include "scripting/DocSettingsBlock.h"

#include "foundation/Loggin.h"

#include <algorithm>
#include <cstring>

namespace {
// The canvas backgrounds there are: colour, transparent and two canvas images.
constexpr int kCanvasModes = 4;
} // namespace

DocData settingsFromBlock(const unsigned char* bytes, size_t length, const DocData& current)
{
    unsigned char block[DocData::kBlockBytes];
    // The defaults go in first, so a block of 100 bytes keeps default values from byte 100 on.
    DocData().writeBlock(block);
    std::memcpy(block, bytes, std::min<size_t>(length, DocData::kBlockBytes));
    DocData settings;
    settings.readBlock(block);
    // Modes 0 to 3 pass; 4 and above fall back to the default.
    if (settings.canvasMode >= kCanvasModes) {
        Loggin::instance()(LOG_WARN, "Canvas background mode %i is unknown; the canvas is coloured\n",
                           int(settings.canvasMode));
        settings.canvasMode = DocData().canvasMode;
    }
    // Each buffer must travel with its sizes and flags, or they would describe different data.
    settings.GPBuffer = current.GPBuffer;
    settings.hasCustomGlow = current.hasCustomGlow;
    settings.glowPatternWidth = current.glowPatternWidth;
    settings.glowPatternHeight = current.glowPatternHeight;
    settings.CIBuffer = current.CIBuffer;
    settings.CIBufferWidth = current.CIBufferWidth;
    settings.CIBufferHeight = current.CIBufferHeight;
    settings.CIBufferCompressed = current.CIBufferCompressed;
    settings.CIBufferCompressedSize = current.CIBufferCompressedSize;
    return settings;
}
