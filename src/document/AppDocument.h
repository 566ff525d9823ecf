#pragma once
// The application's document: what only the application knows (the canvas, the
// display mode, the stroke, the floating cells, the loaded shaders, the GL context
// of a cel's textures) and what it does when the current cel, the tables or the
// selection change. It is the document cels belong to while it lives.
#include "document/Document.h"

class FavelApp;

class AppDocument final : public Document {
public:
    explicit AppDocument(FavelApp& app);
    ~AppDocument() override;

    void markDocumentColorsStale() override;
    QMath::Vec4 getCanvasArea() override;
    QMath::Vec3 getCanvasSize() override;
    FavelDrawer* getCurrentDrawer() override;
    bool doingStroke() const override;
    MoveBuffer* floatingCellsOver(Cel* cel) override;
    bool pixelCanvasOf(const Cel& cel, QMath::IVec2& size) const override;
    const ShaderProperties* loadedShader(const std::string& name, bool postEffect) const override;
    void releaseCelTextures(const uint32_t* names, int count) override;
    void moveCurrentCel(int layer, int frame) override;
    void selectionChanged() override;

private:
    MoveBuffer* floatingCells() const override;
    void tablesChanged() override;
    void framePreviewsChanged() override;

    FavelApp& mApp;
};
