#include "document/AppDrawerContext.h"

#include "document/Favels.h"

AppDrawerContext::AppDrawerContext(FavelApp& app) : mApp(app) { installDrawerContext(this); }

AppDrawerContext::~AppDrawerContext() { installDrawerContext(nullptr); }

Document& AppDrawerContext::document() { return mApp.document(); }

const ViewState& AppDrawerContext::view() const { return mApp.view(); }

Texturer& AppDrawerContext::texturer() { return mApp.getTexturer(); }

bool AppDrawerContext::hasGLContext() const { return mApp.hasGLContext(); }

GLResources& AppDrawerContext::glResources() { return mApp.getGLResources(); }

TykShader* AppDrawerContext::drawShader(const std::string& name) const { return mApp.getDrawShader(name); }

bool AppDrawerContext::shadersLoaded() const { return mApp.shadersLoaded(); }

QMath::Vec4 AppDrawerContext::visibleCanvasArea() { return mApp.getClippedViewportArea(mApp.getCurrentRenderData()); }

QMath::Vec4 AppDrawerContext::croppedExportArea() { return mApp.getCroppedExportArea(); }

QMath::Vec4 AppDrawerContext::canvasMaskColor() const { return mApp.mCanvasMaskColor; }

float AppDrawerContext::selectionAnimationTime() const { return mApp.tickState().selectionAnimationTime; }

const QMath::Matrix& AppDrawerContext::currentLayerTransform() const { return mApp.mCurrentLayerTransform; }

bool AppDrawerContext::imageCelSelected() { return mApp.imageCelSelected(); }

MoveBuffer& AppDrawerContext::floatingCells() { return *mApp.getMoveBuffer(); }

const StrokeMask& AppDrawerContext::strokeMask() { return mApp.getStrokeMask(); }

int AppDrawerContext::brushSizeAt(float t) { return mApp.getModifiedBrushSize(t); }

FavelList* AppDrawerContext::footprintAt(QMath::Vec3 p, int radius) { return mApp.getFavelgon(p, radius); }

// The shard shape a conversion chose is part of the render mode's undo state.
void AppDrawerContext::renderModeChanged() { mApp.createRenderModeUndoState(false, false); }
