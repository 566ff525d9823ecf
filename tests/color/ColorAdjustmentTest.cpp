// The colour adjustment maths: one colour, the histogram of a list of cells, the
// cells an adjustment edits and the adjustment of cell stores as one undo link.
#include "color/ColorAdjustment.h"
#include "color/ColorAdjustmentDialog.h"
#include "files/UndoField.h"
#include "document/Cel.h"

#include <algorithm>
#include <memory>
#include "support/SmallDocument.h"

using QMath::IVec2;
using QMath::Vec4;

namespace {
// Compares all four channels, opacity included, and names the case and the channel in a failure.
void expectNear(Vec4 a, Vec4 b, const char* name)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-5f) << name << " channel " << i;
}
} // namespace

TEST(ProcessColor, ScalesAndTurnsTheColour)
{
    // In HSV this is hue 20, saturation 0.75, value 0.8. A third of a turn makes the hue 140,
    // which gives (0.2, 0.8, 0.4), and removing the saturation leaves grey at the value 0.8. The
    // opacity stays 0.5 throughout.
    const Vec4 c(0.8f, 0.4f, 0.2f, 0.5f);
    struct Case {
        const char* name;
        float brightness, hue, saturation;
        Vec4 expected;
    } cases[] = {
        {"unchanged", 100, 0, 100, c},
        {"a full turn", 100, 360, 100, c},
        {"half value", 50, 0, 100, Vec4(0.4f, 0.2f, 0.1f, 0.5f)},
        {"no saturation", 100, 0, 0, Vec4(0.8f, 0.8f, 0.8f, 0.5f)},
        {"a third of a turn", 100, 120, 100, Vec4(0.2f, 0.8f, 0.4f, 0.5f)},
    };
    for (const Case& k : cases)
        expectNear(processColor(c, k.brightness, k.hue, k.saturation), k.expected, k.name);
}

TEST(HistogramOfCells, AnEmptyListKeepsTheStartValues)
{
    Histogram histogram;
    FavelList list;
    histogram.fromData(&list);
    EXPECT_EQ(histogram.count, 0);
    EXPECT_EQ(histogram.total, 0.0f);
    EXPECT_EQ(histogram.peak, -9999.0f);
}

class Adjustment : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        makeDocument(1, 1);
        cel = app().justAddCel(0, 0, Cel::FavelCel);
        app().getDocData().canvasMode = 1;
    }
    // The low byte of the word is color[0] and the top byte is the opacity.
    uint32_t word(int x, int y) { return cel->favelAt(IVec2(x, y))->colorWord(); }
    // Set in SetUp; the fixture never deletes it.
    Cel* cel = nullptr;
};

TEST_F(Adjustment, TheHistogramWeighsBrightnessByOpacity)
{
    paint(cel, 0, 0, 0xFFFFFFFFu);
    paint(cel, 1, 0, 0x80000000u);
    FavelList* list = app().getAllEditableFavels(cel);
    // The list also holds the cells nobody painted. They count towards the number of cells but add
    // no weight to the bins.
    ASSERT_EQ(list->entries.size(), size_t(kSide * kSide));
    Histogram histogram;
    histogram.fromData(list);
    EXPECT_EQ(histogram.count, kSide * kSide);
    // Opaque white adds 1 * 1; black adds 0 whatever its opacity, so the total is 1. The black
    // cell shows only in bin 0, with its opacity 0x80 / 0xFF as weight.
    EXPECT_NEAR(histogram.total, 1.0f, 1e-3f);
    EXPECT_NEAR(histogram.bins[255], 1.0f, 1e-6f);
    EXPECT_NEAR(histogram.bins[0], 128 / 255.0f, 1e-6f) << "transparent cells weigh nothing";
    EXPECT_EQ(histogram.totals[17], histogram.total);
}

TEST_F(Adjustment, ContrastPivotsOnTheMeanBrightnessInOneUndoLink)
{
    for (int x = 0; x < kSide; ++x)
        for (int y = 0; y < kSide; ++y)
            paint(cel, x, y, x < kSide / 2 ? 0xFF404040u : 0xFF808080u);
    // The painting above must not be among the records, as the adjustment is expected to be the
    // only one.
    app().clearUndo();
    app().adjustColor({cel}, 100, 200, 0, 100);
    // The mean is (0x40 + 0x80) / 2 / 255; contrast 200 scales the distance by 4.
    const float mean = (64 + 128) / 2.0f / 255.0f;
    // In 0..255 terms the mean is 96: the dark half goes to 96 + 4 * (64 - 96) = -32 and is
    // clamped to 0, the light half to 96 + 4 * (128 - 96) = 224.
    const auto contrasted = [&](float v) { return std::clamp(v * 4 + mean - 4 * mean, 0.0f, 1.0f) * 255; };
    EXPECT_NEAR(float(word(0, 0) & 0xFF), contrasted(64 / 255.0f), 1.0f);
    EXPECT_NEAR(float(word(kSide - 1, 0) & 0xFF), contrasted(128 / 255.0f), 1.0f);
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].name, "Adjust Color");
    // One undo has to bring back both halves.
    app().undo(false);
    EXPECT_EQ(word(0, 0), 0xFF404040u);
    EXPECT_EQ(word(kSide - 1, 0), 0xFF808080u);
}

// The dialog with a bake that paints the current cel's first cell with the effect's
// number of bakes, recording a step when it is final, as the real bake does.
class AdjustmentsDialog : public Adjustment {
protected:
    void SetUp() override
    {
        Adjustment::SetUp();
        // The low byte starts at 0x30 = 48, well above the few bakes a test makes, so each bake
        // visibly changes the cell.
        paint(cel, 0, 0, 0xFF102030u);
        app().clearUndo();
        dialog = std::make_unique<ColorAdjustmentDialog>(nullptr);
        dialog->mBake = [this](Cel* target, ShaderProperties*, bool final) {
            ++bakes;
            if (final)
                app().addUndoState(UndoField::Stroke, "Bake");
            // In a final bake the write lies between opening and finishing the undo step, so the
            // step covers it.
            target->favelAt(IVec2(0, 0))->color[0] = uint8_t(bakes);
            if (final)
                app().finishUndoState();
        };
    }
    void TearDown() override
    {
        // The dialog's bake writes into the fixture's cel, so the dialog goes before the document
        // is torn down.
        dialog.reset();
        Adjustment::TearDown();
    }
    std::unique_ptr<ColorAdjustmentDialog> dialog;
    // Counts previews and final bakes alike.
    int bakes = 0;
};

TEST_F(AdjustmentsDialog, ThreeEditsAndOKLeaveOneStep)
{
    dialog->begin();
    for (int i = 0; i < 3; ++i)
        dialog->valuesChanged();
    EXPECT_TRUE(records().empty()) << "previews record nothing";
    EXPECT_FALSE(dialog->canGoAgain());
    dialog->accept();
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].name, "Bake");
    // The cell holds the number of the latest bake, so nothing was baked or restored after the
    // final one.
    EXPECT_EQ(word(0, 0) & 0xFF, uint32_t(bakes));
    EXPECT_TRUE(dialog->canGoAgain());
}

TEST_F(AdjustmentsDialog, CancelRestoresTheCelByteForByte)
{
    const uint32_t before = word(0, 0);
    dialog->begin();
    for (int i = 0; i < 3; ++i)
        dialog->valuesChanged();
    EXPECT_NE(word(0, 0), before);
    dialog->reject();
    EXPECT_EQ(word(0, 0), before);
    EXPECT_TRUE(records().empty());
    // Only an accepted adjustment can be repeated.
    EXPECT_FALSE(dialog->canGoAgain());
}
