#pragma once
// What the export dialog and its preview read of the document and ask of its
// renderer. The application's side (src/mainwindow/ExportDialogSource.h) forwards to
// the document; a test hands in its own.
#include "document/DocData.h"
#include "document/RenderData.h"
#include "foundation/ImageData.h"
#include "foundation/QMath.h"

#include <string>

class ExportPreviewSource {
public:
    virtual ~ExportPreviewSource() = default;

    virtual const DocData& docData() = 0;
    // The cropped export area: left, top, width, height in canvas units.
    virtual QMath::Vec4 exportArea() = 0;
    // The export size in pixels (the pixel multiplier applied); 0 x 0 without a
    // pixel resolution.
    virtual QMath::IVec2 exportPixelSize() = 0;
    // The zoom the document asks exports for; below 1 when it asks for none.
    virtual float desiredExportZoom() = 0;
    // The zoom that makes the export area that many pixels wide or high.
    virtual float zoomForPixelWidth(float pixels) = 0;
    virtual float zoomForPixelHeight(float pixels) = 0;
    // The display mode's name and whether it writes SVG itself.
    virtual std::string modeName() = 0;
    virtual bool modeSupportsSVG() = 0;

    // The renderer's GL set-up has finished: renders can be asked for.
    virtual bool canRender() = 0;
    // The main view's render parameters, and those of the export area at its pixel size.
    virtual RenderData currentRenderData() = 0;
    virtual RenderData rasterView() = 0;
    // The render as RGBA, bottom row first; without keepView the pan is a fraction of
    // the export area. Invalid when it failed (the renderer has told the user).
    virtual ImageData drawToBuffer(const RenderData& render, bool keepView) = 0;
    // A key pressed over the preview goes to the canvas's key handling.
    virtual void keyDown(int key, bool autoRepeat) = 0;
};
