/*
 * Builds, describes and checks the steps of a render path. The factories go through made() and
 * fill just the ids and settings their kind uses, leaving the rest at their defaults. verifyStep()
 * asks brokenBecause() for a reason, and toString() turns a broken step into the text that is
 * logged and that also keeps repeated reports quiet. Steps stay plain values that name buffers by
 * id, and getFBOMask() sums up which pool slots a whole path names.
 */
#include "render/RenderStep.h"

#include "document/Document.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/UtilStrings.h"

#include <cstdio>
#include <set>

namespace {

std::string layerName(const Document& document, int n)
{
    // -1, the default layerNum, is passed on to getLayer(), whose null result is handled below;
    // kCacheLayer (-2) and numbers past the end stop here.
    if (n < -1 || n >= document.getLayerCount())
        return "(No Layer)";
    const Layer* layer = document.getLayer(n);
    return layer ? layer->mStatic.name : "(No Layer)";
}

const char* cacheMark(bool cacheable) { return cacheable ? "[cacheable]" : ""; }

// A path is planned again for every scene, so a broken step is reported the
// first time its text is seen only.
bool firstReport(const std::string& text)
{
    static std::set<std::string> seen;
    constexpr size_t kRemembered = 1024;
    // Emptying the set at 1024 texts bounds its memory; the price is that a text seen before can
    // be reported once more. The text includes depth and free slots, so the same step planned at
    // another depth counts as new.
    if (seen.size() >= kRemembered)
        seen.clear();
    return seen.insert(text).second;
}

} // namespace

RenderStep RenderStep::made(int type, const std::string& note, int depth, int fbosLeft)
{
    // Buffer ids that a factory does not set stay at kNoFBO, which is how brokenBecause() tells a
    // missing input from a real slot such as 0.
    RenderStep s;
    s.type = type;
    s.name = note;
    s.depth = depth;
    s.fbosLeft = fbosLeft;
    return s;
}

RenderStep RenderStep::empty(int buffer, const std::string& note, int depth, int fbosLeft)
{
    RenderStep s = made(ClearZero, note, depth, fbosLeft);
    s.dstFBO = buffer;
    return s;
}

RenderStep RenderStep::layer(int layer, int buffer, const std::string& note, int depth, int fbosLeft)
{
    RenderStep s = made(Draw, note, depth, fbosLeft);
    s.layerNum = layer;
    s.dstFBO = buffer;
    return s;
}

RenderStep RenderStep::layerFastComposite(int layer, int buffer, const std::string& note, int depth, int fbosLeft)
{
    RenderStep s = made(DrawComposite, note, depth, fbosLeft);
    s.layerNum = layer;
    s.dstFBO = buffer;
    return s;
}

RenderStep RenderStep::composite(int layer, int source, int under, int target, const std::string& note, int depth,
                                 int fbosLeft)
{
    // This only prints: the step is built all the same, and verifyStep() turns it down for the
    // same matches.
    if (source == under || source == target || under == target)
        std::printf("Bad composite step!  FBOs match\n");
    RenderStep s = made(Composite, note, depth, fbosLeft);
    s.layerNum = layer;
    s.srcFBO = source;
    s.auxFBO = under;
    s.dstFBO = target;
    return s;
}

RenderStep RenderStep::postProcess(int layer, int buffer, const std::string& note, int depth, int fbosLeft)
{
    RenderStep s = made(PostProcess, note, depth, fbosLeft);
    s.layerNum = layer;
    // One buffer is both input and output, the case that brokenBecause() exempts through inPlace.
    s.srcFBO = s.dstFBO = buffer;
    return s;
}

RenderStep RenderStep::copy(int source, int target, const std::string& note, int depth, int fbosLeft)
{
    RenderStep s = made(Copy, note, depth, fbosLeft);
    s.srcFBO = source;
    s.dstFBO = target;
    return s;
}

RenderStep RenderStep::background(int buffer, const std::string& note, int depth, int fbosLeft)
{
    RenderStep s = made(ClearBackground, note, depth, fbosLeft);
    s.dstFBO = buffer;
    return s;
}

RenderStep RenderStep::clip(int layer, int source, int clipBuffer, int lower, int target, float opacity, int mode,
                            const std::string& note, int depth, int fbosLeft)
{
    RenderStep s = made(Clip, note, depth, fbosLeft);
    s.layerNum = layer;
    s.srcFBO = source;
    s.auxFBO = clipBuffer;
    // lower may be kNoFBO: brokenBecause() accepts a clip without it, while source, clip buffer
    // and target are required.
    s.lowerFBO = lower;
    s.dstFBO = target;
    s.opacity = opacity;
    s.clipMode = mode;
    return s;
}

RenderStep RenderStep::matchSize(int source, int target, const std::string& note, int depth, int fbosLeft)
{
    RenderStep s = made(MatchSize, note, depth, fbosLeft);
    s.srcFBO = source;
    s.dstFBO = target;
    return s;
}

std::string RenderStep::toString(const Document& document) const
{
    const std::string layer = layerName(document, layerNum);
    std::string text;
    switch (type) {
    case Draw:
        text = Util::swf("Draw %s to FBO %i %s", layer.c_str(), dstFBO, cacheMark(cacheable));
        break;
    case DrawComposite:
        text = Util::swf("Draw+Composite %s to FBO %i %s", layer.c_str(), dstFBO, cacheMark(cacheable));
        break;
    case Composite:
        text = Util::swf("Composite %s on FBO %i with FBO %i onto FBO %i %s", layer.c_str(), srcFBO, auxFBO, dstFBO,
                         cacheMark(cacheable));
        break;
    case PostProcess:
        text = Util::swf("Post-process FBO %i via %s", srcFBO, layer.c_str());
        break;
    case Copy:
        text = Util::swf("Copy FBO %i's contents onto FBO %i", srcFBO, dstFBO);
        break;
    case ClearBackground:
        text = Util::swf("Clear FBO %i to the background color", dstFBO);
        break;
    case ClearZero:
        text = Util::swf("Clear FBO %i to (0, 0, 0, 0)", dstFBO);
        break;
    case Clip:
        text = Util::swf("Clip FBO %i against FBO %i to FBO %i, stored on FBO %i", srcFBO, auxFBO, lowerFBO, dstFBO);
        break;
    case Overlay:
        text = Util::swf("Overlay FBO %i onto FBO %i. Color: %.2f, %.2f, %.2f, %.2f", srcFBO, dstFBO, double(color[0]),
                         double(color[1]), double(color[2]), double(color[3]));
        break;
    case MatchSize:
        text = Util::swf("Set FBO %i's size to that of FBO %i", dstFBO, srcFBO);
        break;
    default:
        Util::debuggerBreak("Invalid renderstep type %i", type);
        return "invalid selection.  Yo what kind of pizza you guys want?";
    }
    // A copy from 2 to 5 with the note "merge", depth 1 and 3 free slots reads "Copy FBO 2's
    // contents onto FBO 5(merge) (D=1, 3 FBOs left)".
    if (!name.empty())
        text += "(" + name + ")";
    return text + Util::swf(" (D=%i, %i FBOs left)", depth, fbosLeft);
}

bool RenderStep::validFBO(int id)
{
    return (id >= 0 && id < kPoolSize) || id == kPfxCacheFBO || id == kLowerCacheFBO || id == kUpperCacheFBO;
}

// Why the step cannot run, or null.
const char* RenderStep::brokenBecause() const
{
    // The kind is tested first because the flags below depend on it; the first test that fails
    // gives the reason.
    if (type < Draw || type > MatchSize)
        return "unknown kind";
    if (dstFBO == kNoFBO)
        return "no target";
    const bool readsSource = type == Composite || type == Clip || type == PostProcess || type == Copy ||
                             type == Overlay || type == MatchSize;
    const bool readsUnder = type == Composite || type == Clip;
    // A MatchSize step passes without a source, unlike the other kinds that read one.
    if ((readsSource && type != MatchSize && srcFBO == kNoFBO) || (readsUnder && auxFBO == kNoFBO))
        return "no input";
    // All four ids are tested, also those the kind does not read, so a stray 8 or 96 in an unused
    // field breaks the step too.
    for (int id : buffers()) {
        if (id != kNoFBO && !validFBO(id))
            return "unknown buffer";
    }
    if (readsUnder && (srcFBO == auxFBO || auxFBO == dstFBO))
        return "buffers match";
    const bool inPlace = type == PostProcess || type == MatchSize;
    if (!inPlace && readsSource && srcFBO == dstFBO)
        return "reads its own target";
    if (type == Clip && lowerFBO != kNoFBO && (lowerFBO == dstFBO || lowerFBO == srcFBO || lowerFBO == auxFBO))
        return "reads its own target";
    return nullptr;
}

bool RenderStep::verifyStep(const Document& document, bool quiet) const
{
    const char* reason = brokenBecause();
    if (!reason)
        return true;
    const std::string text = toString(document);
    // quiet is tested before firstReport(), so a quiet check does not mark the text as seen and a
    // later loud one still reports it.
    if (!quiet && firstReport(text)) {
        Loggin::instance()(LOG_ECHO, "Broken render step:  %s (%s)\n", text.c_str(), reason);
        Util::debuggerBreak("Broken render step");
    }
    return false;
}

int RenderPath::getFBOMask() const
{
    int mask = 0;
    const auto add = [&mask](int id) {
        // Ids -1 and 97 to 99 are left out: they are no pool slots, and shifting an int by them
        // would be undefined. Slots 0 and 3 give 1 | 8 = 9.
        if (id >= 0 && id < RenderStep::kPoolSize)
            mask |= 1 << id;
    };
    for (const RenderStep& s : steps) {
        for (int id : s.buffers())
            add(id);
    }
    // The result counts even when no step names it.
    add(resultFBO);
    return mask;
}
