// A valid document cut short at every block boundary and with every length and
// count of its framing replaced by lies: reading never crashes, never allocates
// beyond the limits, and whatever it opens is consistent.
#include "DamagedDocuments.h"
#include "DocumentFiles.h"

#include "../document/AllocationProbe.h"
#include "io/ImageCodec.h"
#include "support/LoadLimit.h"
#include "textures/Texturer.h"

#include <QDir>
#include <QImage>

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <new>
#include <optional>
#include <set>

namespace {

using testsupport::ModalAnswerer;

// No single allocation of a read of a 64 x 64 document comes near this.
constexpr size_t kAllocationCap = size_t(64) << 20;
// The side the pictures of the large-image inputs claim: the largest image allowed.
constexpr int kClaimedSide = 16384;
// Two layers of this many frames hold 4,000 tiny cels.
constexpr int kTinyCelFrames = 2000;

struct Framing {
    std::set<size_t> boundaries;
    std::vector<size_t> int32Fields;
};

int32_t int32At(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(bytes[at + size_t(i)])) << (8 * i);
    return int32_t(v);
}

void putInt32(std::string& bytes, size_t at, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = char(uint32_t(value) >> (8 * i));
}

void putBigEndian(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = char(value >> (24 - 8 * i));
}

// Where the header's fields, the display modes and the blocks of a written file begin.
Framing framingOf(const std::string& bytes)
{
    Framing f;
    f.int32Fields = {8, 12, 28 + 56, 28 + 60, 1052, 1056};
    f.boundaries = {0, 7, 8, 16, 28, 1052, 1056, 1060};
    size_t at = 1060;
    for (int32_t m = 0, count = int32At(bytes, 1056); m < count; ++m) {
        f.int32Fields.push_back(at);
        const size_t state = at + 4 + size_t(int32At(bytes, at)) + 1;
        f.int32Fields.push_back(state);
        at = state + size_t(int32At(bytes, state));
        f.boundaries.insert(at);
    }
    while (at < bytes.size()) {
        const size_t end = bytes.find('\0', at);
        f.int32Fields.push_back(end + 1);
        at = end + 5 + size_t(int32At(bytes, end + 1));
        f.boundaries.insert(end + 1);
        f.boundaries.insert(at);
    }
    return f;
}

// A 2 x 2 PNG whose header claims side x side pixels (its checksum mended).
std::string pngClaiming(int side)
{
    const ImageData picture = ImageData::blank(2, 2);
    unsigned int length = 0;
    unsigned char* encoded = Util::compressImage(picture.pixels, 2, 2, "png", length);
    std::string png(reinterpret_cast<const char*>(encoded), length);
    delete[] encoded;
    for (int field : {16, 20})
        putBigEndian(png, field, uint32_t(side));
    putBigEndian(png, 29, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17)));
    return png;
}

// A file with the framing of a new document and then the blocks.
std::string documentWith(const std::vector<std::pair<std::string, std::string>>& blocks)
{
    FileBytes f;
    f.magic(13).grid(1, 1).settings(DocData()).i32(0).standardMode();
    for (const auto& [tag, content] : blocks)
        f.block(tag, content);
    return f.s;
}

class Mutations : public DocumentFiles {
protected:
    static std::string richDocument()
    {
        std::vector<KeyFrame> frames(2);
        app().replaceFrames(frames.data(), 2);
        app().rebuildFramesAndLayers();
        app().justAddLayer(Layer::LayerGroup, true);
        app().addMaskForLayer(0);
        paint(app().getCelAtIndex(0), 4, 4, 0xFF336699u);
        app().getCelAtIndex(0)->outlines.byIndex((4 * kSide + 4) * 30 + 1) = Outline(0xFF00FF00u, 40, 0, 0);
        if (Cel* image = app().justAddCel(0, 1, Cel::ImageCel))
            image->setImage(ImageData::blank(3, 3));
        app().mScripting.clearLog();
        return written();
    }

    // Three texture slots, two with images, one cropped, and cells that carry them.
    static std::string texturedDocument()
    {
        Texturer& store = app().getTexturer();
        for (QColor colour : {QColor(200, 40, 10), QColor(10, 90, 200, 128)}) {
            QImage image(4, 3, QImage::Format_RGBA8888);
            image.fill(colour);
            const std::string path = testfiles::inHome("texture" + std::to_string(store.slotCount()) + ".png");
            image.save(QString::fromStdString(path), "PNG");
            store.addImage(path);
        }
        store.favtures[2].cropX = 1;
        store.favtures[2].cropWidth = 2;
        store.favtures[2].cropHeight = 2;
        store.favtures[2].blendMode = Texturer::BLEND_SUBTRACT;
        store.updateCroppedBuffer(2);
        app().getDocData().Favturing = 1;
        for (int x = 0; x < 3; ++x) {
            paint(app().getCelAtIndex(0), x, 1, 0xFF808080u);
            app().getCelAtIndex(0)->favels()[x + kSide].texID = uint8_t(x);
        }
        app().mScripting.clearLog();
        return written();
    }

    // 4,000 cels of one cell each on two layers, written by the program: a small
    // file in which every cel asks for a grid of its own.
    static std::string manyTinyCels()
    {
        app().getDocData().setCanvasRect(0, 0, 1, 1);
        std::vector<KeyFrame> frames(kTinyCelFrames);
        app().replaceFrames(frames.data(), kTinyCelFrames);
        app().rebuildFramesAndLayers();
        app().justAddLayer(Layer::LayerPlain, true);
        for (int layer = 0; layer < 2; ++layer) {
            for (int frame = layer == 0 ? 1 : 0; frame < kTinyCelFrames; ++frame) {
                auto* cel = new Cel(Cel::FavelCel);
                cel->mProperties.layer = int16_t(layer);
                cel->mProperties.firstFrame = int16_t(frame);
                app().adoptCel(cel);
            }
        }
        app().rebuildFramesAndLayers();
        app().mScripting.clearLog();
        return written();
    }

    // 4,000 cels whose every tile is painted: a small file, as their cells compress
    // to little, that needs a tile for each 16 x 16 cells of each cel.
    static std::string manyPaintedCels()
    {
        Cel& cel = *app().getCelAtIndex(0);
        for (int i = 0; i < kSide * kSide; ++i)
            cel.favels()[i].color[3] = 255;
        cel.dirtyCache();
        const std::string record = FileBytes::of(cel.createSaveData(false, true));
        app().newFile();
        std::vector<std::pair<std::string, std::string>> blocks;
        for (int i = 0; i < 2 * kTinyCelFrames; ++i)
            blocks.emplace_back("LayerCompressed " + std::to_string(i), record);
        return documentWith(blocks);
    }

    // count image cels, each with a picture whose header claims the largest size.
    static std::string claimedImageCels(int count, bool compressed)
    {
        const std::string png = pngClaiming(kClaimedSide);
        ImageData picture = ImageData::blank(2, 2);
        auto* copy = new unsigned char[png.size()];
        std::memcpy(copy, png.data(), png.size());
        picture.setCompressed(copy, uint32_t(png.size()));
        Cel cel(picture);
        const std::string record = FileBytes::of(cel.createSaveData(false, compressed));
        std::vector<std::pair<std::string, std::string>> blocks;
        for (int i = 0; i < count; ++i)
            blocks.emplace_back((compressed ? "LayerCompressed " : "Layer ") + std::to_string(i), record);
        return documentWith(blocks);
    }

    // A texture slot for each of the encoded images, named after its place.
    static std::string texturesOf(const std::vector<std::string>& images)
    {
        Texturer& store = app().getTexturer();
        for (const std::string& encoded : images) {
            Texturer::Favture& slot = store.favtures.emplace_back();
            slot.image = ImageData::blank(2, 2);
            auto* copy = new unsigned char[encoded.size()];
            std::memcpy(copy, encoded.data(), encoded.size());
            slot.image.setCompressed(copy, uint32_t(encoded.size()));
            slot.image.name = "texture" + std::to_string(store.slotCount() - 1) + ".png";
        }
        app().mScripting.clearLog();
        std::string bytes;
        {
            // Such a file comes from elsewhere: the program's own save refuses what it could not read back.
            const testsupport::LoadLimit unbounded(UINT64_MAX);
            bytes = written();
        }
        app().newFile();
        return bytes;
    }

    // Reads the bytes; what opens must hold together, and no allocation may pass the cap.
    static void readMutated(const std::string& bytes, const std::string& what)
    {
        ModalAnswerer answer(QMessageBox::Ok);
        AllocationProbe probe;
        const bool opened = readBytes(bytes);
        EXPECT_LT(probe.largest(), kAllocationCap) << what;
        if (opened) {
            EXPECT_TRUE(app().verifyCels()) << what;
        }
        app().freeDeletedCels();
    }
};

// Keeps the text of every alert the answerer sees; the allocation fails inside the first.
void failAtFirstAlert(ModalAnswerer& answer, QStringList& alerts)
{
    answer.setInspector([&alerts](QDialog& dialog) {
        alerts << static_cast<QMessageBox&>(dialog).text();
        if (alerts.size() == 1)
            throw std::bad_alloc();
    });
}

TEST_F(Mutations, CutsAtEveryBoundaryAndLyingLengthsNeverBreakTheReader)
{
    const std::string valid = richDocument();
    const Framing framing = framingOf(valid);
    ASSERT_GT(framing.boundaries.size(), 20u);
    for (size_t cut : framing.boundaries) {
        for (size_t at : {cut, cut + 1, cut + 3}) {
            if (at > 0 && at < valid.size())
                readMutated(valid.substr(0, at), "cut at " + std::to_string(at));
        }
    }
    for (size_t field : framing.int32Fields) {
        const int32_t original = int32At(valid, field);
        for (int32_t lie : {-1, INT32_MIN, INT32_MAX, original + 1, original - 1, 0x10000}) {
            std::string bytes = valid;
            putInt32(bytes, field, lie);
            readMutated(bytes, "field at " + std::to_string(field) + " = " + std::to_string(lie));
        }
    }
}

// Cels stacked on one place, each also on a frame beyond the timeline: every one
// gets a place of its own or, past the layer limit, is dropped.
TEST_F(Mutations, ThousandsOfCelsOnOnePlaceFindPlacesUpToTheLayerLimit)
{
    Cel cel(Cel::FavelCel);
    cel.mProperties.layer = 0;
    cel.mProperties.firstFrame = FavelApp::kMaxFrames - 1;
    const std::string record = FileBytes::of(cel.createSaveData(false, false));
    FileBytes f;
    f.magic(13).grid(1, 1).settings(DocData()).i32(0).standardMode();
    for (int i = 0; i < FavelApp::kMaxLayers + 8; ++i)
        f.block("Layer " + std::to_string(i), record);
    readMutated(f.s, "stacked cels");
    EXPECT_EQ(app().getLayerCount(), FavelApp::kMaxLayers);
    EXPECT_EQ(app().getCelCount(), FavelApp::kMaxLayers);
}

// What a document's cels, images and blocks will need is added up before any of
// it is allocated; past the budget the file is refused and nothing changes.
TEST_F(Mutations, DocumentsNeedingMoreThanALoadMayHaveAreRefusedBeforeAllocating)
{
    struct Case {
        const char* what;
        std::string bytes;
        uint64_t limit; // 0: the machine's
    };
    const std::vector<Case> cases = {
        {"4,000 cels painted whole", manyPaintedCels(), uint64_t(64) << 20},
        {"an image cel claiming 16384 x 16384", claimedImageCels(1, false), uint64_t(256) << 20},
        {"a compressed image cel claiming 16384 x 16384", claimedImageCels(1, true), uint64_t(256) << 20},
        {"a canvas image claiming 16384 x 16384",
         documentWith({{"CanvasImageCompressed", pngClaiming(kClaimedSide)}}), uint64_t(256) << 20},
        {"17 image cels claiming 16384 x 16384 on any machine", claimedImageCels(17, false), 0},
        {"eight textures claiming 16384 x 16384 on any machine",
         texturesOf(std::vector<std::string>(8, pngClaiming(kClaimedSide))), 0},
        {"a texture claiming 4096 x 4096", texturesOf({pngClaiming(4096)}), uint64_t(64) << 20},
    };
    app().newFile();
    paint(app().getCelAtIndex(0), 4, 4, 0xFF336699u);
    const std::string before = written();
    for (const Case& c : cases) {
        std::optional<testsupport::LoadLimit> limit;
        if (c.limit)
            limit.emplace(c.limit);
        ModalAnswerer answer(QMessageBox::Ok);
        AllocationProbe probe;
        EXPECT_FALSE(readBytes(c.bytes)) << c.what;
        EXPECT_LT(probe.largest(), kAllocationCap) << c.what;
        EXPECT_LT(probe.total(), kAllocationCap) << c.what;
        ASSERT_EQ(answer.texts().size(), 1) << c.what;
        EXPECT_TRUE(answer.texts()[0].contains("more than this editor can give a document")) << c.what;
        EXPECT_EQ(written(), before) << c.what;
    }
}

// Here the allocation fails inside the question that a newer file asks.
TEST_F(Mutations, RunningOutOfMemoryWhileReadingRefusesTheFileAndChangesNothing)
{
    paint(app().getCelAtIndex(0), 4, 4, 0xFF336699u);
    const std::string before = written();
    ModalAnswerer answer(QMessageBox::Ok);
    QStringList alerts;
    failAtFirstAlert(answer, alerts);
    FileBytes f;
    f.magic(DocumentFile::kNewestKnownVersion + 1).grid(1, 1).settings(DocData());
    EXPECT_FALSE(readBytes(f.s));
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_TRUE(alerts[1].contains("ran out of memory")) << alerts[1].toStdString();
    EXPECT_TRUE(alerts[1].contains("Nothing was changed"));
    EXPECT_EQ(written(), before);
}

// Here it fails while the file's document is installed, the open one already taken
// down (the alert that the file's display mode is missing): the open document comes
// back whole, and the next tick frees only what it no longer holds.
TEST_F(Mutations, RunningOutOfMemoryWhileInstallingPutsTheOpenDocumentBack)
{
    const std::string before = richDocument();
    app().setFilename(testfiles::inHome("open.fvd"));
    const std::string name = app().getFilename();
    ModalAnswerer answer(QMessageBox::Ok);
    QStringList alerts;
    failAtFirstAlert(answer, alerts);
    FileBytes f;
    f.magic(13).grid(1, 1).settings(DocData()).i32(0).i32(1).i32(7).raw("Missing").u8(1);
    f.raw(std::string("\x05\0\0\0\0", 5)).versionBlock();
    EXPECT_FALSE(readBytes(f.s));
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_TRUE(alerts[0].contains("display mode")) << alerts[0].toStdString();
    EXPECT_TRUE(alerts[1].contains("Nothing was changed")) << alerts[1].toStdString();
    EXPECT_EQ(app().getFilename(), name);
    EXPECT_EQ(written(), before);
    const std::vector<Cel*>& deleted = app().getDeletedCels();
    for (int i = 0; i < app().getCelCount(); ++i)
        EXPECT_EQ(std::count(deleted.begin(), deleted.end(), app().getCelAtIndex(i)), 0) << i;
    app().freeDeletedCels();
    EXPECT_EQ(written(), before);
}

// A texture whose image cannot be decoded is named when the file opens; its slot
// keeps the image's bytes, which a save writes back.
TEST_F(Mutations, TexturesThatCannotBeDecodedAreNamedAndKeepTheirBytes)
{
    const std::string good = pngClaiming(2), broken = "\x89PNG\r\n\x1a\n but no image follows";
    const std::string bytes = texturesOf({good, broken, broken});
    ModalAnswerer answer(QMessageBox::Ok);
    ASSERT_TRUE(readBytes(bytes));
    ASSERT_EQ(answer.texts().size(), 1) << answer.texts().join("\n").toStdString();
    const QString& alert = answer.texts()[0];
    EXPECT_TRUE(alert.contains("could not load these textures")) << alert.toStdString();
    EXPECT_FALSE(alert.contains("texture1.png")) << alert.toStdString();
    EXPECT_TRUE(alert.contains("\"texture2.png\", \"texture3.png\"")) << alert.toStdString();
    const Texturer& store = app().getTexturer();
    ASSERT_EQ(store.slotCount(), 4);
    EXPECT_TRUE(store.favtures[1].image.hasPixels());
    EXPECT_FALSE(store.favtures[2].image.hasPixels());
    const std::string saved = written();
    size_t copies = 0;
    for (size_t at = saved.find(broken); at != std::string::npos; at = saved.find(broken, at + 1))
        ++copies;
    EXPECT_EQ(copies, 2u) << "the undecoded images are saved as they were";
}

TEST_F(Mutations, TheProbeSeesALargeAllocation)
{
    if (!AllocationProbe::available())
        GTEST_SKIP() << "only the sanitizer build can measure allocations";
    AllocationProbe probe;
    std::vector<char> big(kAllocationCap + 1);
    EXPECT_GE(probe.largest(), kAllocationCap);
}

// The fuzzer's seeds are documents of this program; they must go on opening, the
// damaged ones repaired and with the warning, except those named "refused-", which
// need more memory than any load may have.
TEST_F(Mutations, TheFuzzSeedsOpen)
{
    const QDir seeds(QString(FAVELS_FIXTURES_DIR) + "/fvd");
    const QStringList names = seeds.entryList({"*.fvd"}, QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        ModalAnswerer answer(QMessageBox::Ok);
        const bool refused = name.startsWith("refused-");
        EXPECT_EQ(app().read(seeds.filePath(name).toStdString(), false), !refused) << name.toStdString();
        if (refused) {
            ASSERT_EQ(answer.texts().size(), 1) << name.toStdString();
            EXPECT_TRUE(answer.texts()[0].contains("more than this editor can give a document")) << name.toStdString();
        } else if (name.startsWith("damaged-")) {
            ASSERT_EQ(answer.texts().size(), 1) << name.toStdString();
            EXPECT_TRUE(answer.texts()[0].contains("Some data in this file was corrupted")) << name.toStdString();
            EXPECT_TRUE(app().verifyCels()) << name.toStdString();
        } else {
            EXPECT_TRUE(answer.texts().isEmpty()) << name.toStdString();
        }
    }
}

// FAVELS_WRITE_FUZZ_SEEDS=<folder> writes the seeds of tests/fixtures/fvd afresh.
TEST_F(Mutations, WritesTheFuzzSeedsWhenAsked)
{
    const char* folder = std::getenv("FAVELS_WRITE_FUZZ_SEEDS");
    if (!folder)
        GTEST_SKIP() << "set FAVELS_WRITE_FUZZ_SEEDS to a folder to write the seeds";
    app().mScripting.clearLog();
    testfiles::writeFile(std::string(folder) + "/empty.fvd", written());
    testfiles::writeFile(std::string(folder) + "/rich.fvd", richDocument());
    for (const DamagedDocument& d : damagedDocuments())
        testfiles::writeFile(std::string(folder) + "/damaged-" + d.name + ".fvd", d.bytes);
    app().newFile();
    testfiles::writeFile(std::string(folder) + "/textures.fvd", texturedDocument());
    app().newFile();
    testfiles::writeFile(std::string(folder) + "/many-tiny-cels.fvd", manyTinyCels());
    testfiles::writeFile(std::string(folder) + "/refused-image-cels-claiming-16384.fvd", claimedImageCels(17, false));
}

} // namespace
