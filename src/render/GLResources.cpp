#include "render/GLResources.h"

#include "foundation/UtilStrings.h"
#include "render/UtilFBO.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

struct FramebufferKind {
    int textures;
    const char* name; // formatted with the context
    bool floats = true;
};

// The slots after the workers, in their order. The effect cache's first two
// textures are the ping-pong pair of an effect pass, and all three take the pixel
// strokes' bakes and brush previews' strokes; a preview's dab has its own, so that
// neither is made anew between the two. The view's scenes leave their picture (and
// its glow source) in the last canvas framebuffer, which nothing else draws into, so
// that a redraw limited to a box draws onto the last frame's. The glow image is one texture; its passes
// ping-pong with a buffer of its own and keep their scratch in another, so that
// neither a worker nor the effect cache changes size between the scene and the
// glow (a buffer made again each frame costs more than a limited redraw). The
// combined picture is the tone-mapped one the screen shows, so it needs no more
// than the screen's 8 bits.
const FramebufferKind kOthers[] = {
    {3, "PFX Cache, context %i"},
    {1, "Combined FBO context %i", false},
    {2, "AA FBO context %i"},
    {2, "View Picture FBO, context %i"}, // the view's scene, kept between frames
    {1, "Glow FBO, context %i"},
    {2, "Cache FBO, context %i"},
    {2, "Upper Cache FBO, context %i"},
    {1, "Grid Base FBO, context %i", false}, // the window's 8 bits, as the combined
    {3, "Dab FBO, context %i"}, // the brush previews' and cursor's single dab
    {1, "Glow Swap FBO, context %i"},
    {2, "Glow Scratch FBO, context %i"},
};
static_assert(std::size(kOthers) == GLResources::kFramebufferCount - GLResources::kWorkerCount,
              "one kind per slot after the workers");
constexpr int kWorkerTextures = 2;

int texturesOf(int slot)
{
    return slot < GLResources::kWorkerCount ? kWorkerTextures : kOthers[slot - GLResources::kWorkerCount].textures;
}

bool floatsOf(int slot)
{
    return slot < GLResources::kWorkerCount || kOthers[slot - GLResources::kWorkerCount].floats;
}

std::string nameOf(int slot, int context)
{
    if (slot < GLResources::kWorkerCount)
        return Util::swf("Worker FBO %i, context %i", slot, context);
    return Util::swf(kOthers[slot - GLResources::kWorkerCount].name, context);
}

} // namespace

TykFBO& GLResources::made(int slot, QMath::IVec2 size, int context)
{
    std::unique_ptr<TykFBO>& target = targets.at(size_t(slot));
    if (!target) {
        target = std::make_unique<TykFBO>(size.x, size.y, floatsOf(slot) && Util::floatTextureSupported(),
                                          texturesOf(slot));
        target->mName = nameOf(slot, context);
        target->glInit();
    }
    return *target;
}

TykFBO& GLResources::framebuffer(int slot, QMath::IVec2 size, int context)
{
    TykFBO& target = made(slot, size, context);
    if (size.x > target.mWidth || size.y > target.mHeight)
        target.setSize(std::max(size.x, target.mWidth), std::max(size.y, target.mHeight));
    return target;
}

std::vector<TykFBO*> GLResources::framebuffers() const
{
    std::vector<TykFBO*> made;
    for (const auto& target : targets) {
        if (target)
            made.push_back(target.get());
    }
    return made;
}
