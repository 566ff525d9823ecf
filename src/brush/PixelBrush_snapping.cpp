// The pixel tools' snapping: pixel centres, grid vertices and snap targets, and lines
// bent onto the directions a pixel staircase draws cleanly, whose staircase the pixel
// line from the anchor then follows.
#include "brush/PixelBrush.h"

#include "document/Cel.h"
#include "document/Favels.h"
#include "foundation/UtilMath.h"

#include <cmath>
#include <initializer_list>
#include <vector>

using QMath::IVec2;
using QMath::Vec3;

namespace {

// The direction is expected to have unit length: its dot products are compared between angles and
// used as lengths along it.
struct PixelAngle {
    Vec3 direction;
    RasterPattern pattern;
};

PixelAngle angleOf(std::initializer_list<IVec2> steps)
{
    PixelAngle a;
    for (const IVec2& s : steps)
        a.pattern.steps[a.pattern.count++] = s;
    a.pattern.finishInit();
    a.direction = a.pattern.direction;
    return a;
}

// The four directions of 0, 45, 90 and 135 degrees (y down) with their single steps.
const std::vector<PixelAngle>& someAngles()
{
    static const std::vector<PixelAngle> angles = [] {
        std::vector<PixelAngle> a{angleOf({{1, 0}}), angleOf({{1, 1}}), angleOf({{0, 1}}), angleOf({{1, -1}})};
        // The direction is turned round while the pattern keeps the step (1, -1). Both lie on the
        // same line, and the choice of an angle ignores the sign.
        a[3].direction = Vec3(-1, 1, 0) * float(M_SQRT1_2);
        return a;
    }();
    return angles;
}

// Twelve staircases from 0 to 161.57 degrees; a direction's sign does not matter.
const std::vector<PixelAngle>& allAngles()
{
    // Each direction is the sum of its steps: (1, 0), (1, 0), (1, 1) add up to (3, 1), which is
    // 18.43 degrees.
    static const std::vector<PixelAngle> angles{
        angleOf({{1, 0}}),           angleOf({{1, 0}, {1, 0}, {1, 1}}),    angleOf({{1, 0}, {1, 1}}),
        angleOf({{1, 1}}),           angleOf({{0, 1}, {1, 1}}),            angleOf({{0, 1}, {0, 1}, {1, 1}}),
        angleOf({{0, 1}}),           angleOf({{0, 1}, {0, 1}, {-1, 1}}),   angleOf({{0, 1}, {-1, 1}}),
        angleOf({{1, -1}}),          angleOf({{-1, 0}, {-1, 1}}),          angleOf({{-1, 0}, {-1, 0}, {-1, 1}}),
    };
    return angles;
}

float columnLength(const QMath::Matrix& m) { return Vec3(m[0], m[1], m[2]).length(); }

// Canvas units (mirrored, as the tools hand points) to image pixels and back.
Vec3 toImagePixels(Vec3 pos, const QMath::Matrix& inverse, const ImageData& image)
{
    const Vec3 q = inverse.xformPt(Vec3(pos.x, -pos.y, pos.z));
    // The unit square's y runs up and image rows run down. In a 200 by 100 image, (0.25, 0.75)
    // becomes pixel position (50, 25).
    return Vec3(float(image.width) * q.x, float(image.height) * (1.0f - q.y), pos.z);
}

Vec3 toCanvas(Vec3 p, const QMath::Matrix& transform, const ImageData& image)
{
    const Vec3 q = transform.xformPt(Vec3(p.x / float(image.width), 1.0f - p.y / float(image.height), 0.0f));
    return Vec3(q.x, -q.y, p.z);
}

Vec3 pixelCentre(Vec3 p) { return Vec3(std::floor(p.x) + 0.5f, std::floor(p.y) + 0.5f, p.z); }

} // namespace

// Works in image pixels. An angleIndex of -1 asks for the closest direction and receives its
// index; a valid index holds that direction. From (10.5, 10.5) to (20.5, 13.5) the four-angle set
// picks the horizontal, and the full set picks the 3 to 1 staircase. The early returns leave
// gLinePattern as it was.
Vec3 snapPointToPixelAngle(Vec3 from, Vec3 to, int& angleIndex, bool useAllAngles, bool wholePixels)
{
    FavelApp& app = FavelApp::instance();
    // Becomes screen pixels per image pixel, so that the first threshold below is a distance on
    // the screen: no direction is settled until the pointer has moved 4 screen pixels.
    float scale = app.view().zoom();
    if (const ImageData* image = PixelBrush::currentImage())
        scale *= columnLength(app.mCurrentLayerTransform) * columnLength(PixelBrush::currentImageTransform()) /
            float(image->width);
    const Vec3 d = to - from;
    if (angleIndex == -1 && !useAllAngles && scale * d.length() < 4.0f)
        return from;
    if (d.length() < (useAllAngles ? 0.3f : 1.3f))
        return from;
    const std::vector<PixelAngle>& angles = useAllAngles ? allAngles() : someAngles();
    // An index outside the chosen list is treated like -1, as the two lists differ in length.
    if (angleIndex < 0 || angleIndex >= int(angles.size())) {
        float best = 0.0f;
        angleIndex = -1;
        for (size_t i = 0; i < angles.size(); ++i) {
            const float dot = std::fabs(angles[i].direction.dot(d));
            if (dot > best) {
                best = dot;
                angleIndex = int(i);
            }
        }
        if (angleIndex == -1)
            return to;
    }
    const PixelAngle& angle = angles[size_t(angleIndex)];
    const double t = double(d.dot(angle.direction)) + 0.01;
    Vec3 q(float(from.x + t * angle.direction.x), float(from.y + t * angle.direction.y),
           float(from.z + t * angle.direction.z));
    if (useAllAngles) {
        // The end is moved to the last pixel the staircase really reaches, keeping the start's
        // fraction within its pixel.
        const IVec2 a(int(from.x), int(from.y));
        const std::vector<IVec2> walk = Util::getPatternLine(a, IVec2(int(to.x), int(to.y)), angle.pattern);
        if (!walk.empty()) {
            q.x = float(walk.back().x) + (from.x - float(a.x));
            q.y = float(walk.back().y) + (from.y - float(a.y));
        }
    }
    if (wholePixels)
        q = pixelCentre(q);
    PixelBrush::gLinePattern = angle.pattern;
    return q;
}

// Picks the mode snapMouse acts on: 0 leaves the point free, 5 takes the pixel centre, 3 grid
// vertices and extra points, 2 an angle from the anchor while Shift is down, and 1 a held freehand
// direction. With the grid disabled, Shift gives 2 in place of 3.
int PixelBrush::getSnapMode()
{
    FavelApp& app = FavelApp::instance();
    static bool lastShift = app.shiftDown();
    const bool shift = app.shiftDown(), shiftBefore = lastShift;
    // Must be updated before any return, since the freehand test compares this call with the one
    // before.
    lastShift = shift;
    const int shiftSnap = shift && !app.getDocData().gridDisabled ? 1 : 0;
    const int plain = currentBrush(true).subPixel ? 0 : 5;
    if (mScope == BDT::Line && !mMouseIsDown && !shiftSnap)
        return plain;
    if (mSelectionMode == BDT::MoveSelection)
        return 2 + shiftSnap;
    if (mScope == BDT::SimplePolygon || mScope == BDT::TwoAxisPolygon)
        return !mDoingStroke && !shiftSnap ? plain : 2 + shiftSnap;
    if (mScope == BDT::Line || (mScope == BDT::Lasso && lassoIsPolygon()))
        return 2 + shiftSnap;
    if (!mMouseIsDown)
        return plain;
    if (mAction == BDT::Gradient || mAction == BDT::Noise || mScope == BDT::FillRegion)
        return 2;
    // Shift has to be down for two calls running. The first call still returns the plain mode,
    // which makes snapMouse set the anchor where Shift was pressed.
    if (mScope == BDT::Freehand && shiftBefore && shift && mAction != BDT::Select)
        return 1;
    return plain;
}

Vec3 PixelBrush::snapMouse(Vec3 pos)
{
    const ImageData* image = currentImage();
    if (!image)
        return pos;
    const int mode = getSnapMode();
    if (mode == 3) {
        mAnchor = snapToVertexOrExtraPoints(pos);
        return mAnchor;
    }
    FavelApp& app = FavelApp::instance();
    const QMath::Matrix transform = currentImageTransform(), inverse = transform.inverse();
    Vec3 p = toImagePixels(pos, inverse, *image);
    if (mode == 0 || mode == 5) {
        // Unconstrained movement forgets the held direction and drags the anchor along, so a later
        // constraint starts from the latest point.
        mAngleSnapIndex = -1;
        if (mode == 5)
            p = pixelCentre(p);
        mAnchor = toCanvas(p, transform, *image);
    }
    const Vec3 anchor = toImagePixels(mAnchor, inverse, *image);
    const bool wholePixels = !currentBrush(true).subPixel;
    if (mode == 2 && app.shiftDown()) {
        // A local index makes the direction be chosen anew at every move, whereas mode 1 keeps its
        // choice in mAngleSnapIndex.
        int index = -1;
        const bool all =
            mScope == BDT::Line || mScope == BDT::TwoAxisPolygon || (mScope == BDT::Lasso && lassoIsPolygon());
        p = snapPointToPixelAngle(anchor, p, index, all, wholePixels);
    } else if (mode == 1) {
        p = snapPointToPixelAngle(anchor, p, mAngleSnapIndex, false, wholePixels);
    }
    const Vec3 result = toCanvas(p, transform, *image);
    Vec3 target = pos;
    // Ten screen pixels expressed in canvas units, so the pull of a target feels the same at any
    // zoom.
    const float tenScreenPixels = 10.0f / (app.view().zoom() * columnLength(app.mCurrentLayerTransform));
    if (shouldSnapToExtraPoints() && snapToExtraPoints(target, tenScreenPixels)) {
        // The target need not lie on the chosen direction, so the staircase picked above is
        // dropped for the default pattern.
        gLinePattern = RasterPattern();
        return target;
    }
    return result;
}
