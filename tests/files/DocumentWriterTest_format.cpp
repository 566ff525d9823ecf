// The document writer in the format library alone: a document built here, written
// and read back by the parser, comes back equal in every record; written to a file
// in pieces it is the same bytes; and it is refused, with the parser's reason,
// exactly where reading it back would be refused for the memory it needs.
#include "files/DocumentFile.h"

#include "support/GridSide.h"
#include "support/TempHome.h"

#include "document/CelDocument.h"
#include "foundation/LoadBudget.h"
#include "foundation/UtilBinary.h"
#include "foundation/UtilFiles.h"
#include "io/ImageCodec.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using DocumentFile::DocumentLoad;
using DocumentFile::DocumentSave;

std::vector<unsigned char> bytesOf(const BinaryData& data)
{
    // An invalid block comes out as an empty vector, so a block the reader failed to fill compares
    // unequal to one with content instead of being read through its pointer.
    return data.valid ? std::vector<unsigned char>(data.data, data.data + data.size) : std::vector<unsigned char>();
}

std::vector<unsigned char> bytesOf(const std::vector<char>& data)
{
    return std::vector<unsigned char>(data.begin(), data.end());
}

// Copies the characters without a terminator, so the block's size is exactly the text's length.
// Each call makes a separate buffer.
BinaryData blockOf(const std::string& text)
{
    auto* bytes = new unsigned char[text.size()];
    std::memcpy(bytes, text.data(), text.size());
    return BinaryData(bytes, int(text.size()));
}

// A display mode's state begins with its own length.
std::vector<char> modeState(const std::string& body)
{
    // The stored length counts its own four bytes and goes out lowest byte first on any host. For
    // "first" it is 5 + 4 = 9, giving the bytes 9, 0, 0, 0 and then the text.
    Util::ByteWriter out;
    const auto length = uint32_t(body.size() + 4);
    for (int i = 0; i < 4; ++i)
        out.writeBytes(std::string(1, char(length >> (8 * i))).data(), 1);
    out.writeBytes(body.data(), body.size());
    return out.take();
}

// Flattens the settings to their fixed-size block so that two of them can be compared byte by byte
// in one check.
std::vector<unsigned char> settingsBlock(const DocData& settings)
{
    std::vector<unsigned char> block(DocData::kBlockBytes);
    settings.writeBlock(block.data());
    return block;
}

// Two layers under the root, a painted cel on each, two frames, a glow pattern, a
// canvas image, two display modes and opaque texture and palette blocks, on a grid
// larger than the canvas.
class DocumentWriter : public ::testing::Test {
protected:
    static constexpr int kSide = 64;
    static constexpr int kLayers = 2;

    // The order matters: the grid is sized before a cel is allocated, and the canvas rectangle is
    // set before addCel, which takes the cells to paint from it.
    void SetUp() override
    {
        ASSERT_EQ(installedCelDocument(), nullptr) << "these tests run without the application";
        mGrid.set(kSide);

        mSettings.setCanvasRect(3, 4, 40, 30);
        mSettings.canvasColor = 0xFF102030u;
        mSettings.fps = 12.0f;
        mSettings.hasCustomGlow = 1;
        mSettings.glowPatternWidth = 2;
        mSettings.glowPatternHeight = 3;
        // Four bytes for each cell of the 2 by 3 pattern, 24 in all. The settings keep a bare
        // pointer into this vector, so it must not be resized afterwards.
        mGlow.assign(2 * 3 * 4, 0x5A);
        mSettings.GPBuffer = mGlow.data();
        const std::vector<unsigned char> pixels(4 * 4 * 4, 0xC8);
        unsigned int length = 0;
        // The compressed size comes back through length, and the settings borrow the buffer that
        // mCanvasImage holds.
        mCanvasImage.reset(Util::compressImage(pixels.data(), 4, 4, "png", length));
        ASSERT_TRUE(mCanvasImage && length > 0);
        mSettings.canvasMode = 2;
        mSettings.CIBufferWidth = mSettings.CIBufferHeight = 4;
        mSettings.CIBufferCompressed = mCanvasImage.get();
        mSettings.CIBufferCompressedSize = int32_t(length);
        mExport.glowOnly = true;
        mExport.zoom = 8.0f;

        // Layers are numbered from 0, so -1 cannot be taken for one of the root's children.
        mRoot.mNumber = -1;
        for (int l = 0; l < kLayers; ++l) {
            mLayers.push_back(std::make_unique<Layer>(Layer::LayerPlain));
            mLayers.back()->mNumber = l;
            mLayers.back()->mStatic.name = "Layer " + std::to_string(l);
            mRoot.mChildren.push_back(l);
            addCel(l, l, 0xFF000000u | uint32_t(0x40 * (l + 1)));
        }
        // Both frames show cel 0 on layer 0 and cel 1 on layer 1, matching the indices addCel gave
        // the cels just made.
        mFrames.resize(2);
        for (int f = 0; f < 2; ++f) {
            mFrames[size_t(f)].number = f;
            for (int l = 0; l < kLayers; ++l)
                mFrames[size_t(f)].celInLayer[size_t(l)] = l;
        }
    }

    // The cels go on the grid they were made for.
    void TearDown() override
    {
        mCels.clear();
        mGrid.restore();
        // The limit outlives the fixture. TearDown also runs after a failed ASSERT has ended a
        // test early, so a tight budget does not carry over into the next test.
        LoadBudget::overrideLimit(0);
    }

    // Paints every third cell of one canvas row, the row chosen by the layer, so cels on different
    // layers differ in position as well as colour. The cel lives on the heap, so the reference
    // stays good when mCels grows.
    Cel& addCel(int layer, int frame, uint32_t rgba)
    {
        mCels.push_back(std::make_unique<Cel>(Cel::FavelCel));
        Cel& cel = *mCels.back();
        cel.allocate(false);
        // The cel is already in the list, so its index is the size less one. This keeps mIndex
        // equal to the position in mCels, which gathered() follows when it lists the cels.
        cel.mIndex = int32_t(mCels.size() - 1);
        cel.mProperties.layer = int16_t(layer);
        cel.mProperties.firstFrame = frame;
        for (int x = mSettings.x0; x < mSettings.x1; x += 3) {
            Favel* cell = cel.favelAt(QMath::IVec2(x, mSettings.y0 + layer));
            // Lowest byte first: 0xFF000040 gives color 0x40, 0, 0, 0xFF.
            for (int i = 0; i < 4; ++i)
                cell->color[i] = uint8_t(rgba >> (8 * i));
        }
        // The cells were written directly through pointers, so this has to follow the last of
        // them.
        cel.dirtyCache();
        return cel;
    }

    // Fills a save from the fixture, mostly with pointers to its members. The save must not
    // outlive them, and mFrames must not be resized while one is in use.
    DocumentSave gathered()
    {
        DocumentSave save;
        // A value that can be recognised on the way back: the read-back test expects it in the one
        // grid entry, at the canvas corner.
        save.origin.color[0] = 7;
        save.settings = &mSettings;
        save.modes = {{"Squares", false, modeState("first")}, {"Hexes", true, modeState("second mode")}};
        // Only a flag is set here; the image bytes are the ones mSettings points to.
        save.canvasImage = true;
        save.exportSettings = &mExport;
        for (const auto& cel : mCels)
            save.cels.push_back(cel.get());
        save.root = &mRoot;
        for (const auto& layer : mLayers)
            save.layers.push_back(layer.get());
        for (const KeyFrame& frame : mFrames)
            save.frames.push_back(&frame);
        save.textureBlock = blockOf("texture slots");
        save.paletteBlock = blockOf("palette swatches");
        save.speedPaint = "events";
        save.writerVersion = 1234;
        save.writerVersionText = "1.2.3.4 test";
        return save;
    }

    // Writes with no file given, so the whole document stays in the returned string. The check is
    // an EXPECT because an ASSERT cannot be used in a function that returns a value; a refused
    // write marks the test failed and still returns.
    std::string written(bool compressed)
    {
        DocumentSave save = gathered();
        Util::ByteWriter out;
        const Util::Result result = DocumentFile::write(save, compressed, out);
        EXPECT_TRUE(result.ok()) << result.message();
        return std::string(out.data(), out.size());
    }

    static bool parse(const std::string& bytes, DocumentLoad& load, std::string& problem)
    {
        return DocumentFile::parse(bytes.data(), bytes.size(), DocumentFile::Questions(), load, problem);
    }

    // Points into mGlow and mCanvasImage, which have to stay as SetUp left them while a document
    // is written.
    DocData mSettings;
    std::vector<unsigned char> mGlow;
    std::unique_ptr<unsigned char[]> mCanvasImage;
    ExportSettings mExport;
    std::vector<std::unique_ptr<Cel>> mCels;
    Layer mRoot{Layer::LayerRoot};
    std::vector<std::unique_ptr<Layer>> mLayers;
    std::vector<KeyFrame> mFrames;

private:
    testsupport::GridSize mGrid;
};

TEST_F(DocumentWriter, ADocumentReadsBackEqualInEveryRecord)
{
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        DocumentLoad load;
        std::string problem;
        // The written string is a temporary that is gone after this statement, so everything
        // checked below has to be held by load itself.
        ASSERT_TRUE(parse(written(compressed), load, problem)) << problem;
        // A reader that mended the document on the way in could hide a mistake of the writer.
        EXPECT_FALSE(load.repaired);
        EXPECT_EQ(load.version, DocumentFile::kVersion);
        ASSERT_EQ(load.grid.size(), 1u);
        EXPECT_EQ(load.grid[0].x, mSettings.x0);
        EXPECT_EQ(load.grid[0].y, mSettings.y0);
        EXPECT_EQ(load.grid[0].value.color[0], 7);
        EXPECT_EQ(settingsBlock(load.settings), settingsBlock(mSettings));
        EXPECT_EQ(load.settings.glowPatternWidth, 2);
        EXPECT_EQ(load.settings.glowPatternHeight, 3);
        ASSERT_EQ(load.modes.size(), 2u);
        EXPECT_EQ(load.modes[1].name, "Hexes");
        EXPECT_TRUE(load.modes[1].current && !load.modes[0].current);
        EXPECT_EQ(load.modes[1].state, modeState("second mode"));
        EXPECT_EQ(load.glowPattern, mGlow);
        EXPECT_EQ(load.canvasImageCompressed, std::vector<unsigned char>(mCanvasImage.get(),
                                                                         mCanvasImage.get() + mSettings.CIBufferCompressedSize));
        ASSERT_TRUE(load.hasExportSettings);
        int exportLength = 0;
        // Both sides are serialised with the same frame rate, so a difference can only come from
        // the export settings.
        const std::unique_ptr<unsigned char[]> exported(mExport.createSaveData(exportLength, mSettings.fps));
        int readLength = 0;
        const std::unique_ptr<unsigned char[]> read(load.exportSettings.createSaveData(readLength, mSettings.fps));
        EXPECT_EQ(std::vector<unsigned char>(read.get(), read.get() + readLength),
                  std::vector<unsigned char>(exported.get(), exported.get() + exportLength));

        ASSERT_EQ(load.cels.size(), mCels.size());
        for (size_t i = 0; i < mCels.size(); ++i) {
            // An ASSERT, since the next line dereferences the cel.
            ASSERT_NE(load.cels[i], nullptr) << i;
            EXPECT_EQ(bytesOf(load.cels[i]->createSaveData(false, false)), bytesOf(mCels[i]->createSaveData(false, false)))
                << "cel " << i;
        }
        ASSERT_NE(load.root, nullptr);
        EXPECT_EQ(bytesOf(load.root->toData()), bytesOf(mRoot.toData()));
        ASSERT_EQ(load.layers.size(), mLayers.size());
        for (size_t l = 0; l < mLayers.size(); ++l) {
            ASSERT_NE(load.layers[l], nullptr) << l;
            EXPECT_EQ(bytesOf(load.layers[l]->toData()), bytesOf(mLayers[l]->toData())) << "layer " << l;
        }
        ASSERT_EQ(load.frameCount, int(mFrames.size()));
        for (const KeyFrame& frame : mFrames)
            EXPECT_EQ(load.frames.at(frame.number).createSaveData(), frame.createSaveData()) << frame.number;
        EXPECT_EQ(bytesOf(load.textureBlock), bytesOf(blockOf("texture slots")));
        EXPECT_EQ(bytesOf(load.paletteBlock), bytesOf(blockOf("palette swatches")));
        EXPECT_EQ(load.writerVersion, 1234);
        EXPECT_EQ(load.writerVersionText, "1.2.3.4 test");
    }
}

// Enough cels to fill several pieces: the file holds the bytes written in memory.
TEST_F(DocumentWriter, AFileWrittenInPiecesHoldsTheSameBytes)
{
    // Adds cels 2 to 161 on alternating layers. The low colour byte runs from 0 to 0x9F, so no two
    // of them share a colour and pieces written out of order would show. The key frames still name
    // only cels 0 and 1.
    for (int i = 0; i < 160; ++i)
        addCel(i % kLayers, 2 + i, 0xFF00FF00u + uint32_t(i));
    const std::string path = testsupport::tempHome().toStdString() + "/pieces.fvd";
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        const std::string inMemory = written(compressed);
        // The bound is 2 MiB and is asked of the plain form only, as the compressed size depends
        // on how well the cels pack.
        if (!compressed)
            ASSERT_GT(inMemory.size(), 2u << 20) << "the plain file takes several pieces";
        Util::FileReplacement file(path);
        Util::ByteWriter out;
        DocumentSave save = gathered();
        ASSERT_TRUE(DocumentFile::write(save, compressed, out, &file).ok());
        // The path is read only after the commit. The second pass replaces the file the first one
        // left.
        ASSERT_TRUE(file.commit().ok());
        QFile saved(QString::fromStdString(path));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of binary.
        EXPECT_TRUE(saved.readAll().toStdString() == inMemory);
    }
}

// The least budget under which the parser takes the bytes, found by halving.
uint64_t leastBudgetThatReads(const std::string& bytes)
{
    // The bounds close in on the answer: refused is a budget taken to fail, read one taken to
    // suffice, and neither starting value is tried. With bounds 0 and 8 and a true least of 5, the
    // tries are 4, 6 and 5, and 5 is returned. Bytes refused for some other reason would give 2^40
    // back. The last budget tried stays in force, so the caller must set its own.
    uint64_t refused = 0, read = uint64_t(1) << 40;
    while (read - refused > 1) {
        // The bounds are at least 2 apart here, so mid lies strictly between them and the loop
        // always ends.
        const uint64_t mid = refused + (read - refused) / 2;
        LoadBudget::overrideLimit(mid);
        DocumentLoad load;
        // The conditional below yields the bound itself, so mid is stored in read when the parse
        // succeeds and in refused when it does not.
        std::string problem;
        (DocumentFile::parse(bytes.data(), bytes.size(), DocumentFile::Questions(), load, problem) ? read : refused) =
            mid;
    }
    return read;
}

// At the last byte the reader allows the writer writes; one byte less and both
// refuse, the writer with the reader's words, and nothing reaches the file.
TEST_F(DocumentWriter, ADocumentIsRefusedExactlyWhereReadingItBackWouldBe)
{
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        // On the second pass the limit is still one byte under the plain document's least, and the
        // compressed document is written under it.
        const std::string bytes = written(compressed);
        const uint64_t least = leastBudgetThatReads(bytes);
        ASSERT_GT(least, 2 * bytes.size()) << "the cels' cells are charged, not only the file's bytes";

        LoadBudget::overrideLimit(least);
        EXPECT_EQ(written(compressed), bytes);

        LoadBudget::overrideLimit(least - 1);
        DocumentLoad load;
        std::string problem;
        ASSERT_FALSE(parse(bytes, load, problem));
        // Makes sure the refusal is for memory and not for malformed bytes, since its wording is
        // compared with the writer's below.
        ASSERT_TRUE(load.overBudget);
        const std::string path = testsupport::tempHome().toStdString() + "/refused.fvd";
        // Earlier content at the path lets the last check tell an untouched file from one that was
        // emptied or partly written.
        Util::writeFileAtomically(path, "before", 6);
        {
            // Never committed. The block ends the replacement's life before the path is read
            // again, so whatever its destructor does is covered by the check too.
            Util::FileReplacement file(path);
            Util::ByteWriter out;
            DocumentSave save = gathered();
            const Util::Result result = DocumentFile::write(save, compressed, out, &file);
            EXPECT_EQ(result.message(), "it could not be opened again: " + problem);
        }
        QFile left(QString::fromStdString(path));
        ASSERT_TRUE(left.open(QIODevice::ReadOnly));
        EXPECT_EQ(left.readAll().toStdString(), "before");
    }
}

} // namespace
