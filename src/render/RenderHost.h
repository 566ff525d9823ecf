#pragma once
// What the scene and its passes ask of the program beyond the document, the GL
// objects and the shaders: the context they draw in, the display mode that draws
// cells, the view, the pointer, the texture store's size, the palette, the turbo
// state, the dump switch and the warnings shown on the canvas. The application
// installs its side (AppRenderHost).
#include "document/RenderData.h"
#include "foundation/QMath.h"

#include <string>

class FavelDrawer;
class Palette;
class ViewState;

class RenderHost {
public:
    virtual ~RenderHost() = default;

    // The id of the GL context being drawn in (framebuffers are per context).
    virtual int glContext() const = 0;
    // The current display mode, and the one that draws a plain render when the
    // current one cannot.
    virtual FavelDrawer& currentDrawer() = 0;
    virtual FavelDrawer& plainDrawer() = 0;
    virtual QMath::Vec3 canvasSize() = 0;
    virtual const ViewState& view() const = 0;
    // The main view's render as it stands.
    virtual RenderData viewRender() = 0;
    virtual QMath::Vec3 rawMousePos() const = 0;
    // The texture store's slot count, and the document palette.
    virtual int textureSlots() = 0;
    virtual const Palette& palette() = 0;
    // The cell colour texture holds the document's edited rectangle now.
    virtual void markGridUploaded() = 0;
    // The picked-up cells float over the current cel.
    virtual bool cellsFloating() = 0;
    virtual bool turboActive() const = 0;
    virtual bool layerAuditionMode() const = 0;
    // The next scene writes the render-step dump, and the layer tree it starts with.
    virtual bool savingFrames() const = 0;
    virtual std::string layerTreeText(int frame) = 0;
    virtual void showWarning(const std::string& text) = 0;
};
