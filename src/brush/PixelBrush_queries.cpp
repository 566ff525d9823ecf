// The effective brush of pixel strokes, the pixel tool shader and the questions the
// stroke code branches on.
#include "brush/PixelBrush.h"

#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Prefs.h"
#include "render/TykShader.h"

namespace {

// Without a layer the answer is 0, which useUndoQueing treats like any mode other than 2.
int currentTilingMode()
{
    const Layer* layer = FavelApp::instance().document().currentLayerOrRoot();
    return layer ? layer->mStatic.tilingMode : 0;
}

} // namespace

Brush PixelBrush::currentBrush(bool withFlow)
{
    // Kept between calls: when the current tool is not a pixel brush, the last brush built here is
    // used again, with hardness and flow refreshed.
    static Brush base;
    FavelApp& app = FavelApp::instance();
    PixelBrush* tool = app.getCurrentToolAsPixelBrush();
    const Brush kept = base;
    if (tool) {
        base = app.getCurrentPixelBrushPrototype();
        base.preview = kept.preview;
        base.previewHash = kept.previewHash;
    }
    // A brush without hardness support is treated as fully hard, whatever the tool's setting.
    base.hardness = base.supportsHardness ? toolHardness() : 1.0f;
    if (withFlow) {
        // Flow needs the support of both brush and tool. Clearing supportsFlow also makes
        // drawStrokePreview stamp its dab just once.
        if (base.supportsFlow && app.currentToolSupportsFlow())
            base.flow = app.getFlow();
        else
            base.supportsFlow = false;
    }
    // The tool's brush keeps its preview rendered for its settings (once per hash),
    // between strokes.
    if (tool) {
        // drawBrushPreview sets mDoingStroke while it draws its sample stroke, so a call arriving
        // from there does not start another preview.
        if (!mDoingStroke)
            updateBrushPreview(tool->mBrush);
        base.preview = tool->mBrush.preview;
        base.previewHash = tool->mBrush.previewHash;
    }
    return base;
}

void PixelBrush::setPixelTool(const std::string& name)
{
    FavelApp& app = FavelApp::instance();
    // The prototype is copied, changed and set back as a whole, so its other settings survive.
    Brush prototype = app.getCurrentPixelBrushPrototype();
    prototype.effectShader = name;
    app.setCurrentPixelBrushPrototype(prototype);
}

TykShader* PixelBrush::getPixelToolShader(const std::string& effectShader)
{
    // The shaders belong to the current GL context; a null one is looked up again.
    static int context = -2;
    static std::string lastName;
    static TykShader* lastShader = nullptr;
    static TykShader* paintShader = nullptr;
    FavelApp& app = FavelApp::instance();
    // A change of context drops the remembered effect as well, because a shader from the old
    // context must not be returned in the new one.
    if (context != app.currentGLContext() || !paintShader) {
        context = app.currentGLContext();
        paintShader = app.getPixelToolShader("Paint");
        lastName.clear();
        lastShader = nullptr;
    }
    // Other tools ignore the effect, and the cached one stays for the next painting tool.
    if (!app.usingPaintingTool())
        return paintShader;
    if (effectShader != lastName || !lastShader) {
        lastName = effectShader;
        // An empty name is no effect: nothing to look up.
        lastShader = effectShader.empty() ? nullptr : app.getPixelToolShader(effectShader);
    }
    if (!lastShader)
        return paintShader;
    // An eraser uses the effect only if its shader allows that; otherwise it erases with the plain
    // paint shader.
    if (app.usingEraseTool())
        return lastShader->mAllowEraser ? lastShader : paintShader;
    return lastShader;
}

TykShader* PixelBrush::getCurrentPixelToolShader()
{
    return getPixelToolShader(FavelApp::instance().getCurrentPixelBrushPrototype().effectShader);
}

bool PixelBrush::usingGPUBrushTool()
{
    if (!paintsOrErases())
        return false;
    switch (mScope) {
    case BDT::Freehand:
    case BDT::Line:
        return true;
    // Polygons count as brush strokes only while they are outlines; with the FilledPolygons
    // preference on, the answer is false.
    case BDT::SimplePolygon:
    case BDT::TwoAxisPolygon:
        return !Prefs::instance().FilledPolygons;
    default:
        return false;
    }
}

// Narrower than usingGPUBrushTool: lines and polygons never queue, nor does freehand in tiling
// mode 2.
bool PixelBrush::useUndoQueing() { return currentTilingMode() != 2 && usingGPUBrushTool() && mScope == BDT::Freehand; }

// Combining strokes requires undo queueing, so the preference alone has no effect in the other
// scopes.
bool PixelBrush::useDeferredBaking() { return Prefs::instance().CombinePixelStrokes && useUndoQueing(); }

bool PixelBrush::useSoftBaking()
{
    const TykShader* shader = getCurrentPixelToolShader();
    // With no shader at all the answer is false. The flag comes from the shader really in use,
    // which may be the paint fallback rather than the brush's effect.
    return shader && shader->mImmediateBaking;
}

float PixelBrush::toolHardness() { return FavelApp::instance().getCurrentPixelBrushPrototype().hardness; }
