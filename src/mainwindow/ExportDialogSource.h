#pragma once
// The export dialog's view of the open document: the application's export area,
// sizes and renders, with the canvas's GL context made current for each render.
#include "io/ExportPreviewSource.h"

#include <functional>

class FavelApp;

class ExportDialogSource : public ExportPreviewSource {
public:
    ExportDialogSource(FavelApp& app, std::function<void()> makeCurrent)
        : mApp(app), mMakeCurrent(std::move(makeCurrent))
    {
    }

    const DocData& docData() override;
    QMath::Vec4 exportArea() override;
    QMath::IVec2 exportPixelSize() override;
    float desiredExportZoom() override;
    float zoomForPixelWidth(float pixels) override;
    float zoomForPixelHeight(float pixels) override;
    std::string modeName() override;
    bool modeSupportsSVG() override;
    bool canRender() override;
    RenderData currentRenderData() override;
    RenderData rasterView() override;
    ImageData drawToBuffer(const RenderData& render, bool keepView) override;
    void keyDown(int key, bool autoRepeat) override;

private:
    FavelApp& mApp;
    std::function<void()> mMakeCurrent;
};
