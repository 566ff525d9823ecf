// The layer properties dialog in the built program, on a display of its own: Ctrl+L
// shows a 520 x 520 "Layer Properties" over the window; a new adjustment layer opens
// it; confirmed, the layer is in the autosaved document, cancelled, it is not, the
// file read back in this process.
#include "support/ProgramDocument.h"

#include "document/Favels.h"
#include "document/Layer.h"
#include "support/WaitUntil.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

class LayerPropertiesProgram : public testsupport::AutosavedProgramTest {
protected:
    // One plain layer; the key J adds an adjustment layer, K a plain one.
    void startProgram(bool confirm)
    {
        FavelApp& app = testsupport::setUpProgramDocument(8, {});
        saveDocument(app, "layers.fvd");
        testsupport::ProgramOnDisplay::useKeys("<NewLayerAdjustment>J</NewLayerAdjustment><NewLayerFavel>K</NewLayerFavel>");
        if (confirm)
            mDisplay.setEnvironment("FAVELS_UNATTENDED_OK", "Layer Properties");
        startOnDocument();
        ASSERT_TRUE(mDisplay.pressUntil("b", "Used Akt shortcut for pressing B (Brush)")) << output();
    }

    static bool hasAdjustmentLayer(FavelApp& app)
    {
        for (int n = 0; n < app.getLayerCount(); ++n)
            if (app.getLayer(n)->mType == Layer::LayerAdjustment)
                return true;
        return false;
    }
};

// The program holds the dialog on the screen a while before the unattended answer.
TEST_F(LayerPropertiesProgram, ControlLShowsTheDialogOverTheWindow)
{
    mDisplay.setEnvironment("FAVELS_UNATTENDED_HOLD", "Layer Properties");
    startProgram(false);
    if (HasFatalFailure())
        return;
    const QImage before = mDisplay.screenshot();
    ASSERT_TRUE(pressOnce({"Control_L", "l"}, "Unattended dialog shown:  Layer Properties")) << output();
    ASSERT_TRUE(testsupport::waitUntil([&] { return x().focusWindowOf(mDisplay.processId(), 520, 520); }, 5000))
        << output();
    EXPECT_EQ(x().windowTitle(), "Layer Properties");
    const QRect dialog = QRect(x().windowX(), x().windowY(), 520, 520).intersected(before.rect());
    const auto changed = [&](const QImage& now) {
        int n = 0;
        for (int y = dialog.top(); y <= dialog.bottom(); ++y)
            for (int x = dialog.left(); x <= dialog.right(); ++x)
                n += before.pixel(x, y) != now.pixel(x, y) ? 1 : 0;
        return n;
    };
    const QImage shown = mDisplay.screenshotShowing([&](const QImage& s) { return changed(s) > 520 * 520 / 2; });
    EXPECT_GT(changed(shown), 520 * 520 / 2) << "the dialog painted over the window";
    EXPECT_TRUE(mDisplay.waitForOutput("Unattended dialog cancelled:  Layer Properties", 30000)) << output();
}

TEST_F(LayerPropertiesProgram, AConfirmedAdjustmentLayerIsSaved)
{
    startProgram(true);
    if (HasFatalFailure())
        return;
    pressKeys({"j"});
    ASSERT_TRUE(mDisplay.waitForOutput("Unattended dialog accepted:  Layer Properties")) << output();
    EXPECT_TRUE(autosavedWhere([](FavelApp& app) { return app.getLayerCount() == 2 && hasAdjustmentLayer(app); }))
        << output();
}

TEST_F(LayerPropertiesProgram, ACancelledAdjustmentLayerIsTakenBack)
{
    startProgram(false);
    if (HasFatalFailure())
        return;
    pressKeys({"j"});
    ASSERT_TRUE(mDisplay.waitForOutput("Unattended dialog cancelled:  Layer Properties")) << output();
    // A plain layer afterwards gives the autosave something to write.
    pressKeys({"k"});
    EXPECT_TRUE(autosavedWhere([](FavelApp& app) { return app.getLayerCount() == 2 && !hasAdjustmentLayer(app); }))
        << output();
}

} // namespace
