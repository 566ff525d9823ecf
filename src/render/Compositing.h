#pragma once
// The render steps that combine buffers: a layer blended over the buffer below
// through its blend-mode shader, the layer's post effects ping-ponging between the
// target and a swap buffer, and a buffer clipped or masked by another. Every one
// runs one shader over a full-buffer quad.
#include "document/RenderData.h"
#include "foundation/QMath.h"

#include <string>

class CelDrawing;
class Document;
class Layer;
class RenderHost;
class ShaderCatalogue;
class ShaderProperties;
class TykFBO;
class TykShader;
struct GLResources;

class Compositing {
public:
    Compositing(GLResources& gl, ShaderCatalogue& shaders, const Document& document, RenderHost& host,
                CelDrawing& cels);

    // The layer's buffer over the one below through its blend mode.
    void compositeBuffers(RenderData render, TykFBO* layerBuffer, TykFBO* lowerBuffer, TykFBO* destination);
    // One full-buffer pass of a blend or post-effect shader; region is x, top edge,
    // width, height in buffer pixels, all 0 for the whole buffer. The pass keeps
    // what it hands its next pass in scratch (two textures), the effect cache when
    // none is given; it is sized to the destination. A scratch given is cleared
    // at the first pass only for a shader that samples it.
    void processLayer(RenderData render, Layer* layer, const ShaderProperties& properties, TykShader* shader,
                      TykFBO* destination, TykFBO* input, int lowerTexture, int pass, int attachment,
                      QMath::Vec4 region, float strength, TykFBO* scratch = nullptr);
    // The layer's post effects, ping-ponging with swap; the result ends in target.
    // dump writes each pass into the render-step dump.
    void postProcessBuffer(RenderData render, TykFBO* target, TykFBO* swap, bool dump);
    void clipFBO(TykFBO* input, TykFBO* clip, TykFBO* lower, TykFBO* destination, int attachment, int clipMode,
                 float maskOpacity);

    // Seconds spent in post effects during the scene (the scene resets it).
    float postEffectSeconds = 0.0f;
    // The shader being edited: its passes over the current layer draw their overlay.
    std::string mOverlayShaderName;

private:
    void setPassUniforms(TykShader& shader, const RenderData& render, Layer* layer, const ShaderProperties& properties,
                         const TykFBO& input, int pass, float strength);
    void takePreviewIcon(const RenderData& render, Layer& layer, TykFBO& target, QMath::Vec4 area);
    bool tiledDocument() const;

    GLResources& mGL;
    ShaderCatalogue& mShaders;
    const Document& mDocument;
    RenderHost& mHost;
    CelDrawing& mCels;
};
