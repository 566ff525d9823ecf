// The check of a whole layer table read from outside: its links must form one
// tree under the root before anything walks them.
#include "document/Layer.h"

#include "foundation/UtilStrings.h"

#include <vector>

namespace {
// Proves that a layer table and its separately passed root form one tree, so that later walks can
// follow the links freely. run tests the table's size and slots first, then each layer's own
// links, then how often each layer is listed, and the depth last. That order is required: the
// later tests index the table with numbers that only the earlier ones have proved to be in range.
// The first failure leaves its text in problem and ends the run; the layers themselves are only
// read.
struct Check {
    const Layer& root;
    const std::vector<Layer*>& layers;
    std::string& problem;

    int count() const { return int(layers.size()); }
    // Leaves out -1 on purpose: the root is not in the table, and nothing may list it as a child
    // or mask.
    bool inTable(int n) const { return n >= 0 && n < count(); }

    // Returns false so that a test can set its message and leave in one statement.
    bool fail(const std::string& why)
    {
        problem = why;
        return false;
    }

    // Does no range check of its own, so ownLinks must have passed for the layer first.
    const Layer* parentOf(const Layer& layer) const { return layer.mParent == -1 ? &root : layers[size_t(layer.mParent)]; }

    bool ownLinks(const Layer& layer, int n)
    {
        // The root type is refused inside the table because a tree has a single root, the one
        // passed in.
        if (layer.mType < Layer::LayerPlain || layer.mType > Layer::LayerMask || layer.mType == Layer::LayerRoot)
            return fail(Util::swf("Layer %i has the bad type %i", n, int(layer.mType)));
        if (layer.mParent != -1 && !inTable(layer.mParent))
            return fail(Util::swf("Layer %i names parent %i, which does not exist", n, layer.mParent));
        return children(layer, n) && mask(layer, n);
    }

    bool children(const Layer& layer, int n)
    {
        const bool group = layer.mType == Layer::LayerGroup || layer.mType == Layer::LayerRoot;
        if (!group && !layer.mChildren.empty())
            return fail(Util::swf("Layer %i has children but is no group", n));
        for (int child : layer.mChildren) {
            if (!inTable(child))
                return fail(Util::swf("Layer %i names child %i, which does not exist", n, child));
            const Layer& c = *layers[size_t(child)];
            // Both ends of the link must agree. n is -1 when the root's children are tested, which
            // matches their mParent.
            if (c.mType == Layer::LayerMask || c.mParent != n)
                return fail(Util::swf("Layer %i lists layer %i, whose parent is %i", n, child, c.mParent));
        }
        return true;
    }

    // A mask and its owner have to name each other, and each side is tested when its own turn
    // comes. A mask may neither have a mask nor belong to one.
    bool mask(const Layer& layer, int n)
    {
        const int m = layer.mStatic.maskLayer;
        if (layer.mType == Layer::LayerMask) {
            // The root may have a mask too; its mask names parent -1.
            const Layer* owner = layer.mParent == -1          ? &root
                                 : inTable(layer.mParent) ? layers[size_t(layer.mParent)]
                                                          : nullptr;
            // The null test has to stand before the two that read the owner.
            if (m != -1 || !owner || owner->mType == Layer::LayerMask || owner->mStatic.maskLayer != n)
                return fail(Util::swf("Mask layer %i has no owner", n));
            return true;
        }
        if (m != -1 && (!inTable(m) || layers[size_t(m)]->mType != Layer::LayerMask || layers[size_t(m)]->mParent != n))
            return fail(Util::swf("Layer %i names mask %i, which is not its mask", n, m));
        return true;
    }

    // Every layer but a mask is listed exactly once, by the parent it names.
    bool listedOnce()
    {
        std::vector<int> listings(size_t(count()), 0);
        // These numbers index the array directly, because children has already checked them for
        // the root and the whole table.
        for (int child : root.mChildren)
            ++listings[size_t(child)];
        for (const Layer* layer : layers) {
            for (int child : layer->mChildren)
                ++listings[size_t(child)];
        }
        for (int n = 0; n < count(); ++n) {
            // children has matched every listing with the child's mParent, so a count of 1 means
            // the right parent. 0 is a layer its parent does not list, and 2 a number that appears
            // twice.
            const int wanted = layers[size_t(n)]->mType == Layer::LayerMask ? 0 : 1;
            if (listings[size_t(n)] != wanted)
                return fail(Util::swf("Layer %i is listed by %i parents", n, listings[size_t(n)]));
        }
        return true;
    }

    // Following parents from any layer reaches the root within the depth limit,
    // so there are no cycles either.
    bool shallow()
    {
        for (int n = 0; n < count(); ++n) {
            // A layer directly under the root has depth 1 and each parent step adds one. In a
            // cycle no layer has parent -1, so the count passes the limit and the loop ends.
            int depth = 1;
            const Layer* l = layers[size_t(n)];
            if (l->mType == Layer::LayerMask)
                l = parentOf(*l);
            for (; l->mParent != -1; l = parentOf(*l)) {
                if (++depth > Layer::kMaxDepth)
                    return fail(Util::swf("Layer %i lies deeper than %i levels or in a cycle", n, Layer::kMaxDepth));
            }
        }
        return true;
    }

    bool run()
    {
        if (count() > Layer::kMaxLayers)
            return fail(Util::swf("%i layers are more than %i", count(), Layer::kMaxLayers));
        if (root.mType != Layer::LayerRoot)
            return fail("The root layer is no root");
        for (int n = 0; n < count(); ++n) {
            // Excludes null slots before anything reads through them, and makes the slot index and
            // mNumber interchangeable from here on.
            if (!layers[size_t(n)] || layers[size_t(n)]->mNumber != n)
                return fail(Util::swf("Layer %i is missing or misnumbered", n));
        }
        // The root is not in the table, so the loop below would not reach it; -1 stands for its
        // number.
        if (!children(root, -1) || !mask(root, -1))
            return false;
        for (int n = 0; n < count(); ++n) {
            if (!ownLinks(*layers[size_t(n)], n))
                return false;
        }
        return listedOnce() && shallow();
    }
};
} // namespace

bool Layer::linksAreSound(const Layer& root, const std::vector<Layer*>& layers, std::string& problem)
{
    return Check{root, layers, problem}.run();
}
