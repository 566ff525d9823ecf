/*
 * Lets display modes reach the application through the DrawerContext interface. Each override asks
 * FavelApp::instance() at the moment of the call and keeps no copy, so the context itself has no
 * state. Most only forward; the last few turn a mode's change into the redraws, flags and undo
 * states that it calls for.
 */
#include "document/AppDrawerContext.h"

#include "document/Favels.h"
#include "files/UndoLinker.h"

namespace {

// Looked up on each call rather than kept in a global reference, which would create the
// application during static initialisation.
FavelApp& app() { return FavelApp::instance(); }

// Installed at start-up and never taken away: it outlives the application, which
// is made on first use after it.
struct Installer {
    Installer() { installDrawerContext(&appDrawerContext()); }
} gInstaller;

} // namespace

AppDrawerContext& appDrawerContext()
{
    // Built on the first call, so the installer above gets a finished object even though it runs
    // during static initialisation.
    static AppDrawerContext context;
    return context;
}

Document& AppDrawerContext::document() { return app().document(); }

const ViewState& AppDrawerContext::view() const { return app().view(); }

Texturer& AppDrawerContext::texturer() { return app().getTexturer(); }

bool AppDrawerContext::hasGLContext() const { return app().hasGLContext(); }

GLResources& AppDrawerContext::glResources() { return app().getGLResources(); }

TykShader* AppDrawerContext::drawShader(const std::string& name) const { return app().getDrawShader(name); }

bool AppDrawerContext::shadersLoaded() const { return app().shadersLoaded(); }

QMath::Vec4 AppDrawerContext::visibleCanvasArea() { return app().getClippedViewportArea(app().getCurrentRenderData()); }

QMath::Vec4 AppDrawerContext::croppedExportArea() { return app().getCroppedExportArea(); }

QMath::Vec4 AppDrawerContext::canvasMaskColor() const { return app().mCanvasMaskColor; }

float AppDrawerContext::selectionAnimationTime() const { return app().tickState().selectionAnimationTime; }

const QMath::Matrix& AppDrawerContext::currentLayerTransform() const { return app().mCurrentLayerTransform; }

bool AppDrawerContext::imageCelSelected() { return app().imageCelSelected(); }

MoveBuffer& AppDrawerContext::floatingCells() { return *app().getMoveBuffer(); }

const StrokeMask& AppDrawerContext::strokeMask() { return app().getStrokeMask(); }

int AppDrawerContext::brushSizeAt(float t) { return app().getModifiedBrushSize(t); }

FavelList* AppDrawerContext::footprintAt(QMath::Vec3 p, int radius) { return app().getFavelgon(p, radius); }

// The shard shape a conversion chose is part of the render mode's undo state.
void AppDrawerContext::renderModeChanged() { app().createRenderModeUndoState(false, false); }

void AppDrawerContext::cellShapesChanged()
{
    app().selectionChanged();
    // Only sets a flag; the outlines are not recalculated within this call.
    app().mOutlinesNeedRecalc = true;
}

void AppDrawerContext::modeSettingsMoved(const std::string& reason)
{
    app().postRedraw(reason, true);
    app().setLightupGrid();
}

void AppDrawerContext::recordModeSettings(const std::string& undoName)
{
    // Stays in scope to the end of the function, so both undo states below are created while the
    // group is open.
    UndoLinker group(app(), undoName, false);
    app().createRenderModeUndoState(false, false);
    app().adjustCanvasSize();
    // Comes after adjustCanvasSize() so that the document state is taken with the adjusted canvas;
    // the other way round it would hold the earlier size.
    app().createDocDataUndoState(false, false);
}
