// A document from another writer whose mode section also holds the retired Bevel,
// Plus, Cubes and Starburst modes: those blocks are skipped, the listed modes take
// theirs, and a save leaves the retired ones out.
#include "DocumentFiles.h"
#include "RetiredModeDocument.h"

#include "modes/PixelDrawer.h"
#include "modes/ShardDrawer.h"
#include "modes/VoronoiDrawer.h"

namespace {

class RetiredModeBlocks : public DocumentFiles {
protected:
    template <class Mode> static Mode* find()
    {
        for (FavelDrawer* d : app().getDrawers())
            if (auto* m = dynamic_cast<Mode*>(d))
                return m;
        return nullptr;
    }
};

TEST_F(RetiredModeBlocks, AreSkippedAndTheListedModesKeepTheirSettings)
{
    testsupport::ModalAnswerer answer(QMessageBox::Ok);
    ASSERT_TRUE(readBytes(retiredModeDocument(false), "plain.fvd"));
    const std::string plain = written();
    ASSERT_TRUE(readBytes(retiredModeDocument(true), "retired.fvd"));
    for (const QString& text : answer.texts())
        ADD_FAILURE() << text.toStdString();
    EXPECT_EQ(app().getCurrentDrawer()->getName(), "Voronoi");
    auto* pixels = find<PixelDrawer>();
    auto* shards = find<ShardDrawer>();
    auto* voronoi = find<VoronoiDrawer>();
    ASSERT_TRUE(pixels && shards && voronoi);
    EXPECT_EQ(pixels->mPixelBrush, PixelDrawer::Circle);
    EXPECT_FLOAT_EQ(pixels->mBrushHardness, 0.5f);
    EXPECT_NEAR(shards->getColumnWidth(), 0.75f, 1e-5);
    EXPECT_FLOAT_EQ(voronoi->mJitter, 0.3f);
    const std::string saved = written();
    for (const std::string retired : {"Bevel", "Plus", "Cubes", "Starburst"}) {
        for (FavelDrawer* d : app().getDrawers())
            EXPECT_NE(d->getName(), retired);
        EXPECT_EQ(saved.find(retired), std::string::npos) << retired;
    }
    // The modes' blocks are saved as the file without the retired ones has them.
    const size_t at = saved.find("Standard"), plainAt = plain.find("Standard");
    ASSERT_NE(at, std::string::npos);
    const size_t end = saved.find("ExportSettings"), plainEnd = plain.find("ExportSettings");
    EXPECT_EQ(saved.substr(at, end - at), plain.substr(plainAt, plainEnd - plainAt));
}

} // namespace
