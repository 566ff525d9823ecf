/*
 * Gives cel code its view of the application through one installed object, mostly by forwarding
 * calls to FavelApp. The constructor installs the object and the destructor withdraws it, so it
 * has to live as long as cels may ask for it, and the application longer still. The few methods
 * that do more narrow an answer down and return null or false when it does not apply.
 */
#include "document/AppCelDocument.h"

#include "brush/PixelBrush.h"
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "render/GLContextRef.h"
#include "render/TykShader.h"
#include "tools/MoveBuffer.h"

#include <GL/glew.h>

AppCelDocument::AppCelDocument(FavelApp& app) : mApp(app) { installCelDocument(this); }

AppCelDocument::~AppCelDocument()
{
    // If another object has been installed since, it stays in place.
    if (installedCelDocument() == this)
        installCelDocument(nullptr);
}

Cel* AppCelDocument::getCelByUID(uint32_t uid, int hint) const { return mApp.getCelByUID(uid, hint); }

uint32_t AppCelDocument::newCelUID() const { return mApp.newCelUID(); }

void AppCelDocument::markDocumentColorsStale() { mApp.markDocumentColorsStale(); }

Layer* AppCelDocument::layerOf(const Cel& cel) const
{
    // Layer -1 is passed on as a valid number. With three layers, -1 to 2 are looked up, and 3 or
    // -2 give null.
    const int n = cel.mProperties.layer;
    return n >= -1 && n < mApp.getLayerCount() ? mApp.getLayer(n) : nullptr;
}

const DocData& AppCelDocument::getDocData() { return mApp.getDocData(); }

QMath::Vec4 AppCelDocument::getCanvasArea() { return mApp.getCanvasArea(); }

QMath::Vec3 AppCelDocument::getCanvasSize() { return mApp.getCanvasSize(); }

FavelDrawer* AppCelDocument::getCurrentDrawer() { return mApp.getCurrentDrawer(); }

bool AppCelDocument::doingStroke() const { return mApp.doingStroke(); }

MoveBuffer* AppCelDocument::floatingCellsOver(Cel* cel)
{
    MoveBuffer* picked = mApp.getMoveBuffer();
    // The test for content comes before the cel is resolved, and a null buffer ends the check at
    // once.
    return picked && picked->hasContent() && mApp.celResolvesToCurrentCel(cel) ? picked : nullptr;
}

bool AppCelDocument::pixelCanvasOf(const Cel& cel, QMath::IVec2& size) const
{
    const PixelBrush::SharedData shared = PixelBrush::gatherSharedData();
    // Compared by address; for another cel, size is left as it was.
    if (shared.cel != &cel)
        return false;
    size = QMath::IVec2(shared.width, shared.height);
    return true;
}

int AppCelDocument::getLayerCount() const { return mApp.getLayerCount(); }

Layer* AppCelDocument::getLayer(int n) const { return mApp.getLayer(n); }

int AppCelDocument::getNumAnimationFrames() const { return mApp.getNumAnimationFrames(); }

int AppCelDocument::getCurrentFrame() const { return mApp.getCurrentFrame(); }

void AppCelDocument::markFramePreview(int frame, const char* reason) { mApp.getKeyFrame(frame).previewStatus = reason; }

// The catalogue's stand-in for a missing blend shader would hand over another
// shader's declarations, so only a shader of exactly that name counts.
const ShaderProperties* AppCelDocument::loadedShader(const std::string& name, bool postEffect) const
{
    const TykShader* shader = postEffect ? mApp.getPostShader(name) : mApp.getBlendShader(name);
    // The result points into the shader itself, so it must not be used after that shader is gone.
    return shader && shader->mProperties.name == name ? &shader->mProperties : nullptr;
}

// A texture name belongs to its context: only the current context's slot can be
// deleted here; the others go when their contexts do.
void AppCelDocument::releaseCelTextures(const uint32_t* names, int count)
{
    GLContextRef current;
    current.capture();
    // The context's slot number is also the index into names. The array is only read, so the
    // caller's entry still holds the name after it is deleted.
    const int slot = mApp.currentGLContext();
    if (!current.isAlive() || slot < 0 || slot >= count || names[slot] == Cel::kNoTexture)
        return;
    const GLuint name = names[slot];
    glDeleteTextures(1, &name);
}
