#pragma once
// The GL objects of one context that the render code, the display modes and the
// pixel brushes share: the pool of worker framebuffers, the cache and composite
// framebuffers and the document's textures, with the flags that say which texture
// must be rebuilt from its source at the next set-up call, and what the display
// modes keep per layer.
#include "render/LayerRenderCache.h"
#include "render/TykFBO.h"

#include <GL/glew.h>

#include <array>
#include <memory>
#include <vector>

struct GLResources {
    static constexpr int kWorkerCount = 8;
    // Every framebuffer is this size and is reused for every render.
    static constexpr int kFramebufferSide = 1024;
    static constexpr int kShardTableWidth = 256;
    static constexpr int kShardTableHeight = 4;
    static constexpr int kWhiteSide = 32;

    // The pool first, then the others in the order they were made; nulls left out.
    std::vector<TykFBO*> framebuffers() const;

    bool ready = false;
    GLuint glowTexture = 0;
    GLuint backgroundTexture = 0;
    GLuint canvasTexture = 0;
    GLuint cellTexture = 0;
    GLuint shardTableTexture = 0;
    GLuint dropPreviewTexture = 0;
    GLuint whiteTexture = 0;
    int backgroundWidth = 0;
    int backgroundHeight = 0;

    std::array<std::unique_ptr<TykFBO>, kWorkerCount> workers;
    std::unique_ptr<TykFBO> pfxCache;
    std::unique_ptr<TykFBO> combined;
    std::unique_ptr<TykFBO> aa;
    std::unique_ptr<TykFBO> lastCanvas;
    std::unique_ptr<TykFBO> glow;
    std::unique_ptr<TykFBO> cache;
    std::unique_ptr<TykFBO> upperCache;

    // One texture per slot of the texture store; grown on demand, never shrunk.
    std::vector<GLuint> favtures;

    LayerRenderCache layerCaches;

    bool glowNeedsRefresh = false;
    bool canvasNeedsRefresh = false;
    bool favtureNeedsRefresh = false;
};
