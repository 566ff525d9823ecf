#pragma once
// The application's side of the render pipeline: what the scene asks of the
// program, answered from the application object.
#include "render/RenderHost.h"

class FavelApp;

class AppRenderHost final : public RenderHost {
public:
    explicit AppRenderHost(FavelApp& app) : mApp(app) {}

    int glContext() const override;
    FavelDrawer& currentDrawer() override;
    FavelDrawer& plainDrawer() override;
    QMath::Vec3 canvasSize() override;
    const ViewState& view() const override;
    RenderData viewRender() override;
    QMath::Vec3 rawMousePos() const override;
    int textureSlots() override;
    const Palette& palette() override;
    void markGridUploaded() override;
    bool cellsFloating() override;
    bool turboActive() const override;
    bool layerAuditionMode() const override;
    bool savingFrames() const override;
    std::string layerTreeText(int frame) override;
    void showWarning(const std::string& text) override;

private:
    FavelApp& mApp;
};
