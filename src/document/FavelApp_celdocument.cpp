// The application as the document its cels belong to.
#include "document/CelDocument.h"

#include "document/Favels.h"
#include "document/Layer.h"
#include "tools/MoveBuffer.h"

namespace {

// Answers a cel's questions about its document by forwarding each call to the FavelApp singleton,
// so the adapter holds no state of its own. Two answers are filtered first: a layer is looked up
// only for a number in range, and floating cells are given only for a cel that resolves to the
// current one.
class AppCelDocument final : public CelDocument {
public:
    Cel* getCelByUID(uint32_t uid, int hint) const override { return app().getCelByUID(uid, hint); }
    uint32_t newCelUID() const override { return app().newCelUID(); }
    void markDocumentColorsStale() override { app().markDocumentColorsStale(); }
    Layer* layerOf(const Cel& cel) const override
    {
        const int n = cel.mProperties.layer;
        // Layer -1 is passed on as well; numbers outside -1 to count - 1 give null.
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

} // namespace

CelDocument& celDocument()
{
    // Built on the first call and shared by all later callers.
    static AppCelDocument document;
    return document;
}
