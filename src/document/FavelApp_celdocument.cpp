// The application as the document its cels belong to.
#include "document/CelDocument.h"

#include "document/Favels.h"
#include "document/Layer.h"
#include "tools/MoveBuffer.h"

namespace {

class AppCelDocument final : public CelDocument {
public:
    Cel* getCelByUID(uint32_t uid, int hint) const override { return app().getCelByUID(uid, hint); }
    uint32_t newCelUID() const override { return app().newCelUID(); }
    void markDocumentColorsStale() override { app().markDocumentColorsStale(); }
    Cel* pickRepairTarget(const Cel& lost) override;
    Layer* layerOf(const Cel& cel) const override
    {
        const int n = cel.mProperties.layer;
        return n >= -1 && n < app().getLayerCount() ? app().getLayer(n) : nullptr;
    }
    const DocData& getDocData() override { return app().getDocData(); }
    QMath::Vec4 getCanvasArea() override { return app().getCanvasArea(); }
    QMath::Vec3 getCanvasSize() override { return app().getCanvasSize(); }
    FavelDrawer* getCurrentDrawer() override { return app().getCurrentDrawer(); }
    bool doingStroke() const override { return app().doingStroke(); }
    MoveBuffer* floatingCellsOver(Cel* cel) override
    {
        MoveBuffer* picked = app().getMoveBuffer();
        return picked && picked->hasContent() && app().celResolvesToCurrentCel(cel) ? picked : nullptr;
    }

private:
    static FavelApp& app() { return FavelApp::instance(); }
};

// Another cel of the lost cel's layer, else any of its kind (image cels on pixel
// layers), else a new one at the current place, in a new layer when need be.
Cel* AppCelDocument::pickRepairTarget(const Cel& lost)
{
    FavelApp& a = app();
    Layer* layer = layerOf(lost);
    const bool pixel = layer && layer->mStatic.pixelLayer == 1;
    if (layer) {
        for (Cel* cel : layer->mCels) {
            if (cel != &lost && cel->mType != Cel::InstanceCel)
                return cel;
        }
    }
    const Cel::CelType kind = pixel ? Cel::ImageCel : Cel::FavelCel;
    for (int i = 0; i < a.getCelCount(); ++i) {
        Cel* cel = a.getCelAtIndex(i);
        if (cel != &lost && cel->mType == kind)
            return cel;
    }
    a.addFrame(1);
    if (Cel* made = a.addCel(a.getCurrentLayer(), a.getCurrentFrame(), kind))
        return made;
    Layer* added = pixel ? a.addPixelLayer(true) : a.addLayer(Layer::LayerPlain);
    return added ? added->getCelAtFrame(0) : nullptr;
}

} // namespace

CelDocument& celDocument()
{
    static AppCelDocument document;
    return document;
}
