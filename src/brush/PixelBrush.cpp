/*
 * Sets up the state that pixel tools share and gives each new tool its own brush. The first
 * constructor fills the presets and the hardness and flow settings, which saveSharedSettings later
 * copies back into the preferences. Later constructors skip that step, so they leave changed
 * settings alone.
 */
#include "brush/PixelBrush.h"

#include "files/UndoLinker.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"

namespace {

// The presets when the built-in file yields none: a default brush, a hard-edged
// square one and the pencil.
std::vector<Brush> fallbackPresets()
{
    Brush square;
    square.supportsHardness = false;
    square.shape = BrushShape::Square;
    // Copied once the shape is set, so the pencil is square too; hardness support is then switched
    // back on.
    Brush pencil = square;
    pencil.supportsHardness = true;
    pencil.name = "Pencil";
    pencil.subPixel = pencil.supportsFlow = false;
    return {Brush(), square, pencil};
}

// A list read from a file replaces the one it stands for only when it holds a brush.
void replaceIfAny(std::vector<Brush>& list, std::vector<Brush> read)
{
    if (!read.empty())
        list = std::move(read);
}

} // namespace

PixelBrush::PixelBrush(BDT::Scope scope, BDT::Action action) : BasicDrawingTool(scope, action)
{
    static bool sharedStateInited = false;
    if (!sharedStateInited) {
        sharedStateInited = true;
        initSharedState();
    }
    mIgnoreInterrupts = false;
    // front() needs a non-empty list: the three fallbacks stay whenever the file yields no brush.
    mBrush = brushPresets.front();
}

PixelBrush::~PixelBrush() = default;

void PixelBrush::initSharedState()
{
    const Prefs& prefs = Prefs::instance();
    brushHardness = prefs.PixelBrushHardness;
    eraserHardness = prefs.PixelEraserHardness;
    useBrushFlow = prefs.PixelBrushFlow;
    useEraserFlow = prefs.PixelEraserFlow;
    brushPresets = fallbackPresets();
    replaceIfAny(brushPresets, Brush::readBrushFile("./Resources/Pixel Brushes.xml"));
    // The user list has no fallback, so it can stay empty.
    replaceIfAny(userBrushPresets, Brush::readBrushFile(Loggin::logDirectory() + "Brushes.xml"));
}

void PixelBrush::saveSharedSettings()
{
    Prefs& prefs = Prefs::instance();
    prefs.PixelBrushHardness = brushHardness;
    prefs.PixelEraserHardness = eraserHardness;
    prefs.PixelBrushFlow = useBrushFlow;
    prefs.PixelEraserFlow = useEraserFlow;
}

void PixelBrush::setBrushPrototype(const Brush& prototype)
{
    if (prototype.hash() != mBrush.hash())
        mBrush = prototype;
}

void PixelBrush::resetStrokeMask()
{
    const PixelSharedInfo info = gatherSharedData();
    // Resizes and clears in one go: a 64 x 32 area gives 2048 zero weights, whatever the mask held
    // before.
    strokeMask.assign(size_t(info.width) * size_t(info.height), 0.0f);
}
