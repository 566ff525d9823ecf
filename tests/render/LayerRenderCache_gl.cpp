// The renderer's per-layer cache: a layer's texture goes with the layer, a copy
// starts without an entry, moved caches go on hearing of their layers, and an
// entry whose context is gone deletes nothing in the context current now.
#include "render/LayerRenderCache.h"

#include "support/GLFixture.h"

#include <QGLWidget>

#include <functional>
#include <memory>

namespace {

// Checks that cached GL textures live and die with their layers, using glIsTexture to see what was
// really deleted. keepTexture() fills an entry by hand, as a renderer would, and the tests then
// destroy, overwrite, copy or move the owners. Entries also remember the context they were made
// in, so the context current at the time of the call matters both when an entry is filled and when
// it is released.
class LayerRenderCacheTest : public testsupport::GLFixture {
protected:
    // A texture of the current context, with a cell cache, kept for the layer.
    static GLuint keepTexture(LayerRenderCache& cache, const Layer& layer)
    {
        GLuint name = 0;
        glGenTextures(1, &name);
        // A generated name becomes a texture only once it is bound; without this glIsTexture would
        // be false from the start and the deletion checks would prove nothing.
        glBindTexture(GL_TEXTURE_2D, name);
        glBindTexture(GL_TEXTURE_2D, 0);
        LayerRenderCache::Entry& entry = cache.entry(layer);
        entry.texture = name;
        // Must run while the context that made the name is current, since it records that context
        // for the entry.
        entry.textureContext.capture();
        entry.cellCache.assign(16, 1);
        entry.cacheKey = 3;
        return name;
    }
};

TEST_F(LayerRenderCacheTest, ALayerThatGoesOrIsOverwrittenTakesItsTextureAlong)
{
    struct Case {
        const char* what;
        std::function<void(std::unique_ptr<Layer>&, const Layer&)> release;
    };
    const Case cases[] = {
        {"destroyed", [](std::unique_ptr<Layer>& layer, const Layer&) { layer.reset(); }},
        {"overwritten by a copy", [](std::unique_ptr<Layer>& layer, const Layer& other) { *layer = other; }},
    };
    for (const Case& c : cases) {
        GLuint kept = 0;
        {
            LayerRenderCache cache;
            auto layer = std::make_unique<Layer>(Layer::LayerPlain);
            const Layer other(Layer::LayerPlain);
            const GLuint gone = keepTexture(cache, *layer);
            kept = keepTexture(cache, other);
            c.release(layer, other);
            EXPECT_FALSE(glIsTexture(gone)) << c.what;
            EXPECT_TRUE(glIsTexture(kept)) << c.what;
            // Counted before the lookups below, because entry() adds an empty entry for a layer it
            // doesn't know.
            EXPECT_EQ(cache.size(), 1u) << c.what;
            // Only the overwritten layer still exists here; its entry has to start afresh, without
            // the old texture or cells.
            if (layer) {
                EXPECT_EQ(cache.entry(*layer).texture, 0u) << c.what;
                EXPECT_TRUE(cache.entry(*layer).cellCache.empty()) << c.what;
            }
            const Layer copy(other);
            EXPECT_EQ(cache.entry(copy).texture, 0u) << c.what;
            EXPECT_EQ(cache.entry(other).texture, kept) << c.what;
        }
        EXPECT_FALSE(glIsTexture(kept)) << c.what << ": the cache's own end deletes what it holds";
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(LayerRenderCacheTest, MovedCachesGoOnHearingOfTheirLayers)
{
    auto layer = std::make_unique<Layer>(Layer::LayerPlain);
    LayerRenderCache first;
    const GLuint texture = keepTexture(first, *layer);
    LayerRenderCache second(std::move(first));
    EXPECT_EQ(second.size(), 1u);
    // The layer goes after the move, so its end has to reach the second cache and not the one it
    // was registered with.
    layer.reset();
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_EQ(second.size(), 0u);

    const Layer kept(Layer::LayerPlain), replaced(Layer::LayerPlain);
    const GLuint keptTexture = keepTexture(second, kept);
    LayerRenderCache target;
    const GLuint replacedTexture = keepTexture(target, replaced);
    target = std::move(second);
    EXPECT_FALSE(glIsTexture(replacedTexture)) << "the target's own entries are released";
    EXPECT_EQ(target.entry(kept).texture, keptTexture);
}

TEST_F(LayerRenderCacheTest, AnEntryOfAContextThatIsGoneDeletesNothingHere)
{
    LayerRenderCache cache;
    auto layer = std::make_unique<Layer>(Layer::LayerPlain);
    const Layer looked(Layer::LayerPlain);
    {
        // A context of its own, destroyed at the end of this block together with the textures made
        // in it.
        QGLWidget other(glWidget()->format());
        other.makeCurrent();
        ASSERT_TRUE(other.isValid());
        keepTexture(cache, *layer);
        keepTexture(cache, looked);
    }
    glWidget()->makeCurrent();
    // Names are per context: this one may well carry a number the other context used.
    GLuint here = 0;
    glGenTextures(1, &here);
    glBindTexture(GL_TEXTURE_2D, here);
    glBindTexture(GL_TEXTURE_2D, 0);

    // The layer still lives but its texture's context doesn't, so the lookup has to give back an
    // emptied entry, cell cache included.
    EXPECT_EQ(cache.entry(looked).texture, 0u);
    EXPECT_TRUE(cache.entry(looked).cellCache.empty());
    layer.reset();
    // The destroyed layer's entry is dropped even though its texture can't be deleted any more;
    // the entry for the other layer remains.
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_TRUE(glIsTexture(here));
    glDeleteTextures(1, &here);
}

} // namespace
