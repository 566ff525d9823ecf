/*
 * Nearly every method is one forwarded call: questions go to the application's document data or GL
 * resources, and notices go to the application or the panels' hooks.
 */
#include "textures/AppTextureHost.h"

#include "document/Favels.h"
#include "files/UndoLinker.h"
#include "foundation/UtilGUIHooks.h"
#include "render/GLResources.h"

std::string AppTextureHost::documentFolder() const { return mApp.getDocumentDirectory(); }

bool AppTextureHost::texturesOn() const { return mApp.getDocData().Favturing != 0; }

unsigned AppTextureHost::glTextureFor(int slot) const
{
    // A slot outside the list, on either side, yields 0, the name GL reserves for no texture.
    const std::vector<GLuint>& textures = mApp.getGLResources().favtures;
    return slot >= 0 && size_t(slot) < textures.size() ? textures[size_t(slot)] : 0;
}

void AppTextureHost::refreshFavture() { mApp.refreshFavture(); }

void AppTextureHost::texturesReloaded()
{
    Util::fileWasLoaded();
    mApp.setNeedsSave();
}

void AppTextureHost::texturesRestored() { Util::updateGUIValues(true); }

void AppTextureHost::dropMoveBuffer() { mApp.dropMoveBuffer(); }

void AppTextureHost::renumberTextureIds(int removed) { mApp.renumberTextureIds(removed); }

void AppTextureHost::createTextureUndoState() { mApp.createTextureUndoState(); }

void AppTextureHost::asOneUndoStep(const std::string& name, const std::function<void()>& edit)
{
    // The group lasts until this function returns, so it spans every record that edit makes.
    UndoLinker group(mApp, name, false);
    edit();
}
