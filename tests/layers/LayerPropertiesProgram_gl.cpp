// The layer properties dialog in the built program, on a display of its own: a new
// adjustment layer opens "Layer Properties"; confirmed, the layer is in the autosaved
// document, cancelled, it is not, the file read back in this process.
#include "support/ProgramDocument.h"

#include "document/Favels.h"
#include "document/Layer.h"
#include "support/TestFiles.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class LayerPropertiesProgram : public testsupport::AutosavedProgramTest {
protected:
    // One plain layer; the key J adds an adjustment layer, K a plain one.
    void startProgram(bool confirm)
    {
        FavelApp& app = testsupport::setUpProgramDocument(8, {});
        saveDocument(app, "layers.fvd");
        QDir().mkpath(QString::fromStdString(testsupport::ProgramOnDisplay::dataFolder()));
        testfiles::writeFile(testsupport::ProgramOnDisplay::dataFolder() + "keys.xml",
                             "<CustomKeys><NewLayerAdjustment>J</NewLayerAdjustment>"
                             "<NewLayerFavel>K</NewLayerFavel></CustomKeys>");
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
