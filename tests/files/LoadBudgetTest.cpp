// What opening a document may allocate is added up before the load: a cell cel
// is charged the tiles its cells fill, not a grid of its own, so that the large
// documents the program saves reopen, and the charge follows what the load takes.
#include "DocumentFiles.h"

#include "../document/AllocationProbe.h"
#include "support/LoadLimit.h"

#include <sstream>

namespace {

using testsupport::ModalAnswerer;

constexpr int kGridSide = 512;
constexpr int kLayers = 1000;
constexpr int kFrames = 4;
constexpr int kPaintedPerCel = 3;

class LoadBudgets : public DocumentFiles {
protected:
    void SetUp() override
    {
        DocumentFiles::SetUp();
        mLargeGrid.set(kGridSide);
        app().newFile();
    }

    void TearDown() override
    {
        app().newFile();
        app().freeDeletedCels();
        mLargeGrid.restore();
        DocumentFiles::TearDown();
    }

    // kLayers layers with a cel on each of kFrames frames, each cel with cells of
    // its own painted in tiles of their own.
    static void buildManyCels()
    {
        std::vector<KeyFrame> frames(kFrames);
        app().replaceFrames(frames.data(), kFrames);
        for (int layer = 1; layer < kLayers; ++layer)
            ASSERT_TRUE(app().justAddLayer(Layer::LayerPlain, true));
        for (int layer = 0; layer < kLayers; ++layer) {
            for (int frame = layer == 0 ? 1 : 0; frame < kFrames; ++frame) {
                auto* cel = new Cel(Cel::FavelCel);
                cel->allocate(false);
                cel->mProperties.layer = int16_t(layer);
                cel->mProperties.firstFrame = int16_t(frame);
                app().adoptCel(cel);
            }
        }
        for (int i = 0; i < app().getCelCount(); ++i) {
            Cel* cel = app().getCelAtIndex(i);
            for (int k = 0; k < kPaintedPerCel; ++k) {
                const int x = (i + 13 * k) % 32, y = (i / 32 + 11 * k) % 32;
                Favel& cell = cel->favels()[x + int64_t(y) * kGridSide];
                cell.color[0] = uint8_t(i);
                cell.color[1] = uint8_t(i >> 8);
                cell.color[3] = 255;
            }
            cel->dirtyCache();
        }
        app().rebuildFramesAndLayers();
        ASSERT_TRUE(app().verifyCels());
    }

    // Each cel's place, id and painted cells.
    static std::vector<std::string> celSummaries()
    {
        std::vector<std::string> summaries;
        for (int i = 0; i < app().getCelCount(); ++i) {
            Cel* cel = app().getCelAtIndex(i);
            std::ostringstream s;
            s << cel->mProperties.layer << '/' << cel->mProperties.firstFrame << '/' << cel->mUID << ':';
            cel->favels()->forEachVisible(0, kGridSide, 0, kGridSide, [&s](int x, int y, const Favel& cell, bool) {
                s << ' ' << x << ',' << y << '=' << cell.colorWord();
            });
            summaries.push_back(s.str());
        }
        return summaries;
    }

    static bool refusedForItsSize(const ModalAnswerer& answer)
    {
        return answer.texts().size() == 1 && answer.texts()[0].contains("more than this editor can give a document");
    }

private:
    testsupport::GridSize mLargeGrid;
};

TEST_F(LoadBudgets, ADocumentOfAThousandLayersOfCelsReopensEqualInEveryRecord)
{
    buildManyCels();
    ASSERT_EQ(app().getCelCount(), kLayers * kFrames);
    const std::vector<std::string> before = celSummaries();
    app().mScripting.clearLog();
    const std::string file = written();
    app().newFile();
    app().freeDeletedCels();

    ModalAnswerer answer(QMessageBox::Ok);
    size_t peak = 0;
    {
        AllocationProbe probe;
        ASSERT_TRUE(readBytes(file));
        peak = probe.peak();
    }
    EXPECT_TRUE(answer.texts().isEmpty()) << answer.texts().join("\n").toStdString();
    EXPECT_EQ(celSummaries(), before);
    app().mScripting.clearLog();
    EXPECT_EQ(written(), file);
    EXPECT_TRUE(app().verifyCels());

    if (!AllocationProbe::available())
        GTEST_SKIP() << "only the sanitizer build can measure what the load takes";
    // The charge lies within twice what the load took at its height, either way:
    // the file opens with twice that and is refused with half of it.
    {
        const testsupport::LoadLimit limit(uint64_t(peak) * 2);
        ModalAnswerer opened(QMessageBox::Ok);
        EXPECT_TRUE(readBytes(file)) << opened.texts().join("\n").toStdString();
    }
    {
        const testsupport::LoadLimit limit(uint64_t(peak) / 2);
        ModalAnswerer refused(QMessageBox::Ok);
        EXPECT_FALSE(readBytes(file));
        EXPECT_TRUE(refusedForItsSize(refused)) << refused.texts().join("\n").toStdString();
    }
}

} // namespace
