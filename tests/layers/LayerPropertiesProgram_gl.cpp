// The layer properties dialog in the built program, on a display of its own: Ctrl+L
// opens "Layer Properties"; a new adjustment layer whose dialog is confirmed is in the
// autosaved document, and one whose dialog is cancelled is not, the file read back in
// this process.
#include "support/ProgramDocument.h"

#include "document/Cel.h"
#include "document/Favel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "support/TestFiles.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class LayerPropertiesProgram : public testsupport::AutosavedProgramTest {
protected:
    // One plain layer; the key J adds an adjustment layer.
    void startProgram(bool confirm)
    {
        FavelApp& app = testsupport::setUpProgramDocument(8, {});
        saveDocument(app, "layers.fvd");
        QDir().mkpath(QString::fromStdString(testsupport::ProgramOnDisplay::dataFolder()));
        testfiles::writeFile(testsupport::ProgramOnDisplay::dataFolder() + "keys.xml",
                             "<CustomKeys><NewLayerAdjustment>J</NewLayerAdjustment></CustomKeys>");
        if (confirm)
            mDisplay.setEnvironment("FAVELS_UNATTENDED_OK", "Layer Properties");
        startOnDocument();
        ASSERT_TRUE(mDisplay.pressUntil("b", "Used Akt shortcut for pressing B (Brush)")) << output();
    }

    static bool painted(FavelApp& app)
    {
        Cel* cel = app.getCurrentCel();
        for (int i = 0; cel && i < FavelApp::FAVEL_WIDTH * FavelApp::FAVEL_HEIGHT; ++i)
            if (cel->favels()[i].color[3] != 0)
                return true;
        return false;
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
    ASSERT_TRUE(mDisplay.pressUntil({"Control_L", "l"}, "Unattended dialog accepted:  Layer Properties")) << output();
    const int from = int(mDisplay.output().size());
    pressKeys({"j"});
    ASSERT_TRUE(mDisplay.waitForOutput("Unattended dialog accepted:  Layer Properties", 60000, from)) << output();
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
    // A stroke afterwards gives the autosave something to write.
    paintStrokeAcrossCentre();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(autosavedWhere([](FavelApp& app) { return app.getLayerCount() == 1 && painted(app); })) << output();
}

} // namespace
