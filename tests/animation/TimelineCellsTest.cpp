// The timeline's cell sizes from the export area's aspect and the thumbnail slider,
// the row numbers of its one-row-per-layer tables and the cels they show.
#include "animation/TimelineCells.h"

#include "document/Cel.h"
#include "document/LayerFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using TimelineCells::calcIconSize;

// calcIconSize gets the aspect as width over height. Each case checks all three sizes it returns,
// so a rule changed for one icon shows up if it leaks into another.
TEST(TimelineCells, SizesFollowTheSliderTheAspectAndTheView)
{
    struct Case {
        const char* what;
        double aspect;
        double slider;
        bool timeline;
        bool dots;
        QSize cel, frame, layer;
    };
    // Without dots the cel icon is as high as the slider and as wide as height times aspect: 64 *
    // 4/3 = 85.33 gives 85. The timeline stops the width at twice the height; the layers-only view
    // takes 64 as the height and stops at 96. The frame cell is then one pixel larger each way.
    // The layer icon fits a box of 48, or 72 without the timeline: aspect 4 gives 48 by 12, and 48
    // / 1000 is raised to 1.
    const std::vector<Case> cases = {
        {"dots at the slider's minimum", 1.0, 24, true, true, {24, 24}, {14, 25}, {48, 48}},
        {"2:1 at 32", 2.0, 32, true, false, {64, 32}, {65, 33}, {48, 24}},
        {"no wider than 2:1 in the timeline", 4.0, 32, true, false, {64, 32}, {65, 33}, {48, 12}},
        {"4:3 in the timeline", 4.0 / 3.0, 64, true, false, {85, 64}, {86, 65}, {48, 36}},
        {"4:3 layers only, 64 high whatever the slider", 4.0 / 3.0, 100, false, false, {85, 64}, {86, 65},
         {72, 54}},
        {"layers only, at most 96 wide", 3.0, 64, false, false, {96, 64}, {97, 65}, {72, 24}},
        {"tall areas fit the box's height", 0.5, 64, true, false, {32, 64}, {33, 65}, {24, 48}},
        {"a sliver still has an icon", 1000.0, 64, true, false, {128, 64}, {129, 65}, {48, 1}},
    };
    for (const Case& c : cases) {
        const TimelineCells::Sizes sizes = calcIconSize(c.aspect, c.slider, c.timeline, c.dots);
        EXPECT_EQ(sizes.celIcon, c.cel) << c.what;
        EXPECT_EQ(sizes.frameCell, c.frame) << c.what;
        EXPECT_EQ(sizes.layerIcon, c.layer) << c.what;
    }
}

TEST(TimelineCells, SizeLimitsFollowTheViewTheCollapseAndTheDocking)
{
    struct Case {
        bool timeline, collapsed, floating;
        QSize minimum, maximum;
    };
    // The tables' height reaches the result in one place only, the minimum height of the open
    // timeline.
    const int tables = 140;
    // Collapsing pins the height, so minimum and maximum agree on it: 32 docked, 45 floating. The
    // layers-only view pins its width instead, 295 docked and 305 floating, while the timeline's
    // width may grow from 540.
    const std::vector<Case> cases = {
        {true, false, false, {540, tables}, {9999, 9999}}, {true, false, true, {540, tables}, {9999, 9999}},
        {true, true, false, {540, 32}, {9999, 32}},        {true, true, true, {540, 45}, {9999, 45}},
        {false, false, false, {295, 300}, {295, 9999}},    {false, false, true, {305, 300}, {305, 9999}},
        {false, true, false, {295, 32}, {295, 32}},        {false, true, true, {295, 45}, {295, 45}},
    };
    for (const Case& c : cases) {
        const TimelineCells::SizeLimits limits = TimelineCells::sizeLimits(c.timeline, c.collapsed, c.floating, tables);
        EXPECT_EQ(limits.minimum, c.minimum) << c.timeline << c.collapsed << c.floating;
        EXPECT_EQ(limits.maximum, c.maximum) << c.timeline << c.collapsed << c.floating;
    }
}

// Layers 0..3, the current layer 1: rows 0..2 hold layers 3, 2 and 1, row 3 is the
// extra row below the current layer's, row 4 holds layer 0.
TEST(TimelineCells, RowsLeaveOneExtraRowBelowTheCurrentLayer)
{
    const int n = 4, current = 1;
    // The index is the row and the value its layer; -1 marks the extra row, which belongs to no
    // layer.
    const std::vector<int> layerOfRow = {3, 2, 1, -1, 0};
    for (int row = 0; row < int(layerOfRow.size()); ++row)
        EXPECT_EQ(TimelineCells::getLayerForRow(row, n, current), layerOfRow[size_t(row)]) << row;
    // The two mappings must be inverses for every layer, including layer 0, which the extra row
    // pushes one row down.
    for (int layer = 0; layer < n; ++layer) {
        const int row = TimelineCells::getRowForLayer(layer, n, current);
        EXPECT_EQ(TimelineCells::getLayerForRow(row, n, current), layer) << layer;
    }
    EXPECT_EQ(TimelineCells::getRowForCurrentLayer(n, current), 2);
    // With layer 0 current the extra row comes last, as row 4, so layer 0 itself stays at 4 - 1 -
    // 0 = 3.
    EXPECT_EQ(TimelineCells::getRowForLayer(0, n, 0), 3) << "the top row of the current bottom layer";
}

} // namespace

namespace {

class CelLookup : public LayerFixture {};

// Layers 0 and 1, layer 1 current: row 0 holds layer 1, row 1 is the extra row,
// row 2 holds layer 0. Layer 0 has a cel from frame 2 on, layer 1 one at frame 0.
TEST_F(CelLookup, ACelIsFoundByRowAndFrameAndByItsKey)
{
    Layer* bottom = add(Layer::LayerPlain);
    Layer* top = add(Layer::LayerPlain);
    Cel* held = app().justAddCel(bottom->mNumber, 2, Cel::FavelCel);
    Cel* first = app().justAddCel(top->mNumber, 0, Cel::FavelCel);
    app().rebuildFramesAndLayers();
    app().setCel(top->mNumber, 0);
    // The row numbers below depend on the current layer. With layer 0 current, row 1 would hold
    // layer 0 and row 2 would be the extra row.
    ASSERT_EQ(app().getCurrentLayer(), top->mNumber);
    struct Case {
        int row, frame;
        bool keyOnly;
        int cel;
    };
    // Without keyOnly a cel is also found on the frames it is held over: frame 5 of row 0 gives
    // the cel from frame 0, but with keyOnly it gives -1. The same -1 stands for the extra row, a
    // frame before the layer's first cel, the frame just past the end and a row below the last.
    const std::vector<Case> cases = {
        {0, 0, false, first->mIndex}, {0, 5, false, first->mIndex}, {0, 5, true, -1},
        {1, 3, false, -1},            {2, 1, false, -1},            {2, 2, true, held->mIndex},
        {2, 7, false, held->mIndex},  {2, kFrames, false, -1},      {3, 0, false, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimelineCells::getCelNumberForPreviewAt(app(), c.row, c.frame, c.keyOnly), c.cel)
            << "row " << c.row << " frame " << c.frame << " key " << c.keyOnly;
}

} // namespace
