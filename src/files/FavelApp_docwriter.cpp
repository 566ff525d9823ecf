// The document writer: the header, a one-cell legacy grid, the settings record,
// the display modes' states and the tagged blocks, in the order readers expect.
// The framing (lengths, counts, the glow and version blocks) is little-endian;
// the records inside the blocks are their owners' big-endian formats.
#include "document/Favels.h"

#include "color/Palette.h"
#include "files/DocumentFile.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UtilBinary.h"
#include "foundation/UtilDesktop.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilVersion.h"
#include "foundation/WorkerPool.h"
#include "geometry/FavelDrawer.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// Saving to a file, the writer writes out what it has gathered once a cel block
// takes it past this.
constexpr size_t kFilePieceBytes = size_t(1) << 20;

void writeInt32LE(int32_t value, Util::ByteWriter& out)
{
    char* at = out.grow(4);
    for (int i = 0; i < 4; ++i)
        at[i] = char(uint32_t(value) >> (8 * i));
}

void writeBlock(const std::string& tag, const void* bytes, size_t length, Util::ByteWriter& out)
{
    out.writeBytes(tag.c_str(), tag.size() + 1);
    writeInt32LE(int32_t(length), out);
    out.writeBytes(bytes, length);
}

void writeBlock(const std::string& tag, const BinaryData& block, Util::ByteWriter& out)
{
    writeBlock(tag, block.data, size_t(block.size), out);
}

// The compressed records of the cell cels that have none cached, made on the worker
// pool: each worker writes and deflates the records of its own cels. The writer
// makes what is still missing (image cels, whose encoder is not shared, and a record
// that ran out of memory here).
void compressCelRecords(const std::vector<Cel*>& cels)
{
    std::vector<Cel*> missing;
    for (Cel* cel : cels) {
        if (cel->mType == Cel::FavelCel && !cel->mCompressedCache.valid)
            missing.push_back(cel);
    }
    Util::forEachInParallel(missing.size(), [&missing](size_t i) {
        try {
            missing[i]->createSaveData(true, true);
        } catch (...) {
        }
    });
}

// A cel's block: its compressed record, or its plain record written in place.
bool writeCelBlock(Cel& cel, int number, bool compressed, Util::ByteWriter& out)
{
    if (compressed) {
        const BinaryData record = cel.createSaveData(false, true);
        if (record.valid)
            writeBlock(Util::swf("LayerCompressed %i", number), record, out);
        return record.valid;
    }
    const std::string tag = Util::swf("Layer %i", number);
    out.writeBytes(tag.c_str(), tag.size() + 1);
    const size_t lengthAt = out.size();
    writeInt32LE(0, out);
    if (!cel.appendRecord(out))
        return false;
    const int32_t length = int32_t(out.size() - lengthAt - 4);
    for (int i = 0; i < 4; ++i)
        out.data()[lengthAt + size_t(i)] = char(uint32_t(length) >> (8 * i));
    return true;
}

// The settings record, with the sizes of the glow pattern and the canvas image
// that the glow and canvas blocks need, in the slots beside their buffers.
void writeSettings(const DocData& doc, Util::ByteWriter& out)
{
    const size_t at = out.size();
    doc.writeBlock(reinterpret_cast<unsigned char*>(out.grow(DocData::kBlockBytes)));
    const std::pair<int, int32_t> sizes[] = {{DocumentFile::kGlowWidthAt, doc.glowPatternWidth},
                                             {DocumentFile::kGlowHeightAt, doc.glowPatternHeight},
                                             {DocumentFile::kCanvasImageWidthAt, doc.CIBufferWidth},
                                             {DocumentFile::kCanvasImageHeightAt, doc.CIBufferHeight},
                                             {DocumentFile::kCanvasImageBytesAt, doc.CIBufferCompressedSize}};
    for (const auto& [offset, value] : sizes) {
        for (int i = 0; i < 4; ++i)
            out.data()[at + size_t(offset) + size_t(i)] = char(uint32_t(value) >> (8 * i));
    }
}

// A reserved byte, the combined version, then the version text with a terminator.
void writeVersionBlock(Util::ByteWriter& out)
{
    const std::string text = Util::getVersionString() + " " + Util::getOSDescription();
    Util::ByteWriter block(text.size() + 6);
    block.writeBytes("\x01", 1);
    writeInt32LE(Util::getVersionCombined(), block);
    block.writeBytes(text.c_str(), text.size() + 1);
    writeBlock("VersionData", block.data(), block.size(), out);
}

} // namespace

bool FavelApp::writeDocument(Util::ByteWriter& out)
{
    return writeDocumentBlocks(out, true);
}

bool FavelApp::writeDocument(Util::FileReplacement& file)
{
    Util::ByteWriter out;
    return writeDocumentBlocks(out, true, &file) && file.write(out.data(), int64_t(out.size()));
}

bool FavelApp::writeDocumentBlocks(Util::ByteWriter& out, bool cels, Util::FileReplacement* file)
{
    ScopedBlock profile("writeDocument");
    Loggin& log = Loggin::instance();
    out.writeBytes(DocumentFile::kMagic, DocumentFile::kMagicBytes);
    const char version = char(DocumentFile::kVersion);
    out.writeBytes(&version, 1);
    writeInt32LE(1, out);
    writeInt32LE(1, out);
    const Favel::HData origin = getCombinedCel()->cellAt(QMath::IVec2(mDocData.x0, mDocData.y0)).hdata();
    out.writeBytes(&origin, sizeof origin);
    writeSettings(mDocData, out);
    writeInt32LE(0, out); // legacy outlines live in the cels now

    writeInt32LE(int32_t(mDrawers.size()), out);
    for (size_t i = 0; i < mDrawers.size(); ++i) {
        const std::string name = mDrawers[i]->getName();
        writeInt32LE(int32_t(name.size()), out);
        out.writeBytes(name.data(), name.size());
        const char current = int(i) == mCurrentDrawerIndex ? 1 : 0;
        out.writeBytes(&current, 1);
        const size_t at = out.size();
        mDrawers[i]->saveState(out);
        log(LOG_INFO, "wrote %i bytes for drawer %s at %i\n", int(out.size() - at), name.c_str(), int(at));
    }

    if (mDocData.hasCustomGlow && mDocData.GPBuffer) {
        const int64_t bytes = int64_t(mDocData.glowPatternWidth) * mDocData.glowPatternHeight * 4;
        if (bytes > 0 && mDocData.glowPatternWidth <= DocumentFile::kMaxGlowSide &&
            mDocData.glowPatternHeight <= DocumentFile::kMaxGlowSide) {
            log(LOG_INFO, "Got a glow buffer (wrote to pos %i)!\n", int(out.size()));
            writeBlock("GlowBufferRaw", mDocData.GPBuffer, size_t(bytes), out);
        }
    }
    int exportLength = 0;
    std::unique_ptr<unsigned char[]> exportBytes(mExportSettings.createSaveData(exportLength, mDocData.fps));
    log(LOG_INFO, "Writing %i bytes of export settings data\n", exportLength);
    writeBlock("ExportSettings", exportBytes.get(), size_t(exportLength), out);
    if (hasCanvasImage() && mDocData.CIBufferCompressed && mDocData.CIBufferCompressedSize > 0) {
        log(LOG_INFO, "Got a canvas Image buffer (wrote to pos %i)!\n", int(out.size()));
        writeBlock("CanvasImageCompressed", mDocData.CIBufferCompressed, size_t(mDocData.CIBufferCompressedSize), out);
    }

    if (cels && !writeCelBlocks(out, file))
        return false;
    for (int f = 0; f < mFrameCount; ++f) {
        const std::vector<char> record = mFrames[size_t(f)].createSaveData();
        writeBlock(Util::swf("Frame %i", f), record.data(), record.size(), out);
    }
    for (int l = -1; l < getLayerCount(); ++l) {
        Layer* layer = getLayer(l);
        const BinaryData record = layer->toData();
        if (!record.valid) {
            log(LOG_ERROR, "Layer %i (%s) could not be written\n", l, layer->mStatic.name.c_str());
            return false;
        }
        log(LOG_INFO, "Writing %i bytes of layer data for layer %i (%s)\n", record.size, l,
            layer->mStatic.name.c_str());
        writeBlock(l < 0 ? std::string("RootLayer") : Util::swf("Track %i", l), record, out);
    }
    const BinaryData textures = getTexturer().createSaveData();
    log(LOG_INFO, "Writing %i bytes of favture data\n", textures.size);
    writeBlock("FavtureData", textures, out);
    const BinaryData palette = getPalette().createSaveData();
    log(LOG_INFO, "Writing %i bytes of palette data\n", palette.size);
    writeBlock("Palette", palette, out);
    const std::string& speedPaint = mScripting.log();
    log(LOG_INFO, "Writing %i bytes of ASCII speedpaint data\n", int(speedPaint.size()));
    writeBlock("SpeedPaintDataString", speedPaint.data(), speedPaint.size(), out);
    writeVersionBlock(out);
    return true;
}

bool FavelApp::writeCelBlocks(Util::ByteWriter& out, Util::FileReplacement* file)
{
    const bool compressed = Prefs::instance().CompressSaves;
    if (compressed)
        compressCelRecords(mCels);
    // Into a file, out holds a piece at a time and its pages are reused from cel to
    // cel; otherwise room for every cel block at once, so that the buffer is not
    // moved (and its fresh pages touched again) as it grows.
    if (!file) {
        int64_t bound = 0;
        for (const Cel* cel : mCels) {
            const bool cached = compressed && cel->mCompressedCache.valid;
            bound += (cached ? int64_t(cel->mCompressedCache.size) : cel->recordBound()) + 32;
        }
        out.makeRoom(size_t(std::min<int64_t>(bound, INT_MAX)));
    }
    for (int i = 0; i < getCelCount(); ++i) {
        if (!writeCelBlock(*mCels[size_t(i)], i, compressed, out)) {
            Loggin::instance()(LOG_ERROR, "Cel %i could not be written\n", i);
            return false;
        }
        if (file && out.size() >= kFilePieceBytes) {
            if (!file->write(out.data(), int64_t(out.size())))
                return false;
            out.clear();
        }
    }
    return true;
}
