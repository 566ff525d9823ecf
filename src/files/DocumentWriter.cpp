// Writing a DocumentSave: the header, a one-cell legacy grid, the settings record,
// the display modes' states and the tagged blocks, in the order readers expect. The
// framing (lengths, counts, the glow and version blocks) is little-endian; the
// records inside the blocks are their owners' big-endian formats. The blocks are
// charged to a load budget as they are written, by the parser's own charge, so that
// a document the reader would refuse is refused before its last piece is written.
#include "files/DocumentFile.h"

#include "foundation/LoadBudget.h"
#include "foundation/Loggin.h"
#include "foundation/UtilBinary.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "foundation/WorkerPool.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace DocumentFile {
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
    const std::pair<int, int32_t> sizes[] = {{kGlowWidthAt, doc.glowPatternWidth},
                                             {kGlowHeightAt, doc.glowPatternHeight},
                                             {kCanvasImageWidthAt, doc.CIBufferWidth},
                                             {kCanvasImageHeightAt, doc.CIBufferHeight},
                                             {kCanvasImageBytesAt, doc.CIBufferCompressedSize}};
    for (const auto& [offset, value] : sizes) {
        for (int i = 0; i < 4; ++i)
            out.data()[at + size_t(offset) + size_t(i)] = char(uint32_t(value) >> (8 * i));
    }
}

// A reserved byte, the combined version, then the version text with a terminator.
void writeVersionBlock(int version, const std::string& text, Util::ByteWriter& out)
{
    Util::ByteWriter block(text.size() + 6);
    block.writeBytes("\x01", 1);
    writeInt32LE(version, block);
    block.writeBytes(text.c_str(), text.size() + 1);
    writeBlock("VersionData", block.data(), block.size(), out);
}

class Writer {
public:
    Writer(DocumentSave& save, bool compressed, Util::ByteWriter& out, Util::FileReplacement* file)
        : mSave(save), mCompressed(compressed), mOut(out), mFile(file), mStart(out.size()), mBudget(save.charge)
    {
    }

    Util::Result run()
    {
        header();
        mCharged = mOut.size();
        headBlocks();
        Util::Result done = celBlocks();
        if (done.ok())
            done = tailBlocks();
        return done.ok() ? flush() : done;
    }

private:
    DocumentSave& mSave;
    const bool mCompressed;
    Util::ByteWriter& mOut;
    Util::FileReplacement* const mFile;
    Loggin& mLog = Loggin::instance();
    // Where this document's bytes begin in out, and where the blocks not yet charged do.
    size_t mStart;
    size_t mCharged = 0;
    // Bytes already written to the file, and what the blocks so far will need to be read.
    uint64_t mFlushed = 0;
    LoadBudget mBudget;

    // The magic, the version, the legacy grid, the settings, no legacy outlines,
    // and the display modes' states.
    void header()
    {
        const DocData& doc = *mSave.settings;
        mOut.writeBytes(kMagic, kMagicBytes);
        const char version = char(kVersion);
        mOut.writeBytes(&version, 1);
        writeInt32LE(1, mOut);
        writeInt32LE(1, mOut);
        mOut.writeBytes(&mSave.origin, sizeof mSave.origin);
        writeSettings(doc, mOut);
        writeInt32LE(0, mOut); // legacy outlines live in the cels now
        writeInt32LE(int32_t(mSave.modes.size()), mOut);
        for (const ModeState& mode : mSave.modes) {
            writeInt32LE(int32_t(mode.name.size()), mOut);
            mOut.writeBytes(mode.name.data(), mode.name.size());
            const char current = mode.current ? 1 : 0;
            mOut.writeBytes(&current, 1);
            const size_t at = mOut.size();
            mOut.writeBytes(mode.state.data(), mode.state.size());
            mLog(LOG_INFO, "wrote %i bytes for drawer %s at %i\n", int(mode.state.size()), mode.name.c_str(),
                 int(at));
        }
    }

    // The glow pattern, the export settings and the canvas image.
    void headBlocks()
    {
        const DocData& doc = *mSave.settings;
        if (doc.hasCustomGlow && doc.GPBuffer) {
            const int64_t bytes = int64_t(doc.glowPatternWidth) * doc.glowPatternHeight * 4;
            if (bytes > 0 && doc.glowPatternWidth <= kMaxGlowSide && doc.glowPatternHeight <= kMaxGlowSide) {
                mLog(LOG_INFO, "Got a glow buffer (wrote to pos %i)!\n", int(mOut.size()));
                writeBlock("GlowBufferRaw", doc.GPBuffer, size_t(bytes), mOut);
            }
        }
        int exportLength = 0;
        std::unique_ptr<unsigned char[]> exportBytes(mSave.exportSettings->createSaveData(exportLength, doc.fps));
        mLog(LOG_INFO, "Writing %i bytes of export settings data\n", exportLength);
        writeBlock("ExportSettings", exportBytes.get(), size_t(exportLength), mOut);
        if (mSave.canvasImage && doc.CIBufferCompressed && doc.CIBufferCompressedSize > 0) {
            mLog(LOG_INFO, "Got a canvas Image buffer (wrote to pos %i)!\n", int(mOut.size()));
            writeBlock("CanvasImageCompressed", doc.CIBufferCompressed, size_t(doc.CIBufferCompressedSize), mOut);
        }
    }

    Util::Result celBlocks()
    {
        const std::vector<Cel*>& cels = mSave.cels;
        if (mCompressed)
            compressCelRecords(cels);
        // Into a file, out holds a piece at a time and its pages are reused from cel to
        // cel; otherwise room for every cel block at once, so that the buffer is not
        // moved (and its fresh pages touched again) as it grows.
        if (!mFile) {
            int64_t bound = 0;
            for (const Cel* cel : cels) {
                const bool cached = mCompressed && cel->mCompressedCache.valid;
                bound += (cached ? int64_t(cel->mCompressedCache.size) : cel->recordBound()) + 32;
            }
            mOut.makeRoom(size_t(std::min<int64_t>(bound, INT_MAX)));
        }
        for (size_t i = 0; i < cels.size(); ++i) {
            if (!writeCelBlock(*cels[i], int(i), mCompressed, mOut)) {
                mLog(LOG_ERROR, "Cel %i could not be written\n", int(i));
                return Util::Refusal{Util::swf("its cel %i could not be written", int(i))};
            }
            if (mFile && mOut.size() >= kFilePieceBytes) {
                const Util::Result written = flush();
                if (!written.ok())
                    return written;
            }
        }
        return {};
    }

    // The frames, the layers, the textures, the palette, the script log and the version.
    Util::Result tailBlocks()
    {
        for (size_t f = 0; f < mSave.frames.size(); ++f) {
            const std::vector<char> record = mSave.frames[f]->createSaveData();
            writeBlock(Util::swf("Frame %i", int(f)), record.data(), record.size(), mOut);
        }
        for (int l = -1; l < int(mSave.layers.size()); ++l) {
            Layer& layer = l < 0 ? *mSave.root : *mSave.layers[size_t(l)];
            const BinaryData record = layer.toData();
            if (!record.valid) {
                mLog(LOG_ERROR, "Layer %i (%s) could not be written\n", l, layer.mStatic.name.c_str());
                return Util::Refusal{Util::swf("its layer %i could not be written", l)};
            }
            mLog(LOG_INFO, "Writing %i bytes of layer data for layer %i (%s)\n", record.size, l,
                 layer.mStatic.name.c_str());
            writeBlock(l < 0 ? std::string("RootLayer") : Util::swf("Track %i", l), record, mOut);
        }
        mLog(LOG_INFO, "Writing %i bytes of favture data\n", mSave.textureBlock.size);
        writeBlock("FavtureData", mSave.textureBlock, mOut);
        mLog(LOG_INFO, "Writing %i bytes of palette data\n", mSave.paletteBlock.size);
        writeBlock("Palette", mSave.paletteBlock, mOut);
        mLog(LOG_INFO, "Writing %i bytes of ASCII speedpaint data\n", int(mSave.speedPaint.size()));
        writeBlock("SpeedPaintDataString", mSave.speedPaint.data(), mSave.speedPaint.size(), mOut);
        writeVersionBlock(mSave.writerVersion, mSave.writerVersionText, mOut);
        return {};
    }

    // Charges the blocks written since the last piece, then, with a file, writes the
    // piece to it; refused before the piece is written when the file so far would
    // already be refused by the reader, as the charge only grows.
    Util::Result flush()
    {
        chargeBlocks(mOut.data() + mCharged, mOut.size() - mCharged, mBudget);
        mCharged = mOut.size();
        const uint64_t total = mFlushed + (mOut.size() - mStart);
        const Util::Result readable = readableAt(total);
        if (!readable.ok() || !mFile)
            return readable;
        if (!mFile->write(mOut.data() + mStart, int64_t(mOut.size() - mStart)))
            return Util::Refusal{"its file could not be written"};
        mFlushed = total;
        mOut.clear();
        mStart = mCharged = 0;
        return {};
    }

    // The reader's refusals of a file of this size holding the blocks charged so far.
    Util::Result readableAt(uint64_t bytes) const
    {
        if (bytes > uint64_t(kMaxFileBytes))
            return Util::Refusal{"it would be too large to be a Favels document"};
        LoadBudget whole = mBudget;
        whole.keep(bytes);
        if (!whole.fits())
            return Util::Refusal{"it could not be opened again: " + whole.refusal("a document")};
        return {};
    }
};

} // namespace

Util::Result write(DocumentSave& save, bool compressed, Util::ByteWriter& out, Util::FileReplacement* file)
{
    ScopedBlock profile("writeDocument");
    return Writer(save, compressed, out, file).run();
}

} // namespace DocumentFile
