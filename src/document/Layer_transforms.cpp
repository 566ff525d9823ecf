// A layer's matrix per frame, the repair of impossible transform values, the
// canvas and raster areas it covers in a render, the border its effects need,
// and whether the render pipeline may take its cheaper paths.
#include "document/Layer.h"

#include "brush/PixelBrush.h"
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/RenderData.h"
#include "foundation/Loggin.h"
#include "render/RenderPadding.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <utility>
#include <vector>

namespace {
// Turns a layer's keyed transform into matrices, and those matrices into the areas and borders a
// render needs. Matrices chain from the layer up through its parents. getDrawAreaOnCanvas applies
// that chain to the cel's bounds, getRasterArea scales the result to raster pixels, and
// getRenderPadding measures how far the unpadded raster area hangs over the render's edges. The
// two tests at the end only read layer settings and render flags. checkAndFixTransformSanity is
// the one function here that changes the layer.
constexpr float kTransformLimit = 99999.0f;
constexpr float kMinSaneScale = 0.01f;
constexpr float kMaxSaneScale = 10000.0f;
// Starts the corner search in getDrawAreaOnCanvas: low begins at +99999 and high at -99999, so the
// first corner inside that range replaces both.
constexpr float kNoPoint = 99999.0f;

bool withinLimit(float v)
{
    return std::fabs(v) <= kTransformLimit; // false for NaN
}

// Tests the magnitude, so a mirrored scale such as -1 passes while 0 and 0.005 fail. NaN fails
// both comparisons.
bool saneScale(float v)
{
    return std::fabs(v) >= kMinSaneScale && std::fabs(v) <= kMaxSaneScale;
}

// Truncation towards zero that stays defined for any float.
int toInt(double v)
{
    // Only NaN differs from itself. It has to leave here because clamp would hand it on and its
    // conversion to int is undefined.
    if (!(v == v))
        return 0;
    // The limits are compared as doubles because a float cannot hold INT_MAX exactly; an unclamped
    // cast of a larger value would be undefined.
    return int(std::clamp(v, double(INT_MIN), double(INT_MAX)));
}

bool isZero(QMath::Vec4 v)
{
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f && v.w == 0.0f;
}

const DocData& doc()
{
    return FavelApp::instance().getDocData();
}
} // namespace

QMath::Matrix Layer::getTransformi(int frame, bool withParents) const
{
    const QMath::Matrix own = dynamicDataf(float(frame) + 0.0001f).getTransform(mStatic.pivot);
    // The parent's matrix stands on the left, so the recursion builds root * ... * parent * own.
    return withParents ? getParentTransformi(frame) * own : own;
}

// Recurses with getTransformi until getParentLayer returns null at the root. There is no step
// limit, so the parent links must be free of cycles.
QMath::Matrix Layer::getParentTransformi(int frame) const
{
    const Layer* parent = getParentLayer();
    return parent ? parent->getTransformi(frame, true) : QMath::Matrix();
}

// Frame 0 is judged by its values, later frames by their key flag alone: a key at frame 12 counts
// even if it holds neutral values. A pivot away from the origin counts too.
bool Layer::hasTransform() const
{
    const DynamicProps& first = mDynamic[0];
    if (first.x != 0.0f || first.y != 0.0f || first.angle != 0.0f || first.scaleX != 1.0f || first.scaleY != 1.0f)
        return true;
    for (size_t f = 1; f < size_t(kFrames); ++f) {
        if (mDynamic[f].transformKey)
            return true;
    }
    return mStatic.pivot.length() != 0.0f;
}

void Layer::checkAndFixTransformSanity()
{
    Loggin& log = Loggin::instance();
    QMath::Vec3& pivot = mStatic.pivot;
    if (!withinLimit(pivot.x) || !withinLimit(pivot.y)) {
        log(LOG_WARN, "Layer %i has bad pivot:  %.2f, %.2f.  Fixing\n", mNumber, double(pivot.x), double(pivot.y));
        // One bad coordinate resets the whole pivot.
        pivot = QMath::Vec3(0, 0, 0);
    }
    ShaderProperties& transform = mBuiltIn[TransformRow];
    // Frame 0 and the keys: the other frames are refilled from them.
    std::vector<int> frames{0};
    for (const KeyFlags::Key& key : transform.keyFlags.keys()) {
        // Frame 0 is already in the list, so a key there must not add it a second time.
        if (key.frame > 0)
            frames.push_back(key.frame);
    }
    for (int f : frames) {
        for (const char* name : {"X", "Y", "Angle", "ScaleX", "ScaleY"}) {
            GUIUniform* u = transform.getProperty(name);
            if (!u)
                continue;
            QMath::Vec4 v = std::as_const(u->values)[size_t(f)];
            // The first letter is enough, since ScaleX and ScaleY are the only names in this list
            // that begin with S.
            const bool scale = name[0] == 'S';
            if (scale ? saneScale(v.x) : withinLimit(v.x))
                continue;
            log(LOG_WARN, "Layer %i has bad %s at frame %i:  %.2f\n", mNumber, name, f, double(v.x));
            // The neutral value depends on the property: a scale of 0 would collapse the layer, so
            // scales return to 1 and the others to 0.
            v.x = scale ? 1.0f : 0.0f;
            u->values.set(size_t(f), v);
        }
    }
    // Must follow the repairs, because the frames between keys are derived from the values just
    // corrected.
    transform.interpolate();
}

// An area is left, top, width, height with y growing upwards, so the bottom is y - w. Bounds of
// (10, 50, 20, 30) cover x 10 to 30 and y 20 to 50. Without a cel at the frame the result is all
// zero.
QMath::Vec4 Layer::getDrawAreaOnCanvas(float frame, bool transformed) const
{
    Cel* cel = hasCels() ? getCelAtFrame(toInt(frame)) : nullptr;
    if (!cel)
        return QMath::Vec4(0, 0, 0, 0);
    const QMath::Vec4 b = cel->getRoughBounds();
    if (!transformed)
        return b;
    const QMath::Matrix m = getTransformf(frame, true);
    QMath::Vec3 low(kNoPoint, kNoPoint, 0), high(-kNoPoint, -kNoPoint, 0);
    // All four corners are needed, because after a rotation any of them can become an extreme.
    for (QMath::Vec3 corner : {QMath::Vec3(b.x, b.y - b.w, 0), QMath::Vec3(b.x + b.z, b.y - b.w, 0),
                               QMath::Vec3(b.x + b.z, b.y, 0), QMath::Vec3(b.x, b.y, 0)}) {
        const QMath::Vec3 p = m.xformPt(corner);
        low = QMath::Vec3(std::min(low.x, p.x), std::min(low.y, p.y), 0);
        high = QMath::Vec3(std::max(high.x, p.x), std::max(high.y, p.y), 0);
    }
    return QMath::Vec4(low.x, high.y, high.x - low.x, high.y - low.y);
}

// Takes the maximum, not the sum: a blend set asking for 4 and a post effect asking for 10 give
// 10.
int Layer::largestEffectPadding(int frame, float zoom) const
{
    int pad = 0;
    if (const ShaderProperties* blend = findBlendSet(mStatic.blendMode))
        pad = blend->getPaddingValue(frame, zoom, 0);
    for (const std::shared_ptr<ShaderProperties>& set : mPostEffects)
        pad = std::max(pad, set->getPaddingValue(frame, zoom, 0));
    return pad;
}

QMath::Vec4 Layer::getRasterArea(const RenderData& r, bool noPadding) const
{
    // All zero means that no limited area can be given, not that the layer is empty. A layer with
    // cels but none at this frame still gets a small area, since the size below adds 1.
    const QMath::Vec4 none(0, 0, 0, 0);
    if (!hasCels() || r.fullRender || mStatic.tilingMode != 0)
        return none;
    if (mBuiltIn[GridRow].enabled && !mStatic.hideGridOnEmpty)
        return none; // grid lines cover the whole canvas
    if (mStatic.pixelLayer == 1 && FavelApp::instance().getCurrentLayer() == mNumber && PixelBrush::mDoingStroke)
        return none;
    const QMath::Vec4 a = getDrawAreaOnCanvas(r.frame, true);
    const float px = r.panX + a.x, py = r.panY + a.y;
    const float pad = noPadding ? 0.0f : float(largestEffectPadding(toInt(r.frame), r.zoom));
    const float halfWidth = float(r.width / 2), halfHeight = float(r.height / 2);
    // The canvas origin lies at the middle of the render. With a 200 by 100 render, zoom 2, and no
    // pan or padding, the area (10, 20, 30, 5) becomes left 120, top 90, width 61, height 11. The
    // pad moves left and top outwards once and widens the size twice, so it covers both sides.
    return QMath::Vec4(std::floor(halfWidth + px * r.zoom + float(r.paddingX) - pad),
                       std::floor(halfHeight + py * r.zoom + float(r.paddingX) + pad),
                       std::ceil(a.z * r.zoom + 2 * pad + 1), std::ceil(a.w * r.zoom + 2 * pad + 1));
}

int Layer::getRenderPadding(const RenderData& r, bool fitToArea) const
{
    if (!mStatic.visible)
        return 0;
    // This is the upper limit of the result; the code after it can only reduce it to what the
    // layer's position needs.
    int p = largestEffectPadding(toInt(r.frame), r.zoom);
    if (hasCels()) {
        p = std::max(p, RenderPadding::glowMargin(r.zoom, doc().glowRadius, doc().glowOff != 0, r.fullRender));
    }
    if (!fitToArea || r.fullRender || mStatic.tilingMode != 0)
        return p;
    const QMath::Vec4 a = getRasterArea(r, true);
    if (isZero(a))
        return 0;
    // Left, right, top and bottom edges in raster pixels, with the top being the larger y.
    const int x0 = toInt(a.x), x1 = toInt(double(a.x) + a.z), yt = toInt(a.y), yb = toInt(double(a.y) - a.w);
    int e = 0;
    // Each side counts only if the area reaches into the padded render at all. With width 200 and
    // p 20, an area from -8 to 60 needs 8, one from -500 to 60 is cut to 20 at the end, and one
    // wholly inside needs 0.
    if (x1 > -p)
        e = std::max(0, -x0);
    if (r.width + p > x0)
        e = std::max(e, x1 - r.width);
    if (r.height + p > yb)
        e = std::max(e, yt - r.height);
    if (yt > -p)
        e = std::max(e, -yb);
    return std::min(e, p);
}

bool Layer::layerCanFastComposite(const RenderData& r) const
{
    if (r.analysisRender || r.noShortcuts || r.fullRender || !FavelApp::instance().mFastCompositing)
        return false;
    if (mType != LayerPlain || mStatic.blendMode != "Normal" || hasActivePostShaders() || doc().canvasMode != 0)
        return false;
    if (isClippingMask() || mStatic.clipped || getMaskLayer())
        return false;
    // Refuses only when the glow is on and inverted; with the glow off, the invert setting has no
    // effect.
    return !(!doc().glowOff && doc().glowInvert);
}

bool Layer::groupCanBeFlattened(const RenderData& r) const
{
    if (r.analysisRender || r.noShortcuts || r.fullRender || FavelApp::instance().getCurrentLayer() == mNumber)
        return false;
    // The root passes without the opacity, blend and child tests that a group must meet.
    if (mType == LayerRoot)
        return true;
    if (mType != LayerGroup)
        return false;
    const DynamicProps d = dynamicDataf(r.frame);
    if (d.opacity != 1.0f || d.glow != 1.0f || mStatic.blendMode != "Normal" || hasActivePostShaders())
        return false;
    if (mStatic.clipped || getMaskLayer())
        return false;
    // Looks at direct children only, and a child number without a layer refuses as well.
    for (int n : mChildren) {
        const Layer* child = FavelApp::instance().getLayer(n);
        if (!child || child->mStatic.blendMode != "Normal")
            return false;
        // An adjustment layer acts on the siblings beneath it, as getPostAffectors shows, so a
        // visible one with active shaders keeps the group separate.
        if (child->mType == LayerAdjustment && child->mStatic.visible && child->hasActivePostShaders())
            return false;
    }
    return true;
}
