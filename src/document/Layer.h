#pragma once
// STAND-IN: for the layer tree node (Layer) with its keyed properties, shaders and
// per-frame tables; it holds only what cels and key frames ask of their layer.
#include <vector>

class Cel;

class Layer {
public:
    enum LayerType { LayerPlain = 0, LayerAdjustment = 1, LayerGroup = 2, LayerRoot = 3, LayerMask = 4 };

    struct StaticProps {
        int pixelLayer = 0; // 1: the layer holds image cels
        int tilingMode = 0; // 2: Local Wrapping
    };

    explicit Layer(LayerType type) : mType(type) {}

    // The cel shown at a frame: the layer's cel with the latest first frame not after it.
    Cel* getCelAtFrame(int frame) const;

    std::vector<Cel*> mCels;
    int mNumber = -1;
    StaticProps mStatic;
    LayerType mType;
};
