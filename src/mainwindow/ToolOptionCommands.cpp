/*
 * Ties the option forms' buttons to the application by registering one callable per button with
 * the menu dispatcher. Registration itself changes no tool or setting; a callable acts on the
 * application when its entry runs. The forms are reached through the strip's accessors, which
 * dereference pointers that ToolOptionsStrip::setup() fills, so setup() must come first. The
 * callables hold the application's address, so the application must outlive them.
 */
#include "mainwindow/ToolOptionCommands.h"

#include "commands/Akt.h"
#include "document/Favels.h"
#include "mainwindow/MenuDispatcher.h"
#include "mainwindow/ToolOptionsStrip.h"
#include "tools/LayerTransformTool.h"
#include "tools/FreeTransformTool.h"
#include "ui_CropToolWidget.h"
#include "ui_FreeTransformToolWidget.h"
#include "ui_GradientToolWidget.h"
#include "ui_GridToolWidget.h"
#include "ui_LayerTransformToolWidget.h"
#include "ui_ZoomToolWidget.h"

namespace {

// The layer transform options work on the cell variant of its slot.
template <typename F> MenuDispatcher::Command onLayerTransform(FavelApp& app, F f)
{
    // The tool is looked up on each run rather than once at registration. When the slot holds no
    // LayerTransformTool the cast gives null and the click does nothing. f is copied into the
    // command, while app is held by reference.
    return going([&app, f] {
        if (auto* tool = dynamic_cast<LayerTransformTool*>(app.getTool(FavelApp::LAYER_TRANSFORM, false)))
            f(*tool);
    });
}

// The free transform options finish the current variant of its slot.
MenuDispatcher::Command finishFreeTransform(FavelApp& app, bool commit)
{
    // imageCelSelected() is asked when the command runs, so the variant follows the cell selected
    // at that moment, not the one selected at registration.
    return going([&app, commit] {
        if (auto* tool = dynamic_cast<FreeTransformTool*>(app.getTool(FavelApp::FREE_TRANSFORM, app.imageCelSelected())))
            tool->finish(commit);
    });
}

// The lambdas without a helper copy the pointer a, so they stay valid after this function returns.
void addCommands(MenuDispatcher& dispatcher, const ToolOptionsStrip& strip, FavelApp& app)
{
    FavelApp* a = &app;
    const Ui_CropToolWidget& crop = strip.cropForm();
    dispatcher.addCommand(crop.mUpdateFocusButton, going([a] { a->updateFocusAreaFromSelection(); }));
    dispatcher.addCommand(crop.mCenterOnSelectionButton, going([a] { a->centerFocusAreaOnSelection(); }));
    dispatcher.addCommand(crop.mClearFocusButton, going([a] { a->clearFocusArea(); }));

    const Ui_ZoomToolWidget& zoom = strip.zoomForm();
    dispatcher.addCommand(zoom.mInButton, going([a] { a->setTool(FavelApp::ZOOM_IN); }));
    dispatcher.addCommand(zoom.mOutButton, going([a] { a->setTool(FavelApp::ZOOM_OUT); }));
    dispatcher.addCommand(zoom.mZoomCanvasButton, going([a] { a->zoomTo(FavelApp::ZOOM_CANVAS); }));
    dispatcher.addCommand(zoom.mZoomFrameButton, going([a] { a->zoomTo(FavelApp::ZOOM_EXPORT_AREA); }));
    dispatcher.addCommand(zoom.mZoomPixelButton, going([] { Akt::doAction(Akt::ZoomPixel, 1.0f); }));

    const Ui_LayerTransformToolWidget& layer = strip.layerTransformForm();
    dispatcher.addCommand(layer.mAlignToGridButton,
                          onLayerTransform(app, [](LayerTransformTool& tool) { tool.alignTransformToGrid(); }));
    dispatcher.addCommand(layer.mRecenterButton,
                          onLayerTransform(app, [](LayerTransformTool& tool) { tool.recenterPivot(); }));
    dispatcher.addCommand(layer.mResetLever,
                          onLayerTransform(app, [](LayerTransformTool& tool) { tool.resetTransform(); }));

    const Ui_FreeTransformToolWidget& free = strip.freeTransformForm();
    dispatcher.addCommand(free.mApplyButton, finishFreeTransform(app, true));
    // A different button from the layer transform form's mResetLever, despite the shared name:
    // this one finishes the transform with commit false, that one calls resetTransform().
    dispatcher.addCommand(free.mResetLever, finishFreeTransform(app, false));
}

// These entries only store the choice in the application, with no redraw or tool change here.
// mGradientType is 0 for the linear button and 1 for the shape burst button.
void addGradientEntries(MenuDispatcher& dispatcher, const Ui_GradientToolWidget& form, FavelApp& app)
{
    FavelApp* a = &app;
    dispatcher.addSecondEntry(form.mFGBGButton, going([a] { a->mGradientToBackground = true; }));
    dispatcher.addSecondEntry(form.mFGTransparentButton, going([a] { a->mGradientToBackground = false; }));
    dispatcher.addSecondEntry(form.mLinearButton, going([a] { a->mGradientType = 0; }));
    dispatcher.addSecondEntry(form.mShapeBurstButton, going([a] { a->mGradientType = 1; }));
}

} // namespace

void addToolOptionCommands(MenuDispatcher& dispatcher, const ToolOptionsStrip& strip, FavelApp& app)
{
    addCommands(dispatcher, strip, app);
    addGradientEntries(dispatcher, strip.gradientForm(), app);
    const Ui_GridToolWidget& grid = strip.gridForm();
    dispatcher.setOutlineModeButtons({grid.mNormalButton, grid.mEraseButton, grid.mFillButton, grid.mFillEraseButton});
}
