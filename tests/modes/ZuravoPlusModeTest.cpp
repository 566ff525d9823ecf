// The X-el mode, which no mode list holds: its triangles' positions, the cell under
// a point, neighbours, its state block and default width, and its pane.
#include "foundation/Settings.h"
#include "geometry/GeometryFixture.h"
#include "modes/ZuravoPlusDrawer.h"
#include "modes/ZuravoPlusDrawerWidget.h"

#include "ui_ZuravoPlusDrawer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <vector>

using QMath::Vec3;

namespace {

// Holds an X-el drawer of its own and calls it directly, without making it the application's
// current mode. Each test gets a fresh one with the default width, while the geometry fixture
// supplies the document.
class ZuravoPlusModeTest : public GeometryTest {
protected:
    std::vector<uint8_t> stateBytes()
    {
        Util::ByteWriter out;
        xel.saveState(out);
        const auto* bytes = reinterpret_cast<const uint8_t*>(out.data());
        return std::vector<uint8_t>(bytes, bytes + out.size());
    }
    bool load(const std::vector<uint8_t>& bytes)
    {
        int offset = 0;
        return xel.loadData(reinterpret_cast<const char*>(bytes.data()), offset, int(bytes.size()));
    }
    // A version 1 block holding a.
    static std::vector<uint8_t> block(float a)
    {
        uint32_t bits;
        std::memcpy(&bits, &a, 4);
        // Four length bytes, low byte first, then the version and the float, high byte first: 0.75
        // ends the block as 3F 40 00 00.
        return {9, 0, 0, 0, 1, uint8_t(bits >> 24), uint8_t(bits >> 16), uint8_t(bits >> 8), uint8_t(bits)};
    }
    // A null result of the cast would be dereferenced here, so the drawer's widget must be of this
    // type.
    ZuravoPlusDrawerWidget& pane() { return *dynamic_cast<ZuravoPlusDrawerWidget*>(xel.getUIWidget()); }

    ZuravoPlusDrawer xel;
};

// Leaves z uncompared, as the triangles are checked in the plane.
void expectNear(Vec3 got, Vec3 want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}

} // namespace

TEST_F(ZuravoPlusModeTest, FourTrianglesMakeABlock)
{
    // The column width is half a block, so a block is 1.5 wide and, from the positions below, 1
    // high. Its four triangles meet in the middle, and each centre lies two thirds of the way out:
    // 0.75 * 2 / 3 = 0.5 and 0.5 * 2 / 3 = 0.33333. The next block's left triangle is 1.5 further
    // on, at 1.0.
    ASSERT_EQ(xel.getColumnWidth(), 0.75f);
    EXPECT_FALSE(xel.cellsAlike());
    expectNear(xel.getPosForFavel(0, 0), Vec3(-0.5f, 0, 0), "left");
    expectNear(xel.getPosForFavel(1, 0), Vec3(0, 0.33333f, 0), "top");
    expectNear(xel.getPosForFavel(0, 1), Vec3(0, -0.33333f, 0), "bottom");
    expectNear(xel.getPosForFavel(1, 1), Vec3(0.5f, 0, 0), "right");
    expectNear(xel.getPosForFavel(2, 0), Vec3(1.0f, 0, 0), "next block's left");
    // Just below the block's top edge lies its top triangle.
    EXPECT_EQ(xel.getFavelIndex(Vec3(0, -0.4f, 0)), FavelApp::FAVEL_WIDTH * 0 + 1);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            // Lookups take y pointing down, so the position's y is negated.
            const Vec3 p = xel.getPosForFavel(x, y);
            EXPECT_EQ(xel.getFavelIndex(Vec3(p.x, -p.y, 0)), y * FavelApp::FAVEL_WIDTH + x) << x << "," << y;
        }
    EXPECT_EQ(xel.getFavelIndex(Vec3(-5, 0, 0)), -1);
    // Converting an infinite float to an integer is undefined in C++, so such a point has to be
    // turned away before that.
    EXPECT_EQ(xel.getFavelIndex(Vec3(std::numeric_limits<float>::infinity(), 0, 0)), -1);
}

TEST_F(ZuravoPlusModeTest, NeighboursLieAcrossEachLine)
{
    // Per type at block (1, 1): (dx, dy) across lines 0, 1, 2.
    const int want[4][3][2] = {{{-1, 1}, {0, 1}, {1, 0}},
                               {{-1, -1}, {-1, 0}, {0, 1}},
                               {{1, 1}, {1, 0}, {0, -1}},
                               {{1, -1}, {0, -1}, {-1, 0}}};
    for (int type = 0; type < 4; ++type) {
        const int x = 2 + type % 2, y = 2 + type / 2;
        for (int line = 0; line < 3; ++line) {
            // The drawer returns a neighbour number, which the table turns into a step according
            // to the row's parity.
            const int* d = Favel::standardNeighbors[y & 1][xel.getNeighborForLine(x, y, line)];
            EXPECT_EQ(d[0], want[type][line][0]) << type << " " << line;
            EXPECT_EQ(d[1], want[type][line][1]) << type << " " << line;
        }
        EXPECT_EQ(xel.getNeighborForLine(x, y, 3), -1);
    }
}

TEST_F(ZuravoPlusModeTest, TheStateBlockHoldsTheHalfWidth)
{
    EXPECT_EQ(stateBytes(), block(0.75f));
    ASSERT_TRUE(load(block(1.25f)));
    EXPECT_EQ(xel.getColumnWidth(), 1.25f);
    // A width no block can have, and a block ending before it, keep the current one.
    for (const std::vector<uint8_t>& bad :
         {block(0.0f), block(-1.0f), block(std::numeric_limits<float>::quiet_NaN()), std::vector<uint8_t>{9, 0, 0, 0, 1, 0x3F}}) {
        // The load still succeeds with an unusable width; the value is ignored and 1.25 stays. The
        // last block claims 9 bytes but holds one byte of the float.
        ASSERT_TRUE(load(bad));
        EXPECT_EQ(xel.getColumnWidth(), 1.25f);
    }
    // Without a version byte the load itself fails.
    EXPECT_FALSE(load({9, 0, 0, 0}));
    // Repeated because a single call would test just one resulting width.
    for (int i = 0; i < 50; ++i) {
        xel.shuffle();
        EXPECT_GE(xel.getColumnWidth(), ZuravoPlusDrawer::kMinColumnWidth);
    }
}

TEST_F(ZuravoPlusModeTest, TheDefaultSettingGivesTheWholeBlockWidth)
{
    const std::string path = testing::TempDir() + "xel-defaults.txt";
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(path) << "zuravoPlusWidth = 2\n";
    Settings::load(path);
    // A new drawer is made because the setting is taken up on construction. It gives the whole
    // block's width, so 2 becomes a column width of 1.
    EXPECT_EQ(ZuravoPlusDrawer().getColumnWidth(), 1.0f);
    std::ofstream(path) << "zuravoPlusWidth = 0\n";
    Settings::instance().reload();
    EXPECT_EQ(ZuravoPlusDrawer().getColumnWidth(), 0.75f) << "a width of 0 keeps the built-in one";
    // The settings are shared by the whole process, so the shipped defaults are loaded again for
    // later tests.
    Settings::load(FAVELS_SOURCE_DIR "/Resources/defaults.txt");
}

TEST_F(ZuravoPlusModeTest, ThePaneShowsTheBlockWidth)
{
    Ui_ZuravoPlusDrawer& ui = *pane().mUi;
    ui.mWidthBox->setValue(3.0);
    EXPECT_EQ(xel.getColumnWidth(), 1.5f);
    // The slider stops at 2000, but that must not flow back into the drawer, whose width stays 1.5
    // and does not drop to 1.
    EXPECT_EQ(ui.mWidthSlider->value(), 2000) << "3000 held to the slider's maximum";
    ui.mWidthSlider->setValue(700);
    // Slider steps are thousandths of the block width, so 700 is 0.7 and half of it 0.35.
    EXPECT_FLOAT_EQ(xel.getColumnWidth(), 0.35f);
    EXPECT_EQ(ui.mWidthSlider->value(), 700);
    EXPECT_FALSE(ui.mConvertButton->isEnabled());
    EXPECT_FALSE(ui.mConvertButton->toolTip().isEmpty());
}
