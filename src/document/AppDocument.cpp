/*
 * Answers a document's questions by forwarding them to the application, and passes change notices
 * back to it. The constructor puts the object in the slot that celDocument() users rely on, and
 * the destructor empties that slot again. Most calls are plain forwards; the ones with logic
 * narrow an application-wide answer to one cel, one shader name or one GL context.
 */
#include "document/AppDocument.h"

#include "brush/PixelBrush.h"
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "render/GLContextRef.h"
#include "render/TykShader.h"
#include "tools/MoveBuffer.h"

#include <GL/glew.h>

AppDocument::AppDocument(FavelApp& app) : mApp(app) { installCelDocument(this); }

AppDocument::~AppDocument()
{
    // Clears the slot only while it still holds this object, so a document installed later is not
    // removed by the end of an earlier one.
    if (installedCelDocument() == this)
        installCelDocument(nullptr);
}

void AppDocument::markDocumentColorsStale() { mApp.markDocumentColorsStale(); }

QMath::Vec4 AppDocument::getCanvasArea() { return mApp.getCanvasArea(); }

QMath::Vec3 AppDocument::getCanvasSize() { return mApp.getCanvasSize(); }

FavelDrawer* AppDocument::getCurrentDrawer() { return mApp.getCurrentDrawer(); }

bool AppDocument::doingStroke() const { return mApp.doingStroke(); }

MoveBuffer* AppDocument::floatingCellsOver(Cel* cel)
{
    MoveBuffer* picked = mApp.getMoveBuffer();
    return picked && picked->hasContent() && mApp.celResolvesToCurrentCel(cel) ? picked : nullptr;
}

bool AppDocument::pixelCanvasOf(const Cel& cel, QMath::IVec2& size) const
{
    const PixelBrush::PixelSharedInfo shared = PixelBrush::gatherSharedData();
    // Matched by address, not by content. On false, size keeps whatever the caller had in it.
    if (shared.cel != &cel)
        return false;
    size = QMath::IVec2(shared.width, shared.height);
    return true;
}

// The catalogue's stand-in for a missing blend shader would hand over another
// shader's declarations, so only a shader of exactly that name counts.
const ShaderProperties* AppDocument::loadedShader(const std::string& name, bool postEffect) const
{
    // The result points into the shader itself, so it is good only as long as the application
    // keeps that shader.
    const TykShader* shader = postEffect ? mApp.getPostShader(name) : mApp.getBlendShader(name);
    return shader && shader->mProperties.name == name ? &shader->mProperties : nullptr;
}

// A texture name belongs to its context: only the current context's slot can be
// deleted here; the others go when their contexts do.
void AppDocument::releaseCelTextures(const uint32_t* names, int count)
{
    GLContextRef current;
    current.capture();
    const int slot = mApp.currentGLContext();
    // The range tests must come before names[slot] is read: with a count of 8, slots -1 and 8 both
    // leave here.
    if (!current.isAlive() || slot < 0 || slot >= count || names[slot] == Cel::kNoTexture)
        return;
    const GLuint name = names[slot];
    glDeleteTextures(1, &name);
}

void AppDocument::moveCurrentCel(int layer, int frame) { mApp.setCel(layer, frame); }

void AppDocument::selectionChanged() { mApp.selectionChanged(); }

MoveBuffer* AppDocument::floatingCells() const { return mApp.getMoveBuffer(); }

void AppDocument::tablesChanged()
{
    // Changed tables drop both the cache and the tween previews; framePreviewsChanged() drops the
    // previews alone.
    mApp.clearCache();
    mApp.mTweenPreviews.clear();
}

void AppDocument::framePreviewsChanged() { mApp.mTweenPreviews.clear(); }
