// The timeline's four couplings of its tables' scroll bars: moving one bar moves the
// other three, and a bar at its end takes its partner to the partner's end.
#include "animation/ScrollbarLocker.h"

#include <QScrollBar>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// The frame-number, frame, cel and playhead tables' horizontal bars, coupled as
// the timeline couples them.
class CoupledBars : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (auto& bar : mBars) {
            bar = std::make_unique<QScrollBar>(Qt::Horizontal);
            bar->setRange(0, 100);
        }
        mLocks.push_back(std::make_unique<ScrollbarLocker>(&bar(Numbers), &bar(Frames), 0));
        mLocks.push_back(std::make_unique<ScrollbarLocker>(&bar(Cels), &bar(Frames), -1));
        mLocks.push_back(std::make_unique<ScrollbarLocker>(&bar(Cels), &bar(Playhead), -1));
    }

    enum Bar { Numbers, Frames, Cels, Playhead };
    QScrollBar& bar(Bar b) { return *mBars[size_t(b)]; }
    std::array<int, 4> values()
    {
        return {bar(Numbers).value(), bar(Frames).value(), bar(Cels).value(), bar(Playhead).value()};
    }

    std::array<std::unique_ptr<QScrollBar>, 4> mBars;
    std::vector<std::unique_ptr<ScrollbarLocker>> mLocks;
};

TEST_F(CoupledBars, OneBarMovesTheOtherThree)
{
    bar(Numbers).setValue(20);
    EXPECT_EQ(values(), (std::array<int, 4>{20, 20, 21, 20}));
    bar(Cels).setValue(50);
    EXPECT_EQ(values(), (std::array<int, 4>{49, 49, 50, 49}));
    bar(Playhead).setValue(10);
    EXPECT_EQ(values(), (std::array<int, 4>{10, 10, 11, 10}));
}

TEST_F(CoupledBars, ABarAtItsEndTakesItsPartnerToItsEnd)
{
    bar(Frames).setMaximum(80);
    bar(Cels).setValue(100);
    EXPECT_EQ(bar(Frames).value(), 80) << "the frame table's end, not 100 - 1";
    EXPECT_EQ(bar(Playhead).value(), 100);
    bar(Cels).setValue(0);
    bar(Frames).setValue(80);
    EXPECT_EQ(bar(Cels).value(), 100) << "and back from the second bar";
}

TEST(ScrollbarLocker, TheVerticalBarsOfTheTwoTreesMoveTogether)
{
    QScrollBar cels(Qt::Vertical), layers(Qt::Vertical);
    cels.setRange(0, 300);
    layers.setRange(0, 300);
    ScrollbarLocker lock(&cels, &layers, 0);
    layers.setValue(120);
    EXPECT_EQ(cels.value(), 120);
    cels.setValue(7);
    EXPECT_EQ(layers.value(), 7);
}

} // namespace
