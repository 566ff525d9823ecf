// A document from another writer whose mode section also holds the retired Bevel,
// Plus, Cubes and Starburst modes: those blocks are skipped, the listed modes take
// theirs, and a save leaves the retired ones out.
#include "DocumentFiles.h"

#include "modes/PixelDrawer.h"
#include "modes/ShardDrawer.h"
#include "modes/VoronoiDrawer.h"

#include <cstring>

namespace {

class RetiredModeBlocks : public DocumentFiles {
protected:
    static std::string be(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return std::string{char(bits >> 24), char(bits >> 16), char(bits >> 8), char(bits)};
    }
    // A mode's entry: name, current flag and a state block of version and fields.
    static void mode(FileBytes& f, const std::string& name, bool current, int version, const std::string& fields)
    {
        f.i32(int32_t(name.size())).raw(name).u8(current ? 1 : 0).i32(int32_t(5 + fields.size())).u8(version).raw(fields);
    }
    // The six listed modes' blocks, with the retired ones among them when asked.
    static std::string document(bool withRetired)
    {
        DocData doc;
        doc.setCanvasRect(0, 0, 20, 20);
        FileBytes f;
        f.magic(13).grid(1, 1).settings(doc).i32(0).i32(withRetired ? 10 : 6);
        mode(f, "Standard", false, 0, "");
        if (withRetired)
            mode(f, "Bevel", false, 1, be(0.7f) + be(10) + be(20) + be(1) + be(0) + be(0) + be(1));
        mode(f, "Shards", false, 1, be(0.75f));
        if (withRetired)
            mode(f, "Cubes", false, 1, std::string(84, '\x3f'));
        mode(f, "Voronoi", true, 1, be(1.25f) + be(0.1f) + be(0.2f) + be(0.3f));
        if (withRetired)
            mode(f, "Plus", false, 1, be(0.2f) + be(0.4f));
        mode(f, "Custom", false, 0, "");
        if (withRetired)
            mode(f, "Starburst", false, 2, std::string(40, '\x3e'));
        mode(f, "Pixel", false, 2, std::string(1, '\1') + be(0.5f));
        mode(f, "Zuravo", false, 0, "");
        return f.versionBlock().s;
    }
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
    ASSERT_TRUE(readBytes(document(false), "plain.fvd"));
    const std::string plain = written();
    ASSERT_TRUE(readBytes(document(true), "retired.fvd"));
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
