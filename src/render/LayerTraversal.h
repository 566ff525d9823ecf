#pragma once
// Turns the layer tree into a render path for one render: per layer whether it
// is drawn into a buffer of its own, straight onto the buffer below it or
// flattened into its parent, with buffer ids taken from a pool of eight slots
// and each slot released as soon as no later step reads it. Planning reads the
// document and the render parameters only; it touches no GL object. One object
// plans one path.
#include "document/RenderData.h"
#include "render/RenderStep.h"

#include <array>
#include <vector>

class Document;
class Layer;

class LayerTraversal {
public:
    LayerTraversal(const Document& document, const RenderData& render);

    // The path of the whole document (layer -1) or of one layer composited over
    // transparency; the layer is drawn even when hidden.
    RenderPath createRenderPath(int layer, bool verticalCaching);

private:
    // The path of one subtree over in, the buffer holding what lies under it
    // inside its parent (-1 when nothing does).
    RenderPath getRenderPathForLayer(int layer, int in);
    // The steps of the layer's children over result, which they then replace.
    void addChildren(const Layer& parent, RenderPath& path, int& result);
    // Clips sub to the child's clipping base: the base's held output, or the base
    // drawn again.
    void clipToBase(int child, int base, RenderPath& sub, int lower);
    // Takes the first free pool slot for a step of layer; -1 when the pool is
    // full, and the layer is remembered as left out.
    int getFBO(int layer);
    void release(int slot);
    int fbosLeft() const;
    bool wholeFramePreview() const;
    bool shownWhileHidden(const Layer& layer, int n) const;
    float clipOpacity(const Layer* layer) const;
    // The nesting depth the next step is made with.
    int depth() const { return _depth; }

    const Document& mDocument;
    const RenderData mRender;
    const int mCelFrame;
    const int mIconFrame;

    std::array<bool, RenderStep::kPoolSize> FBOUsed{};
    int _depth = 0;
    bool canCache = true;
    bool gVerticalCaching = false;
    int clipFBO = -1;
    int clipFBOLayer = -1;
    int gAuditionLayer = -1;
    std::vector<int> mStarved;
};
