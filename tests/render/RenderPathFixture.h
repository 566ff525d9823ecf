#pragma once
// Small layer trees for the render planner and the cache rewrite: layers added
// under a parent by type and name, masks, the current layer, and a path's steps
// as their texts.
#include "document/Favels.h"
#include "document/Layer.h"
#include "render/LayerTraversal.h"
#include "support/SmallDocument.h"

#include <string>
#include <vector>

class RenderPathFixture : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        mFast = app().mFastCompositing;
        // A started application's root is named by its new document, a bare one's
        // is not: name it as a new document does, whichever ran first.
        mRootName = layer(-1).mStatic.name;
        layer(-1).mStatic.name = "Root";
        mRender = RenderData();
        mRender.frame = 0.0f;
        mRender.name = "test";
    }

    void TearDown() override
    {
        app().mFastCompositing = mFast;
        layer(-1).mStatic.name = mRootName;
        SmallDocument::TearDown();
    }

    static int add(Layer::LayerType type, const std::string& name, int parent = -1)
    {
        Layer* layer = new Layer(type);
        layer->mStatic.name = name;
        layer->mParent = parent;
        app().adoptLayer(layer);
        app().getLayer(parent)->mChildren.push_back(layer->mNumber);
        return layer->mNumber;
    }

    static int addMask(int owner, const std::string& name)
    {
        Layer* mask = new Layer(Layer::LayerMask);
        mask->mStatic.name = name;
        mask->mParent = owner;
        app().adoptLayer(mask);
        app().getLayer(owner)->mStatic.maskLayer = mask->mNumber;
        return mask->mNumber;
    }

    static Layer& layer(int n) { return *app().getLayer(n); }

    static void blend(int n, const std::string& mode)
    {
        layer(n).mStatic.setBlendMode(mode);
        layer(n).getPropertiesForBlendShader(mode);
    }

    static void setCurrent(int n)
    {
        app().rebuildFramesAndLayers();
        app().setUndoSuspended(true);
        app().setLayerAndFrameDirectly(n, 0);
        app().setUndoSuspended(false);
    }

    // Four nested Multiply groups, each with a plain layer, and the masked layer "Deep" in
    // the innermost, which is current: each group holds what lies under it and its first
    // child's output, which leaves no slot for masking Deep. Returns Deep.
    static int poolStarvingTree()
    {
        int parent = -1;
        for (int i = 0; i < 4; ++i) {
            const int g = add(Layer::LayerGroup, "G" + std::to_string(i), parent);
            blend(g, "Multiply");
            add(Layer::LayerPlain, "Y" + std::to_string(i), g);
            parent = g;
        }
        const int deep = add(Layer::LayerPlain, "Deep", parent);
        addMask(deep, "Mask");
        setCurrent(deep);
        return deep;
    }

    static std::vector<std::string> texts(const std::vector<RenderStep>& steps)
    {
        std::vector<std::string> out;
        for (const RenderStep& s : steps)
            out.push_back(s.toString(app().document()));
        return out;
    }

    RenderPath plan(int layerNumber = -1, bool caching = false) const
    {
        return LayerTraversal(app().document(), mRender).createRenderPath(layerNumber, caching);
    }

    RenderData mRender;

private:
    bool mFast = true;
    std::string mRootName;
};
