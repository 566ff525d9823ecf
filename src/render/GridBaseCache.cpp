/*
 * Tracks whether the kept picture still matches its key and which box of it went stale, and blits
 * it to a target framebuffer.
 */
#include "render/GridBaseCache.h"

#include "render/TykFBO.h"

#include <GL/glew.h>

#include <algorithm>
#include <utility>

std::optional<PixelBox> GridBaseCache::staleInside(const Key& key) const
{
    // Empty both when the key differs and when nothing is stale, so holds has to tell the two
    // apart.
    return mValid && key == mKey ? mStale : std::nullopt;
}

void GridBaseCache::keep(Key key)
{
    mKey = std::move(key);
    mValid = true;
    mStale.reset();
}

void GridBaseCache::forgetInside(const PixelBox& box)
{
    if (!mValid || box.empty())
        return;
    // Two boxes merge into one that covers both: x 0..10 and 50..60 give 0..60.
    if (mStale)
        mStale = PixelBox{std::min(mStale->x0, box.x0), std::min(mStale->y0, box.y0), std::max(mStale->x1, box.x1),
                          std::max(mStale->y1, box.y1)};
    else
        mStale = box;
}

void GridBaseCache::present(TykFBO& base, unsigned int target, int width, int height)
{
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, base.getID());
    glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, target);
    glBlitFramebufferEXT(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target);
    // What presenting the document picture leaves for the overlays.
    glViewport(0, 0, width, height);
    glColor4f(1, 1, 1, 1);
}
