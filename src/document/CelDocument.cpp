#include "document/CelDocument.h"

#include "document/DocData.h"

namespace {

class StandaloneCelDocument final : public CelDocument {
public:
    Cel* getCelByUID(uint32_t, int) const override { return nullptr; }
    uint32_t newCelUID() const override
    {
        if (++mLastUID == 0) // never 0, also after the count wraps
            ++mLastUID;
        return mLastUID;
    }
    void markDocumentColorsStale() override {}
    Layer* layerOf(const Cel&) const override { return nullptr; }
    const DocData& getDocData() override { return mDocData; }
    QMath::Vec4 getCanvasArea() override { return QMath::Vec4(); }
    QMath::Vec3 getCanvasSize() override { return QMath::Vec3(); }
    FavelDrawer* getCurrentDrawer() override { return nullptr; }
    bool doingStroke() const override { return false; }
    MoveBuffer* floatingCellsOver(Cel*) override { return nullptr; }
    int getLayerCount() const override { return 0; }
    Layer* getLayer(int) const override { return nullptr; }
    int getNumAnimationFrames() const override { return 1; }
    int getCurrentFrame() const override { return 0; }
    void markFramePreview(int, const char*) override {}
    const ShaderProperties* loadedShader(const std::string&, bool) const override { return nullptr; }

private:
    // Mutable because newCelUID() is const yet must advance it; the first id given is 1.
    mutable uint32_t mLastUID = 0;
    DocData mDocData;
};

CelDocument* gInstalled = nullptr;

} // namespace

CelDocument& celDocument()
{
    // Built on the first call and kept until the program ends.
    static StandaloneCelDocument standalone;
    return gInstalled ? *gInstalled : standalone;
}

void installCelDocument(CelDocument* document) { gInstalled = document; }

CelDocument* installedCelDocument() { return gInstalled; }
