// The tool option forms' buttons on the real strip, dispatched by the real menus:
// each runs its command once (the transform buttons change the layer or end the
// free transform), and the outline mode buttons set the application's
// mode while the outline tool is current.
#include "document/Favels.h"
#include "brush/BrushEditorWidget.h"
#include "document/Layer.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MainMenus.h"
#include "mainwindow/MenuHost.h"
#include "mainwindow/ToolOptionCommands.h"
#include "mainwindow/ToolOptionsStrip.h"
#include "panels/PanelHost.h"
#include "support/LogTail.h"
#include "support/SmallDocument.h"
#include "tools/LayerTransformTool.h"
#include "ui_CropToolWidget.h"
#include "ui_FreeTransformToolWidget.h"
#include "ui_GradientToolWidget.h"
#include "ui_GridToolWidget.h"
#include "ui_LayerTransformToolWidget.h"
#include "ui_MainWindow.h"
#include "ui_ZoomToolWidget.h"

#include <QAbstractButton>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The window's slots that the strip connects, handing the sender to the menus.
class Forwarder : public QObject {
    Q_OBJECT
public:
    // Has to be filled before a strip button is clicked, because calling an empty std::function
    // throws std::bad_function_call.
    std::function<void(QObject*)> dispatch;
public slots:
    // QObject::sender() is valid only inside a slot that a signal is running, so the clicked
    // button is read here and passed on as an argument.
    void menuItem() { dispatch(sender()); }
    // Takes the opacity controls' signal and drops it, since the tests of this suite do not look
    // at opacity.
    void alphaValueChanged(const int&) {}
};

// Puts the real strip and the real menus around one application object. A click goes from a strip
// button to the forwarder, from there to the menus, and on to the command that
// addToolOptionCommands registered with their dispatcher. Members are destroyed in reverse order,
// so the strip and the menus go before the window, the brush page, the forwarder and the flag they
// were built with. Keep the two pointers last.
class ToolOptionCommandsTest : public SmallDocument {
protected:
    QMainWindow window;
    PanelHost panels{window};
    Ui_MainWindow ui;
    BrushEditorWidget brushPage{nullptr, FavelApp::instance(), {}};
    MenuHost host;
    Forwarder forwarder;
    // No test of this suite raises it, so the menus take each click as the user's and not as part
    // of a refresh.
    bool refreshing = false;
    std::unique_ptr<MainMenus> menus;
    std::unique_ptr<ToolOptionsStrip> strip;

    // The steps build on each other: the main form is laid out before the menus and the strip are
    // made on it, and the commands come last because they need both the menus' dispatcher and a
    // strip that is set up.
    void SetUp() override
    {
        setUpWithTools();
        app().setWindowSize(256, 256);
        app().setTool(FavelApp::PAINT);
        setupMainForm(window, panels, ui);
        ui.mGLWidget->hide();
        menus = std::make_unique<MainMenus>(window, ui, host, [](QAction&) {});
        // Captures the fixture and not the flag's value, so the flag is read at each click.
        forwarder.dispatch = [this](QObject* sender) { menus->menuItem(sender, refreshing); };
        // The refresh and opacity callbacks do nothing, and the last member, the maker of a key
        // filter, is null because no test here types into a number box.
        strip = std::make_unique<ToolOptionsStrip>(ui, app(), brushPage,
                                                   ToolOptionsStrip::Window{forwarder, refreshing, [](bool) {},
                                                                            [](float) {}, nullptr});
        strip->setup();
        addToolOptionCommands(menus->dispatcher(), *strip, app());
    }
    // The tool and the outline mode are kept by the application and not by this fixture, so they
    // are put back by hand before the base class tears down.
    void TearDown() override
    {
        app().setTool(FavelApp::PAINT);
        app().setGridToolMode(FavelApp::GRID_MODE_NORMAL);
        SmallDocument::TearDown();
    }
};

TEST_F(ToolOptionCommandsTest, EachTransformButtonAndPixelZoomRunsItsCommandOnce)
{
    // Pixel Zoom runs only for a document with pixels larger than one.
    app().getDocData().pixelScale = 2;
    // The cast gives null if the slot holds another kind of tool, so the assertion below has to
    // come before the lambdas that use the pointer.
    auto* layerTool = dynamic_cast<LayerTransformTool*>(app().getTool(FavelApp::LAYER_TRANSFORM, false));
    ASSERT_NE(layerTool, nullptr);
    Layer& layer = *app().getLayer(0);
    // The layer moved, turned and scaled off the grid, its pivot off the content's centre.
    const auto offGrid = [&] {
        layerTool->transformLayer(QMath::Vec3(0.3f, 0.2f, 0), 7.0f, QMath::Vec3(1.3f, 1.3f, 1), true);
        // The static properties are copied, changed and handed back whole, so that only the pivot
        // differs from what the layer had.
        Layer::StaticProps props = layer.mStatic;
        props.pivot = QMath::Vec3(0.45f, -0.3f, 0);
        app().setStaticLayerProperties(0, props, true);
    };
    const auto transformTool = [] { app().setTool(FavelApp::FREE_TRANSFORM); };
    // Reads the layer anew on each call, so a check sees it as the click left it and not as it was
    // when the table was built.
    const auto props = [&] { return layer.dynamicData(0, true); };
    // Each row pairs a button with a state its command visibly changes and a test of the result.
    // Zoom Pixel is judged by the log; the other rows look at the layer or the selected tool.
    const struct {
        QAbstractButton* button;
        std::function<void()> arrange;
        std::function<bool(const LogTail&)> done;
    } table[] = {
        {strip->zoomForm().mZoomPixelButton, [] {}, [](const LogTail& log) { return log.count("do action ZoomPixel") == 1; }},
        {strip->layerTransformForm().mResetLever, offGrid,
         [&](const LogTail&) { return props().x == 0 && props().angle == 0 && props().scaleX == 1 && props().scaleY == 1; }},
        {strip->layerTransformForm().mAlignToGridButton, offGrid,
         [&](const LogTail&) { return props().angle == 0 && props().scaleX == 1 && layer.mStatic.pivot != QMath::Vec3(0.45f, -0.3f, 0); }},
        {strip->layerTransformForm().mRecenterButton, offGrid,
         [&](const LogTail&) { return layer.mStatic.pivot == layerTool->getLocalPivot(true); }},
        {strip->freeTransformForm().mApplyButton, transformTool,
         [](const LogTail&) { return app().getSelectedTool() != FavelApp::FREE_TRANSFORM; }},
        {strip->freeTransformForm().mResetLever, transformTool,
         [](const LogTail&) { return app().getSelectedTool() != FavelApp::FREE_TRANSFORM; }},
    };
    for (const auto& row : table) {
        row.arrange();
        // Made after the arranging and before the click, so that what the arranging logs is not
        // counted.
        const LogTail log;
        row.button->click();
        EXPECT_TRUE(row.done(log)) << row.button->objectName().toStdString();
        // Exactly one entry: none means the button is not connected, and two mean that it is
        // connected twice.
        EXPECT_EQ(log.count("Menu item:  "), 1) << row.button->objectName().toStdString();
    }
}

TEST_F(ToolOptionCommandsTest, TheZoomButtonsChooseTheZoomToolsAndZoomToTheCanvasOrTheFrame)
{
    strip->zoomForm().mOutButton->click();
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::ZOOM_OUT);
    strip->zoomForm().mInButton->click();
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::ZOOM_IN);

    // A frame over a quarter of the canvas needs twice the canvas's zoom.
    const QMath::Vec4 canvas = app().getCanvasArea();
    // Both spans of the canvas are halved, which leaves a quarter of its area and doubles the zoom
    // that fits it.
    app().getDocData().focusFrame = {canvas.x, canvas.x + canvas.z / 2, canvas.y, canvas.y - canvas.w / 2};
    strip->zoomForm().mZoomCanvasButton->click();
    const float canvasZoom = app().getTargetZoom();
    strip->zoomForm().mZoomFrameButton->click();
    // The allowance is a fifth of the canvas zoom, so anything from 1.8 to 2.2 times passes. With
    // a canvas zoom of 1.5 that is 2.7 to 3.3.
    EXPECT_NEAR(app().getTargetZoom(), 2 * canvasZoom, 0.2f * canvasZoom);
    // Coming back from the frame has to give the first value again, which shows that the zoom is
    // worked out from the canvas and not from the zoom before it.
    strip->zoomForm().mZoomCanvasButton->click();
    EXPECT_FLOAT_EQ(app().getTargetZoom(), canvasZoom);
}

TEST_F(ToolOptionCommandsTest, ClearFocusDropsTheFrame)
{
    const QMath::Vec4 canvas = app().getCanvasArea();
    // The frame starts with an extent in both directions, so the equalities below cannot hold
    // before the click.
    app().getDocData().focusFrame = {canvas.x, canvas.x + canvas.z / 2, canvas.y, canvas.y - canvas.w / 2};
    strip->cropForm().mClearFocusButton->click();
    const DocData::FocusFrame& frame = app().getDocData().focusFrame;
    EXPECT_EQ(frame.x0, frame.x1);
    EXPECT_EQ(frame.y0, frame.y1);
}

TEST_F(ToolOptionCommandsTest, TheGradientButtonsSetItsShapeAndEnd)
{
    Ui_GradientToolWidget& form = strip->gradientForm();
    // Shape burst comes before linear, so that the linear click has a type of 1 to turn back to 0.
    form.mShapeBurstButton->click();
    EXPECT_EQ(app().mGradientType, 1);
    form.mLinearButton->click();
    EXPECT_EQ(app().mGradientType, 0);
    form.mFGBGButton->click();
    EXPECT_TRUE(app().mGradientToBackground);
    form.mFGTransparentButton->click();
    EXPECT_FALSE(app().mGradientToBackground);
    EXPECT_EQ(app().mGradientType, 0);
}

TEST_F(ToolOptionCommandsTest, TheOutlineModeButtonsSetTheModeWhileTheOutlineToolIsCurrent)
{
    Ui_GridToolWidget& form = strip->gridForm();
    // Normal stands last on purpose: it has to undo another mode, and it leaves the mode the last
    // check of this test starts from.
    const std::pair<QAbstractButton*, int> table[] = {
        {form.mFillButton, FavelApp::GRID_MODE_FILL},
        {form.mEraseButton, FavelApp::GRID_MODE_ERASE},
        {form.mFillEraseButton, FavelApp::GRID_MODE_FILL_ERASE},
        {form.mNormalButton, FavelApp::GRID_MODE_NORMAL},
    };
    app().setTool(FavelApp::GRID_PAINT);
    for (const auto& [button, mode] : table) {
        button->click();
        EXPECT_EQ(app().mGridToolMode, mode) << button->objectName().toStdString();
    }

    // With another tool current the buttons are not read.
    app().setTool(FavelApp::PAINT);
    // The loop ended on Normal, so a click that was wrongly obeyed would show here as Erase.
    form.mEraseButton->click();
    EXPECT_EQ(app().mGridToolMode, FavelApp::GRID_MODE_NORMAL);
}

} // namespace

#include "ToolOptionCommands_gl.moc"
