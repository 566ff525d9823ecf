#pragma once
// What an export writes and how, and its record in documents.
#include <cstdint>
#include <string>

struct ExportSettings {
    // The record version written; older records lack the later fields.
    static constexpr int EXPORT_SETTINGS_VERSION = 13;

    // 0 PNG, 1 SVG, 2 CSV, 3 XML, 4 PSD, 5 GIF, 6 sprite sheet, 7 PNG folder, 8 animated PNG.
    int32_t type = 0;
    // Output pixels per canvas unit.
    float zoom = 20.0f;
    bool glowOnly = false;
    // Samples per axis: 2 on, 1 off.
    uint8_t aaFactor = 2;
    // The target file, or the target folder of a PNG folder export.
    std::string path;
    bool reservedFlag1 = true;
    // No export has used these settings yet (new, read from a document, or a cancelled prompt).
    bool unconfirmed = true;
    // 0 supersampled tiles, 1 deferred anti-aliasing.
    int32_t aaMethod = 0;
    bool reservedFlag2 = true;
    int32_t firstFrame = 0;
    // 9999 stands for the end of the timeline.
    int32_t lastFrame = 9999;
    int32_t reservedCount = 1;
    int32_t sheetRows = 1;
    bool includeHiddenLayers = true;
    bool perLayerGlow = false;
    bool separateOutlines = true;
    bool separateGrid = false;
    // 0 not chosen, 1 bake per layer, 3 discard.
    int32_t effectsMode = 0;
    bool svgGroupColors = true;
    bool svgCombine = true;
    float reservedValue = 0.0f;
    float svgBleed = 0.025f;
    bool svgSnap = false;
    bool optimize = true;
    int32_t outputWidth = 0;
    int32_t outputHeight = 0;
    bool scaleOutput = false;
    bool keepAspect = true;

    // The record (big-endian fields, version first) in a new buffer the caller frees
    // with delete[]; length is its size. fps is the document's frame rate, which
    // the record carries for older readers.
    unsigned char* createSaveData(int& length, float fps = 8.0f) const;
    // Resets to the defaults, then reads the fields the record's version holds,
    // never past length bytes; a record that ends early keeps the defaults for
    // what is missing. False only for null data.
    bool fromData(const unsigned char* data, unsigned int length);
};
