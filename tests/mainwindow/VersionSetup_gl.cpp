// The version-dependent parts of the main form, on a plain main window.
#include "mainwindow/MainForm.h"
#include "mainwindow/VersionSetup.h"
#include "panels/PanelHost.h"
#include "ui_MainWindow.h"

#include <QDir>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// These tests build the main form on a bare QMainWindow, run VersionSetup on it and look at what
// the form's actions and the top strip are left with. The constructor fills ui through
// setupMainForm before it changes folder, and each test then calls VersionSetup itself. Because
// icon paths are relative, the working folder is shared state: it is saved when the fixture is
// built and put back by the destructor. The window is declared before the panels because PanelHost
// is built on it.
struct VersionSetupTest : ::testing::Test {
    QMainWindow window;
    PanelHost panels{window};
    Ui_MainWindow ui;
    QString savedDirectory = QDir::currentPath();
    VersionSetupTest()
    {
        setupMainForm(window, panels, ui);
        // The icons are named relative to the program's folder, where Resources/ is.
        QDir::setCurrent(FAVELS_SOURCE_DIR);
    }
    ~VersionSetupTest() override { QDir::setCurrent(savedDirectory); }
};

TEST_F(VersionSetupTest, TheHistogramFollowsTheExperimentalPreference)
{
    // Going true, false, true shows that a later call undoes an earlier one in both directions;
    // the other three entries must read the same in each round.
    for (bool experimental : {true, false, true}) {
        VersionSetup::applyToForm(ui, experimental);
        EXPECT_EQ(ui.actionShow_Histogram->isVisible(), experimental);
        EXPECT_TRUE(ui.actionExport_Animation->isVisible());
        EXPECT_FALSE(ui.actionProperties->isVisible());
        EXPECT_FALSE(ui.actionSwitch_to_Layers_Mode->isVisible());
    }
}

TEST_F(VersionSetupTest, TheFormLeavesItsEntriesEnabled)
{
    VersionSetup::applyToForm(ui, false);
    for (QAction* working : {ui.actionNoo, ui.actionOpen, ui.actionSave, ui.actionSave_Ass, ui.actionNew_Layer,
                             ui.actionClone_Current_Layer, ui.actionNew_Frame, ui.actionInvert, ui.actionExport,
                             ui.actionExport_Animation, ui.actionExport_Again, ui.actionQuick_Export,
                             ui.actionImport_Image, ui.actionImport_Pixel_Animation, ui.actionImport_Spritesheet,
                             ui.actionAdjustColors, ui.actionAdjust_Again, ui.actionNew_Layer_Group,
                             ui.actionDelete_Current_Layer})
        EXPECT_TRUE(working->isEnabled()) << working->objectName().toStdString();
}

TEST_F(VersionSetupTest, EntriesGetTheirIconsAndLayerInfoIsBold)
{
    VersionSetup::applyToForm(ui, false);
    for (QAction* action : {ui.actionShow_Histogram, ui.actionLayerInfo, ui.actionHotkey_List, ui.actionMaker_Website,
                            ui.actionFavels_Support}) {
        SCOPED_TRACE(action->objectName().toStdString());
        // A QIcon made from a file name is not null even if the file is missing, so the test asks
        // for a pixmap, which is null unless a picture was really loaded.
        EXPECT_FALSE(action->icon().pixmap(16, 16).isNull());
    }
    EXPECT_EQ(ui.actionLayerInfo->font().weight(), QFont::Bold);
}

TEST_F(VersionSetupTest, AMissingIconLeavesTheEntryWithout)
{
    // From the temporary folder the relative icon paths lead nowhere. The bold font must be set
    // all the same.
    QDir::setCurrent(QDir::tempPath());
    VersionSetup::applyToForm(ui, false);
    EXPECT_TRUE(ui.actionLayerInfo->icon().pixmap(16, 16).isNull());
    EXPECT_EQ(ui.actionLayerInfo->font().weight(), QFont::Bold);
}

TEST_F(VersionSetupTest, RefillingTheTopStripKeepsEachBarOnceAndInOrder)
{
    QPointer<QWidget> first = new QWidget(&window), second = new QWidget(&window);
    QLayout& strip = *ui.mModeBrushSpot->layout();
    for (int run = 0; run < 2; ++run) {
        // The second round passes bars the strip already holds; the count must stay 2, with first
        // still at index 0.
        VersionSetup::fillModeStrip(strip, {first, second});
        ASSERT_EQ(strip.count(), 2);
        EXPECT_EQ(strip.itemAt(0)->widget(), first);
        EXPECT_EQ(strip.itemAt(1)->widget(), second);
    }
    VersionSetup::fillModeStrip(strip, {second});
    EXPECT_EQ(strip.count(), 1);
    // A bar that leaves the strip is kept by its panel.
    EXPECT_FALSE(first.isNull());
}

} // namespace
