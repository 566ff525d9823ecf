// The program in its own process on the X display: a layer painted over another
// merges down with the Merge Layer key and comes back with Ctrl+Z.
#include "support/ProgramOnDisplay.h"

namespace {

using MergeProgram = testsupport::ProgramTest;

TEST_F(MergeProgram, ControlShiftMMergesTheNewLayerDownAndControlZBringsItBack)
{
    start();
    ASSERT_TRUE(mDisplay.pressUntil({"Control_L", "Shift_L", "n"}, "do action NewLayerFavel")) << output();
    paintStrokeAcrossCentre();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(mDisplay.pressUntil({"Control_L", "Shift_L", "m"}, "do action MergeLayer")) << output();
    ASSERT_TRUE(mDisplay.waitForOutput("Merge cels 1")) << output();
    ASSERT_TRUE(mDisplay.waitForOutput("Deleting layer 1")) << output();
    const int merged = int(mDisplay.output().size());
    ASSERT_TRUE(mDisplay.pressUntil({"Control_L", "z"}, "Menu item:  actionUndoo")) << output();
    EXPECT_TRUE(mDisplay.waitForOutput("undo on cel", testsupport::ProgramOnDisplay::kTimeoutMs, merged)) << output();
}

} // namespace
