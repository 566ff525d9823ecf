/*
 * Gives cel code one object to ask about its surroundings: other cels, layers, frames, the canvas,
 * the stroke in progress and loaded shaders. Cels reach these answers through the CelDocument
 * interface, so they need no knowledge of FavelApp, which is only forward declared here. The
 * object holds nothing but a reference to the application.
 */
#pragma once
// The application as the document its cels belong to, installed for the life of the
// application object.
#include "document/CelDocument.h"

class FavelApp;

class AppCelDocument final : public CelDocument {
public:
    explicit AppCelDocument(FavelApp& app);
    ~AppCelDocument();
    AppCelDocument(const AppCelDocument&) = delete;
    AppCelDocument& operator=(const AppCelDocument&) = delete;

    Cel* getCelByUID(uint32_t uid, int hint) const override;
    uint32_t newCelUID() const override;
    void markDocumentColorsStale() override;
    Layer* layerOf(const Cel& cel) const override;
    const DocData& getDocData() override;
    QMath::Vec4 getCanvasArea() override;
    QMath::Vec3 getCanvasSize() override;
    FavelDrawer* getCurrentDrawer() override;
    bool doingStroke() const override;
    MoveBuffer* floatingCellsOver(Cel* cel) override;
    bool pixelCanvasOf(const Cel& cel, QMath::IVec2& size) const override;
    int getLayerCount() const override;
    Layer* getLayer(int n) const override;
    int getNumAnimationFrames() const override;
    int getCurrentFrame() const override;
    void markFramePreview(int frame, const char* reason) override;
    const ShaderProperties* loadedShader(const std::string& name, bool postEffect) const override;
    void releaseCelTextures(const uint32_t* names, int count) override;

private:
    // Not owned and never rebound: the application must outlive this object, since a call made
    // through it afterwards would use a dangling reference.
    FavelApp& mApp;
};
