#pragma once
// A small document for the layer tests: an empty layer table under a fresh root,
// 20 frames, default settings and no undo history; put back afterwards.
#include "document/Favels.h"
#include "document/Layer.h"

#include <gtest/gtest.h>

#include <string>

class LayerFixture : public ::testing::Test {
protected:
    static constexpr int kFrames = 20;

    void SetUp() override
    {
        reset();
        app().setNumAnimationFrames(kFrames);
    }

    void TearDown() override
    {
        reset();
        app().setNumAnimationFrames(1);
    }

    static FavelApp& app() { return FavelApp::instance(); }
    static Layer* root() { return app().getLayer(-1); }

    // A layer of the type on top of the parent's children (-1: the root).
    static Layer* add(Layer::LayerType type, int parent = -1, const std::string& name = "L")
    {
        Layer* layer = new Layer(type);
        layer->mStatic.name = name;
        app().adoptLayer(layer);
        layer->mParent = parent;
        app().getLayer(parent)->addChild(layer->mNumber, -1);
        return layer;
    }

    static Layer* addMask(Layer* owner)
    {
        Layer* mask = new Layer(Layer::LayerMask);
        app().adoptLayer(mask);
        mask->mParent = owner->mNumber;
        owner->mStatic.maskLayer = mask->mNumber;
        return mask;
    }

private:
    static void reset()
    {
        app().clearUndo();
        app().clearCels();
        app().clearLayers();
        *root() = Layer(Layer::LayerRoot);
        root()->cloneProperties();
        // The run-time buffers belong to the application; only the settings go back.
        app().getDocData().updateTo(DocData());
    }
};
