#pragma once
// What the scene executor knows of a buffer's content without reading it back:
// a buffer that only clears have filled is blank (both attachments transparent
// black) or the canvas background (its picture the opaque canvas colour, its glow
// attachment black). A pass whose input is known to add nothing is replaced by
// the clear that leaves the same pixels, so that an empty layer or an empty
// document compiles and runs no shader whose work would not show.
#include <map>
#include <string>

class Layer;
class ShaderProperties;
struct DocData;

class BlankBuffers {
public:
    enum class Content { Unknown, Blank, Background };

    // Every buffer unknown again, as at the start of a scene.
    void forgetAll() { mContent.clear(); }
    Content of(int id) const;
    void set(int id, Content content);
    bool known(int id) const { return of(id) != Content::Unknown; }

    // What a clear to the background leaves: blank on a transparent canvas, the
    // background on an opaque one whose colour has full alpha (the Normal blend
    // gives back exactly that colour), else unknown.
    static Content background(const DocData& doc);

private:
    std::map<int, Content> mContent;
};

// Whether drawing the layer's cel at the frame leaves its buffer transparent: a
// plain layer without onion skins or cell lines whose cel is missing, or holds no
// cell and no outline, while no picked-up cells float (cellsFloating false).
bool layerDrawsNothing(const Layer& layer, int frame, bool cellsFloating);

// Whether the layer's opacity and glow strength at the frame are finite numbers,
// so that a transparent picture weighted by them stays exactly transparent.
bool finiteWeights(const Layer& layer, float frame);

// The blend mode a layer composites with, and its settings: the layer's own while
// they are enabled and the layer visible, else Normal (also without a layer).
std::string compositeBlend(Layer* layer, ShaderProperties& properties);
