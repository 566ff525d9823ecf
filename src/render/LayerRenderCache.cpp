/*
 * Creates, moves and drops the per-layer entries; release and clear send each texture through
 * deleteTexture first.
 */
#include "render/LayerRenderCache.h"

namespace {

void deleteTexture(LayerRenderCache::Entry& entry)
{
    if (entry.texture && entry.textureContext.canDeleteNow())
        glDeleteTextures(1, &entry.texture);
    entry.texture = 0;
}

} // namespace

LayerRenderCache::LayerRenderCache()
{
    Layer::addObserver(this);
}

LayerRenderCache::~LayerRenderCache()
{
    clear();
    Layer::removeObserver(this);
}

LayerRenderCache::LayerRenderCache(LayerRenderCache&& other) noexcept : mEntries(std::move(other.mEntries))
{
    other.mEntries.clear();
    // The observer is registered by its address, so the new cache adds itself; other stays
    // registered until its own destructor runs.
    Layer::addObserver(this);
}

LayerRenderCache& LayerRenderCache::operator=(LayerRenderCache&& other) noexcept
{
    if (this != &other) {
        // Releases this cache's own textures before their entries are overwritten.
        clear();
        mEntries = std::move(other.mEntries);
        other.mEntries.clear();
    }
    return *this;
}

LayerRenderCache::Entry& LayerRenderCache::entry(const Layer& layer)
{
    Entry& found = mEntries[&layer];
    // The whole entry is reset, cell cache and key included, without deleting a texture whose
    // context is gone.
    if (found.texture && !found.textureContext.isAlive())
        found = Entry();
    return found;
}

void LayerRenderCache::release(const Layer& layer)
{
    const auto it = mEntries.find(&layer);
    if (it == mEntries.end())
        return;
    deleteTexture(it->second);
    mEntries.erase(it);
}

void LayerRenderCache::clear()
{
    for (auto& [layer, entry] : mEntries)
        deleteTexture(entry);
    mEntries.clear();
}
