#pragma once
// The GL objects of one context that the render code, the display modes and the
// pixel brushes share: the pool of worker framebuffers, the cache and composite
// framebuffers and the document's textures, with the flags that say which texture
// must be rebuilt from its source at the next set-up call, and what the display
// modes keep per layer.
#include "foundation/ImageData.h"
#include "foundation/QMath.h"
#include "render/LayerRenderCache.h"
#include "render/TykFBO.h"

#include <GL/glew.h>

#include <array>
#include <memory>
#include <vector>

struct GLResources {
    static constexpr int kWorkerCount = 8;
    // The framebuffer slots: the pool's workers 0 .. kWorkerCount - 1, then these.
    enum Framebuffer {
        kPfxCache = kWorkerCount,
        kCombined,
        kAA,
        kLastCanvas,
        kGlow,
        kCache,
        kUpperCache,
        kGridBase,
        kDab,
        kGlowSwap,
        kGlowScratch,
        kFramebufferCount
    };
    static constexpr int kShardTableWidth = 256;
    static constexpr int kShardTableHeight = 4;
    static constexpr int kWhiteSide = 32;

    // The framebuffer of a slot, made when first asked for at size and grown to hold
    // size when asked for more; never shrunk here. context goes into its name.
    TykFBO& framebuffer(int slot, QMath::IVec2 size, int context);
    // The framebuffer of a slot, made at size when first asked for and otherwise
    // as it is: the render sizes its buffers itself.
    TykFBO& made(int slot, QMath::IVec2 size, int context);
    // The framebuffers made so far, in slot order.
    std::vector<TykFBO*> framebuffers() const;

    bool ready = false;
    GLuint glowTexture = 0;
    GLuint backgroundTexture = 0;
    GLuint canvasTexture = 0;
    GLuint cellTexture = 0;
    GLuint shardTableTexture = 0;
    GLuint dropPreviewTexture = 0;
    // The image file dragged over this context's canvas, at its drop offset; the texture holds it.
    ImageData dropPreviewImage;
    GLuint whiteTexture = 0;
    int backgroundWidth = 0;
    int backgroundHeight = 0;

    // Null until the slot is first asked for.
    std::array<std::unique_ptr<TykFBO>, kFramebufferCount> targets;

    // One texture per slot of the texture store; grown on demand, never shrunk.
    std::vector<GLuint> favtures;

    LayerRenderCache layerCaches;

    bool glowNeedsRefresh = false;
    bool canvasNeedsRefresh = false;
    bool favtureNeedsRefresh = false;
};
