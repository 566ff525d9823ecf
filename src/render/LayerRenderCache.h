#pragma once
// What the display modes keep per layer in one GL context: a texture and a
// per-cell cache with the key and bounds it was made for. Layers know nothing of
// it. A layer's entry goes when the layer is destroyed or overwritten by a copy
// (a copy starts without one), and when the context its texture was made in is
// gone; a texture is deleted only while that context, or one sharing with it, is
// current.
#include "document/Layer.h"
#include "foundation/QMath.h"
#include "render/GLContextRef.h"

#include <GL/glew.h>

#include <cstddef>
#include <unordered_map>
#include <vector>

class LayerRenderCache : private Layer::Observer {
public:
    struct Entry {
        GLuint texture = 0;
        // The context current when the texture was made.
        GLContextRef textureContext;
        std::vector<unsigned char> cellCache;
        int cacheKey = 0;
        QMath::IVec4 cacheBounds;
    };

    LayerRenderCache();
    ~LayerRenderCache();
    LayerRenderCache(const LayerRenderCache&) = delete;
    LayerRenderCache& operator=(const LayerRenderCache&) = delete;
    // Moving takes the entries; the entries a target had are released.
    LayerRenderCache(LayerRenderCache&& other) noexcept;
    LayerRenderCache& operator=(LayerRenderCache&& other) noexcept;

    // The layer's entry, empty at first and again once its texture's context is gone.
    Entry& entry(const Layer& layer);
    size_t size() const { return mEntries.size(); }
    void release(const Layer& layer);
    void clear();

private:
    void layerReleased(const Layer& layer) override { release(layer); }

    std::unordered_map<const Layer*, Entry> mEntries;
};
