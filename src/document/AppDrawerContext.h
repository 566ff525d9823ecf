#pragma once
// The application as its display modes' context: its document, view and texture
// slots, and what only the application knows (the canvas context, the stroke, the
// floating cells, the current layer's transform). There is one, installed before
// the program starts, so that a mode made before the application (as a test's
// fixture makes one) finds it; it asks the application, which is then made.
#include "geometry/DrawerContext.h"

class AppDrawerContext final : public DrawerContext {
public:
    Document& document() override;
    const ViewState& view() const override;
    Texturer& texturer() override;
    bool hasGLContext() const override;
    GLResources& glResources() override;
    TykShader* drawShader(const std::string& name) const override;
    bool shadersLoaded() const override;
    QMath::Vec4 visibleCanvasArea() override;
    QMath::Vec4 croppedExportArea() override;
    QMath::Vec4 canvasMaskColor() const override;
    float selectionAnimationTime() const override;
    const QMath::Matrix& currentLayerTransform() const override;
    bool imageCelSelected() override;
    MoveBuffer& floatingCells() override;
    const StrokeMask& strokeMask() override;
    int brushSizeAt(float t) override;
    FavelList* footprintAt(QMath::Vec3 p, int radius) override;
    void renderModeChanged() override;
    void cellShapesChanged() override;
    void modeSettingsMoved(const std::string& reason) override;
    void recordModeSettings(const std::string& undoName) override;
};

// The one context, to which the application binds its modes.
AppDrawerContext& appDrawerContext();
