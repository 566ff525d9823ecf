#pragma once
// STAND-IN: for the pixel brush engine: until it exists no image cel is ever
// current; the pixel-to-layer mapping is the engine's own formula.
#include "brush/BasicDrawingTool.h"
#include "brush/Brush.h"
#include "document/RenderData.h"
#include "foundation/ImageData.h"
#include "foundation/QMath.h"

class Cel;

// The pixel variant of the drawing tools; it keeps the press state and paints nothing.
class PixelBrush : public BasicDrawingTool {
public:
    PixelBrush(BDT::Scope scope, BDT::Action action) : BasicDrawingTool(scope, action) {}
    bool isPixelTool() override { return true; }
    void mouseDown(QMath::Vec3 pos, bool rightButton) override { ToolBase::mouseDown(pos, rightButton); }
    void mouseUp(QMath::Vec3 pos, bool rightButton) override { ToolBase::mouseUp(pos, rightButton); }
    void mouseDrag(QMath::Vec3, QMath::Vec3) override {}

    // The preset becomes the brush's settings unless it equals them already.
    void setBrushPrototype(const Brush& brush)
    {
        if (brush.hash() != mPrototype.hash())
            mPrototype = brush;
    }
    const Brush& getBrushPrototype() const { return mPrototype; }
    void finishStroke() override {}
    // A selection brush that selects whole cells.
    bool isFavelsSelector() const
    {
        return mAction == BDT::Select && mScope != BDT::FillRegion && mScope != BDT::DragLine && selectFavels;
    }
    // The rendered brush icon that the brush bar shows, and whether it has been rendered
    // since it was last flagged; the engine that renders it does not exist yet.
    static inline ImageData brushPreview;
    static inline bool brushPreviewRendered = false;
    // Flags the brush icon and the brush overlay for rendering; the requests are counted.
    static void updateBrushPreviewIcon()
    {
        brushPreviewRendered = false;
        ++previewIconRequests;
    }
    static inline int previewIconRequests = 0;
    // Selection brushes select whole cells while this is set.
    static inline bool selectFavels = false;
    // Debug drawing of a stroke's path and of its splots.
    static inline bool showStrokeLines = false;
    static inline bool showStrokeDots = false;

    // The engine's GL objects and their estimated size; there are none yet.
    static void initGL() {}
    static unsigned long getGPUMemoryUsage() { return 0; }
    // Empties the floating pixels and the pixel selection; there are none yet.
    static void reset() {}
    // Clears the selected pixels of the current image cel, and drops the pixel
    // selection; they count their calls, as there are no pixels yet.
    static void clear() { ++clears; }
    static void selectNone() { ++selectNones; }
    // The cell selection changed; there is no pixel selection to follow it yet.
    static void selectionChanged() {}
    static inline int clears = 0;
    static inline int selectNones = 0;

    // A pixel stroke is being painted.
    static inline bool mDoingStroke = false;
    // The display modes' calls: the pixel grid of a render, the stroke being painted
    // over the current image cel, the floating pixels and the pixel selection's outline;
    // there is nothing to draw yet.
    static void drawPixelGrid(const RenderData&) {}
    static void overlayStrokeBuffer(const RenderData&, bool) {}
    static void drawMoveBuffer() {}
    // The cel the pixel tools paint on and the size in pixels of the area they
    // paint; no cel yet.
    struct SharedData {
        Cel* cel = nullptr;
        int width = 0;
        int height = 0;
    };
    static SharedData gatherSharedData() { return SharedData(); }
    static void drawPixelSelectionOutline() {}
    // The image of the current image cel, or null.
    static ImageData* currentImage() { return nullptr; }
    // Maps the current image's unit square into the current layer's coordinates.
    static QMath::Matrix currentImageTransform() { return QMath::Matrix(); }
    // The layer position of a pixel position of an image of that size.
    static QMath::Vec3 pixelToLocal(QMath::Vec3 pixel, int width, int height, const QMath::Matrix& transform)
    {
        return transform.xformPt(QMath::Vec3(pixel.x / float(width), 1.0f - pixel.y / float(height), 0.0f));
    }

private:
    Brush mPrototype;
};
