#pragma once
// What a display mode reads of the program around it: the open document, the main
// view and the texture slots, and the few things only the program knows (the canvas
// context's GL objects and shaders, the stroke, the floating cells, the current
// layer's transform). A mode is bound to one (FavelDrawer::bind); a mode that is not
// asks the installed one, which the program installs at start-up.
#include "foundation/QMath.h"

#include <string>

class Document;
class FavelList;
class MoveBuffer;
class StrokeMask;
class Texturer;
class TykShader;
class ViewState;
struct GLResources;

class DrawerContext {
public:
    virtual Document& document() = 0;
    virtual const ViewState& view() const = 0;
    virtual Texturer& texturer() = 0;

    // The canvas context: whether one is current, its GL objects, its draw shader of
    // that name, and whether the final shader is loaded and working.
    virtual bool hasGLContext() const = 0;
    virtual GLResources& glResources() = 0;
    virtual TykShader* drawShader(const std::string& name) const = 0;
    virtual bool shadersLoaded() const = 0;
    // The canvas rectangle the main view's render shows, and the export's cropped area.
    virtual QMath::Vec4 visibleCanvasArea() = 0;
    virtual QMath::Vec4 croppedExportArea() = 0;
    // The mask colour drawn around the canvas and the selection ants' clock.
    virtual QMath::Vec4 canvasMaskColor() const = 0;
    virtual float selectionAnimationTime() const = 0;

    // The current layer's transform, and whether its cel is an image cel.
    virtual const QMath::Matrix& currentLayerTransform() const = 0;
    virtual bool imageCelSelected() = 0;
    // The picked-up cells, the open stroke's mask and its brush size at pressure t.
    virtual MoveBuffer& floatingCells() = 0;
    virtual const StrokeMask& strokeMask() = 0;
    virtual int brushSizeAt(float t) = 0;
    // The current mode's footprint of that radius around a pointer-space point, in
    // the program's reusable list.
    virtual FavelList* footprintAt(QMath::Vec3 p, int radius) = 0;
    // A conversion changed the current mode's settings: the program records them.
    virtual void renderModeChanged() = 0;
    // The cells took new shapes: the selection outline and the custom lines follow.
    virtual void cellShapesChanged() = 0;
    // A mode's settings moved on a tick: a redraw for that reason, the grid lit up.
    virtual void modeSettingsMoved(const std::string& reason) = 0;
    // A glide of the mode's settings ended: its state and the document settings as one undo step of that name.
    virtual void recordModeSettings(const std::string& undoName) = 0;

protected:
    ~DrawerContext() = default;
};

// The installed context; the program installs its own at start-up (null takes it away)
// and keeps it alive while installed. Asking while none is installed is a fault.
DrawerContext& drawerContext();
void installDrawerContext(DrawerContext* context);
