/*
 * Answers the render pipeline's questions by passing them on to the application object. It keeps
 * no state but the reference to that object, which must outlive it, so each answer reflects the
 * application at the time of the call.
 */
#include "render/AppRenderHost.h"

#include "document/Favels.h"
#include "tools/MoveBuffer.h"
#include "textures/Texturer.h"

int AppRenderHost::glContext() const { return mApp.currentGLContext(); }

FavelDrawer& AppRenderHost::currentDrawer() { return *mApp.getCurrentDrawer(); }

// Takes the first drawer in the application's list, which must therefore not be empty.
FavelDrawer& AppRenderHost::plainDrawer() { return *mApp.getDrawers().front(); }

QMath::Vec3 AppRenderHost::canvasSize() { return mApp.getCanvasSize(); }

const ViewState& AppRenderHost::view() const { return mApp.view(); }

RenderData AppRenderHost::viewRender() { return mApp.getCurrentRenderData(); }

QMath::Vec3 AppRenderHost::rawMousePos() const { return mApp.getRawMousePos(); }

int AppRenderHost::textureSlots() { return mApp.getTexturer().slotCount(); }

const Palette& AppRenderHost::palette() { return mApp.getPalette(); }

// The region redraw still needs the cells the upload takes off the rectangle.
void AppRenderHost::markGridUploaded()
{
    // The rectangle has to be copied into the region before the document is told of the upload, or
    // the redraw would miss those cells.
    mApp.frameDriver().region.addCells(mApp.document().gridUploadRect());
    mApp.document().markGridUploaded();
}

bool AppRenderHost::cellsFloating() { return mApp.getMoveBuffer()->hasContent(); }

bool AppRenderHost::turboActive() const { return mApp.tickState().turboTime > 0.0f; }

bool AppRenderHost::layerAuditionMode() const { return mApp.layerAuditionMode(); }

bool AppRenderHost::savingFrames() const { return mApp.savingFrames(); }

std::string AppRenderHost::layerTreeText(int frame) { return mApp.getLayerAsText(mApp.getLayer(-1), frame); }

void AppRenderHost::showWarning(const std::string& text) { mApp.showWarning(text); }
