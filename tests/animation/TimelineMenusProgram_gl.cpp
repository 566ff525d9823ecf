// The layer tree's context menu in the built program, on a display of its own: a
// right click on the current row opens it, and its Duplicate Layer entry, chosen with
// the keys, puts a copy of the layer right above it, and Ctrl+C then copies the
// tree's current row as a locator; the autosaved document, read back in this process,
// holds exactly the copied layer.
#include "layers/CurrentRowFrame.h"
#include "support/ProgramDocument.h"

#include "document/Favels.h"
#include "document/Layer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using testsupport::frameOf;
using testsupport::rootLayerOrder;

class TimelineMenusProgram : public testsupport::AutosavedProgramTest {};

TEST_F(TimelineMenusProgram, DuplicateLayerFromTheLayerTreesMenuCopiesTheRowAboveItselfAndCtrlCCopiesTheRow)
{
    FavelApp& app = testsupport::setUpProgramDocument(8, {{2, 2, {255, 0, 0}}});
    app.getLayer(0)->mStatic.name = "Bottom";
    app.justAddLayer(Layer::LayerPlain, true)->mStatic.name = "Top";
    app.rebuildFramesAndLayers();
    app.setCel(0, 0);
    saveDocument(app, "menu.fvd");
    testsupport::ProgramOnDisplay::useLayout(testsupport::ProgramOnDisplay::closedPanels({}, {}, true));
    ASSERT_TRUE(mDisplay.start({QString::fromStdString(mPath)})) << output();
    ASSERT_TRUE(mDisplay.waitForOutput("Loaded file.")) << output();
    const QImage screen = mDisplay.screenshotShowing([](const QImage& s) { return frameOf(s).has_value(); });
    const std::optional<QRect> frame = frameOf(screen);
    ASSERT_TRUE(frame) << "no framed row on the screen";

    const int from = mDisplay.output().size();
    x().moveTo(frame->left() + 40, frame->center().y());
    x().button(3, true);
    x().button(3, false);
    // The line comes out once the menu's own event loop runs, the menu open: the keys
    // after it go to the menu, in order.
    ASSERT_TRUE(mDisplay.waitForOutput("show layer master menu", testsupport::ProgramOnDisplay::kTimeoutMs, from))
        << output();
    // Insert Layer, then Duplicate Layer.
    pressKeys({"Down", "Down", "Return"});
    ASSERT_TRUE(mDisplay.waitForOutput("Timeline action Menu:  Duplicate Layer from Layer Tree Context Menu",
                                       testsupport::ProgramOnDisplay::kTimeoutMs, from))
        << output();
    // The tree keeps the focus: Ctrl+C copies its current row as a locator.
    const int copied = mDisplay.output().size();
    x().key("Control_L", true);
    x().key("c", true);
    x().key("c", false);
    x().key("Control_L", false);
    EXPECT_TRUE(mDisplay.waitForOutput("Copy 32 bytes of locator data to the clipboard",
                                       testsupport::ProgramOnDisplay::kTimeoutMs, copied))
        << output();
    ASSERT_TRUE(autosavedWhere([](FavelApp& saved) {
        return saved.getLayerCount() == 3 && saved.getLayer(-1)->mChildren.size() == 3 &&
               saved.getLayer(saved.getLayer(-1)->mChildren[1])->mStatic.name.rfind("Bottom", 0) == 0 &&
               rootLayerOrder(saved).substr(rootLayerOrder(saved).size() - 3) == "Top";
    })) << output();
}

} // namespace
