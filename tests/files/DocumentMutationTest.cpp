// A valid document cut short at every block boundary and with every length and
// count of its framing replaced by lies: reading never crashes, never allocates
// beyond the limits, and whatever it opens is consistent.
#include "DamagedDocuments.h"
#include "DocumentFiles.h"

#include "../document/AllocationProbe.h"

#include <QDir>

#include <climits>
#include <cstdlib>
#include <set>

namespace {

using testsupport::ModalAnswerer;

// No single allocation of a read of a 64 x 64 document comes near this.
constexpr size_t kAllocationCap = size_t(64) << 20;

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

TEST_F(Mutations, TheProbeSeesALargeAllocation)
{
    if (!AllocationProbe::available())
        GTEST_SKIP() << "only the sanitizer build can measure allocations";
    AllocationProbe probe;
    std::vector<char> big(kAllocationCap + 1);
    EXPECT_GE(probe.largest(), kAllocationCap);
}

// The fuzzer's seeds are documents of this program; they must go on opening, the
// damaged ones repaired and with the warning.
TEST_F(Mutations, TheFuzzSeedsOpen)
{
    const QDir seeds(QString(FAVELS_FIXTURES_DIR) + "/fvd");
    const QStringList names = seeds.entryList({"*.fvd"}, QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        ModalAnswerer answer(QMessageBox::Ok);
        EXPECT_TRUE(app().read(seeds.filePath(name).toStdString(), false)) << name.toStdString();
        if (name.startsWith("damaged-")) {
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
}

} // namespace
