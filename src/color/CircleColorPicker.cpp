/*
 * Draws a floating colour wheel and turns pointer input into the painting colour: a hue ring
 * around a saturation and value triangle, with swatches, small buttons and recent colours about
 * it. Geometry is kept relative to the centre mPos, and one hit test, whatsThisDo, serves presses,
 * releases, the cursor and highlights. A press fixes the zone in mDragZone, and later moves act on
 * that zone until the release clears it. The colour lives here as hue, saturation and value;
 * setColor pushes it to the application, and update pulls in foreground changes made elsewhere.
 */
#include "color/CircleColorPicker.h"

#include "color/PaintingColor.h"
#include "commands/Akt.h"
#include "document/Favels.h"
#include "foundation/UtilGUIHooks.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

using QMath::IVec2;
using QMath::Vec3;
using QMath::Vec4;

namespace {

FavelApp& app() { return FavelApp::instance(); }

float length(IVec2 d) { return std::sqrt(float(d.x * d.x + d.y * d.y)); }

Vec3 toVec3(IVec2 p) { return Vec3(float(p.x), float(p.y), 0.0f); }
// The casts cut toward zero, so -3.7 becomes -3 and 3.7 becomes 3.
IVec2 truncated(Vec3 p) { return IVec2(int(p.x), int(p.y)); }
Vec3 rgb(Vec4 c) { return Vec3(c.x, c.y, c.z); }

void drawCircle(Vec3 centre, float radius, bool filled)
{
    // Larger circles get more segments: a radius of 100 gives 49. The loop runs to k == n,
    // repeating the first point to close the circle.
    const int n = int(0.25f * radius + 24);
    glBegin(filled ? GL_TRIANGLE_FAN : GL_LINE_STRIP);
    if (filled)
        glVertex2f(centre.x, centre.y);
    for (int k = 0; k <= n; ++k) {
        const float a = float(k) * 6.28318f / float(n);
        glVertex2f(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
    }
    glEnd();
}

void grey(float g, float a = 1.0f) { glColor4f(g, g, g, a); }

// Emits just the two vertices, so it must be called between glBegin(GL_LINES) and glEnd.
void line(float x0, float y0, float x1, float y1)
{
    glVertex2f(x0, y0);
    glVertex2f(x1, y1);
}

void square(Vec3 centre, float half, float fill)
{
    grey(fill);
    glRectf(centre.x - half, centre.y - half, centre.x + half, centre.y + half);
    grey(0.6f);
    glBegin(GL_LINE_LOOP);
    glVertex2f(centre.x - half, centre.y - half);
    glVertex2f(centre.x + half, centre.y - half);
    glVertex2f(centre.x + half, centre.y + half);
    glVertex2f(centre.x - half, centre.y + half);
    glEnd();
}

} // namespace

// Finds weights that sum to 1 and rebuild p from a, b and c, by solving a two by two system of dot
// products. The midpoint of a and b gives (0.5, 0.5, 0). It works on colours as well as positions,
// but the three corners must not lie on one line, or n is 0.
Vec3 Barycentric(Vec3 p, Vec3 a, Vec3 b, Vec3 c)
{
    const Vec3 e0 = b - a, e1 = c - a, e2 = p - a;
    const float d00 = e0.dot(e0), d01 = e0.dot(e1), d11 = e1.dot(e1);
    const float d20 = e2.dot(e0), d21 = e2.dot(e1);
    const float n = d00 * d11 - d01 * d01;
    const float v = (d11 * d20 - d01 * d21) / n;
    const float w = (d00 * d21 - d01 * d20) / n;
    return Vec3(1.0f - v - w, v, w);
}

CircleColorPicker::CircleColorPicker()
{
    mPos = Vec3(400, 400, 0);
    mModal = false;
}

// The triangle's corners sit on the inner circle at 0, 120 and 240 degrees: for a radius of 100,
// about (100, 0), (-50, 87) and (-50, -87). The inside test in whatsThisDo depends on this turning
// order.
Vec3 CircleColorPicker::hueCorner() const { return Vec3(mInnerRadius, 0, 0); }
Vec3 CircleColorPicker::whiteCorner() const { return Vec3(-0.5000075f * mInnerRadius, 0.8660211f * mInnerRadius, 0); }
Vec3 CircleColorPicker::blackCorner() const
{
    return Vec3(-0.49998504f * mInnerRadius, -0.86603403f * mInnerRadius, 0);
}

// Layout, hit test and drawing share this cap of 10, so an index found by one is valid in the
// others.
int CircleColorPicker::recentCount() const { return std::min(int(app().getPalette().recentColors().size()), 10); }

IVec2 CircleColorPicker::relativeMouse() const { return truncated(mMouseOffset); }

Vec4 CircleColorPicker::foreground() const { return PaintingColor::get(app()); }

Vec4 CircleColorPicker::getRGBColor() const { return PaintingColor::hsv(mHue, mSaturation, mValue); }

IVec2 CircleColorPicker::posOnPalette(int i) const
{
    const int m = recentCount();
    const float r = mOuterRadius + 25;
    // Places the colours 0.25 radians apart on an arc centred on -1.57. Three of them lie at
    // -1.82, -1.57 and -1.32, so the whole row shifts when the count changes.
    const float angle = 0.25f * float(i) + float(m - 1) * -0.125f - 1.57f;
    return IVec2(int(r * std::cos(angle)), int(r * std::sin(angle)));
}

int CircleColorPicker::getPaletteColorUnderMouse() const
{
    const IVec2 mouse = relativeMouse();
    for (int i = 0; i < recentCount(); ++i)
        if (length(mouse - posOnPalette(i)) < float(mRecentRadius))
            return i;
    return -1;
}

// Takes a point relative to the centre and returns the first zone that matches. The small controls
// are tested before the wheel, so they win wherever they overlap it.
int CircleColorPicker::whatsThisDo(IVec2 p) const
{
    for (int i = 0; i < recentCount(); ++i)
        if (int(length(p - posOnPalette(i))) < mRecentRadius)
            return Recent;
    if (length(p - mColorSwatchPos) < float(mColorSwatchRadius) || length(p - mBackSwatchPos) < float(mBackSwatchRadius))
        return Swatches;
    if (length(p - mClosePos) < float(mCloseRadius))
        return Close;
    const IVec2 s = p - mSwapPos;
    // These limits are the exact extent of the two arrows that draw() lays around mSwapPos.
    if (s.x >= -12 && s.x <= 5 && s.y >= -12 && s.y <= 5)
        return Swap;
    if (length(p - mBWPos) < 10.0f)
        return BlackWhite;
    const float r = length(p);
    if (r > mOuterRadius)
        return None;
    if (r > mInnerRadius)
        return Ring;
    const IVec2 H = truncated(hueCorner()), W = truncated(whiteCorner()), K = truncated(blackCorner());
    // The sign of a cross product tells the side of an edge. A point inside is on the same side of
    // all three; one exactly on an edge counts as outside and so falls to Handle.
    const auto leftOf = [&](IVec2 a, IVec2 b) { return (p.y - a.y) * (b.x - a.x) > (p.x - a.x) * (b.y - a.y); };
    return leftOf(H, W) && leftOf(W, K) && leftOf(K, H) ? Triangle : Handle;
}

IVec2 CircleColorPicker::triPosForCurrentColor() const
{
    // Writes the colour as a mix of pure hue, white and black, then applies the same weights to
    // the corners. Full saturation at value 0.5 is half hue and half black, which for a radius of
    // 100 lands at (25, -43).
    const Vec3 weights = Barycentric(rgb(getRGBColor()), rgb(PaintingColor::hsv(mHue, 1, 1)), Vec3(1, 1, 1), Vec3(0, 0, 0));
    const Vec3 p = hueCorner() * weights.x + whiteCorner() * weights.y + blackCorner() * weights.z;
    return truncated(p);
}

void CircleColorPicker::setColor(Vec4 c)
{
    const Vec4 hsv = Vec4::RGBToHSV(c);
    mHue = hsv.x;
    mSaturation = hsv.y;
    mValue = hsv.z;
    // Applies the colour rebuilt from the stored hue, saturation and value, not c itself; this is
    // the same value that update() compares with the foreground.
    PaintingColor::apply(app(), getRGBColor());
    Util::redrawMainViewport("Floating color picker changed", false, true);
}

// Takes a point relative to the centre. Swap, BlackWhite and Recent act on the press, while Close
// waits for mouseUp.
void CircleColorPicker::mouseDown(IVec2 p)
{
    mDragZone = whatsThisDo(p);
    mMouseHeld = mDragZone != None;
    if (mDragZone == Swap) {
        app().swapColors();
    } else if (mDragZone == BlackWhite) {
        Akt::doAction(Akt::SetBW, 1);
    } else if (mDragZone == Recent) {
        const int i = getPaletteColorUnderMouse();
        if (i >= 0) {
            Vec4 c = unpackRGBA8(app().getPalette().recentColors()[size_t(i)]);
            // With shift held, the recent colour is averaged with the foreground: channels of 0.2
            // and 0.8 give 0.5.
            if (app().shiftDown()) {
                const Vec4 f = foreground();
                c = Vec4((f.x + c.x) / 2, (f.y + c.y) / 2, (f.z + c.z) / 2, 1.0f);
            }
            setColor(c);
        }
    }
    mPressPos = p;
    // mouseDrag expects an absolute position, so the centre is added back. Calling it here makes a
    // plain click on the ring or triangle set the colour without any movement.
    mouseDrag(p + truncated(mPos));
}

void CircleColorPicker::dragTriangle(IVec2 q)
{
    const float R = mInnerRadius;
    const int left = int(-0.5f * R);
    // s runs from 0 on the white and black edge to 1 at the hue corner. t is the height, limited
    // to 1 - s either way because the triangle narrows toward that corner. For R = 100, q = (25,
    // 90) gives s = 0.5 and t cut from 1.04 to 0.5, so P is (25, 43), on the edge. Clamping s
    // first also keeps the lower limit of t from exceeding the upper.
    const float s = std::clamp(float(q.x - left) / float(int(R) - left), 0.0f, 1.0f);
    const float t = std::clamp(float(q.y) / (0.866f * R), s - 1.0f, 1.0f - s);
    const Vec3 P(float(int((1.5f * s - 0.5f) * R)), float(int(t * 0.866f * R)), 0.0f);
    const Vec3 w = Barycentric(P, hueCorner(), whiteCorner(), blackCorner());
    const Vec4 hue = PaintingColor::hsv(mHue, 1, 1);
    const Vec4 c(hue.x * w.x + w.y, hue.y * w.x + w.y, hue.z * w.x + w.y, w.x + w.y + w.z);
    // setColor derives the hue anew from the RGB value, and a grey, white or black has none.
    // Without restoring it, dragging to such a colour would change the hue of the whole triangle.
    const float keptHue = mHue;
    setColor(c);
    mHue = keptHue;
}

void CircleColorPicker::mouseDrag(IVec2 position)
{
    const IVec2 q(int(float(position.x) - mPos.x), int(float(position.y) - mPos.y));
    // Must be read before mMouseOffset is overwritten, since it comes from that field.
    const IVec2 previous = relativeMouse();
    mMouseOffset = toVec3(q);
    // The zone is the one pressed, not the one now under the pointer, so a ring or triangle drag
    // goes on when the pointer strays outside. With no zone held, just the stored offset changes.
    switch (mDragZone) {
    case Triangle: dragTriangle(q); break;
    case Ring: {
        // atan2 gives -180 to 180 degrees: q = (0, -50) yields -90, which the grey case below
        // stores as 270.
        float hue = std::atan2(float(q.y), float(q.x)) * 180.0f / 3.14159f;
        setColor(PaintingColor::hsv(hue, mSaturation, mValue));
        // A grey has no hue of its own: the ring keeps the one dragged to.
        if (mSaturation == 0.0f || mValue == 0.0f)
            mHue = hue < 0 ? hue + 360.0f : hue;
        break;
    }
    case Handle: mPos = mPos + toVec3(q - previous); break;
    default: break;
    }
}

void CircleColorPicker::mouseUp()
{
    // Closing needs both press and release on the button, so sliding off it before letting go
    // cancels.
    if (whatsThisDo(relativeMouse()) == Close && mDragZone == Close)
        hide();
    mDragZone = None;
    mMouseHeld = false;
}

void CircleColorPicker::mouseMove(Vec3 position)
{
    // Runs without a button held too, because hover, cursor and click all rely on the stored
    // offset.
    mouseDrag(truncated(position));
    CanvasWidget::mouseMove(position);
}

bool CircleColorPicker::click(bool down)
{
    if (down)
        mouseDown(relativeMouse());
    else if (mMouseHeld)
        mouseUp();
    else
        return false;
    return CanvasWidget::click(down);
}

bool CircleColorPicker::mouseIsOn(Vec3 position) { return whatsThisDo(truncated(position)) != None; }

int CircleColorPicker::getCursor(bool)
{
    switch (whatsThisDo(relativeMouse())) {
    case None: return 1;
    case Handle: return 11;
    // Shift changes the cursor here because a press would then mix the colours instead of picking
    // one.
    case Recent: return app().shiftDown() ? 10 : 9;
    default: return 2;
    }
}

void CircleColorPicker::update(float dt)
{
    CanvasWidget::update(dt);
    if (!mVisible)
        return;
    const Vec4 shown = getRGBColor(), f = foreground();
    // Compares RGB, not hue: a grey looks the same at any hue, so a hue chosen on the ring
    // survives as long as the foreground still matches.
    if (shown.x != f.x || shown.y != f.y || shown.z != f.z) {
        const Vec4 hsv = Vec4::RGBToHSV(f);
        mHue = hsv.x;
        mSaturation = hsv.y;
        mValue = hsv.z;
    }
}

void CircleColorPicker::draw()
{
    glDisable(GL_TEXTURE_2D);
    int hover = whatsThisDo(relativeMouse());
    // A button held from a press elsewhere must not light up zones it passes over. During the
    // picker's own drag, the wheel's highlight stays with the zone that was pressed.
    if (app().mouseDown(FavelApp::LEFT_BUTTON) && !mMouseHeld)
        hover = None;
    const int highlight = mMouseHeld ? whatsThisDo(mPressPos) : hover;
    const float a = highlight != None && highlight != Recent ? 1.0f : 0.4f;
    const float f = highlight == Handle ? 0.8f : 0.2f;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // From here on, coordinates are relative to the picker's centre, as in the hit test.
    glTranslatef(mPos.x, mPos.y, 0);
    const Vec3 origin;

    grey(0.75f, 0.35f * f);
    drawCircle(origin, mInnerRadius, true);
    drawCircle(origin, mInnerRadius + (mOuterRadius - mInnerRadius) * -1.5f, true);

    glBegin(GL_QUAD_STRIP);
    // Step 48 returns to the first angle and closes the ring. Hue 0 lies along positive x,
    // matching the angle that mouseDrag reads.
    for (int k = 0; k <= 48; ++k) {
        const float theta = float(k) * 6.28318f / 48;
        const Vec4 c = PaintingColor::hsv(theta * 180.0f / 3.14159f, 1, 1);
        glColor4f(c.x, c.y, c.z, a);
        glVertex2f(mInnerRadius * std::cos(theta), mInnerRadius * std::sin(theta));
        glVertex2f(mOuterRadius * std::cos(theta), mOuterRadius * std::sin(theta));
    }
    glEnd();
    glLineWidth(1);
    grey(0.2f, a);
    drawCircle(origin, mInnerRadius, false);
    drawCircle(origin, mOuterRadius, false);

    glEnable(GL_POLYGON_SMOOTH);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    const Vec4 pure = PaintingColor::hsv(mHue, 1, 1);
    // GL blends the corner colours linearly, the same mix dragTriangle computes, so the colour
    // under the pointer is the one picked.
    glBegin(GL_TRIANGLES);
    glColor4f(pure.x, pure.y, pure.z, a);
    glVertex2f(hueCorner().x, hueCorner().y);
    glColor4f(1, 1, 1, a);
    glVertex2f(whiteCorner().x, whiteCorner().y);
    glColor4f(0, 0, 0, a);
    glVertex2f(blackCorner().x, blackCorner().y);
    glEnd();
    glDisable(GL_POLYGON_SMOOTH);

    glLineWidth(2);
    const Vec3 marker = toVec3(triPosForCurrentColor());
    // A light ring inside a dark one keeps the marker visible on both bright and dark colours.
    grey(0.8f);
    drawCircle(marker, 4.5f, false);
    grey(0.2f);
    drawCircle(marker, 6.0f, false);
    const float hueAngle = mHue * 3.14159f / 180.0f, ringMiddle = (mInnerRadius + mOuterRadius) / 2;
    const Vec3 hueMarker(ringMiddle * std::cos(hueAngle), ringMiddle * std::sin(hueAngle), 0);
    const float ringHalf = (mOuterRadius - mInnerRadius) / 2;
    grey(0.8f);
    drawCircle(hueMarker, ringHalf - 1.5f, false);
    grey(0.2f);
    drawCircle(hueMarker, ringHalf, false);

    glLineWidth(1);
    const bool mono = app().usingMonoChannelColors();
    const Vec4 back = mono ? Vec4(app().mBackgroundGrey, app().mBackgroundGrey, app().mBackgroundGrey, 1)
                           : app().mBackgroundColor;
    const Vec4 front = getRGBColor();
    // The background swatch comes first so that the foreground one covers it where they overlap.
    for (const auto& [pos, radius, colour] : {std::make_tuple(mBackSwatchPos, mBackSwatchRadius, back),
                                              std::make_tuple(mColorSwatchPos, mColorSwatchRadius, front)}) {
        glColor4f(colour.x, colour.y, colour.z, 1);
        drawCircle(toVec3(pos), float(radius), true);
        grey(0.2f);
        drawCircle(toVec3(pos), float(radius), false);
    }

    glDisable(GL_LINE_SMOOTH);
    glLineWidth(2);
    const float s = hover == Swap ? 1.0f : 0.5f;
    // The dark arrows are drawn first and the light ones a pixel further along both axes, leaving
    // the dark as a shadow.
    for (int i = 0; i < 2; ++i) {
        grey(i == 0 ? 0.15f : 0.85f, s);
        const float x = float(mSwapPos.x + i), y = float(mSwapPos.y + i);
        glBegin(GL_LINES);
        line(x - 12, y, x - 7, y + 5);
        line(x - 12, y, x - 7, y - 5);
        line(x - 12, y, x, y);
        line(x, y - 12, x - 5, y - 7);
        line(x, y - 12, x + 5, y - 7);
        line(x, y - 12, x, y);
        glEnd();
    }
    glEnable(GL_LINE_SMOOTH);

    const float c = hover == Close ? 1.0f : 0.5f;
    const Vec3 close = toVec3(mClosePos);
    grey(0.4f, c);
    drawCircle(close, float(mCloseRadius), true);
    if (hover == Close) {
        glLineWidth(2);
        grey(1.0f);
    } else {
        glLineWidth(1);
        grey(0.5f);
    }
    drawCircle(close, float(mCloseRadius), false);
    glLineWidth(2);
    glColor4f(1, 1, 1, c);
    // Half the radius, cut to a whole number: a radius of 9 gives 4.
    const float h = float(int(0.5f * float(mCloseRadius)));
    glBegin(GL_LINES);
    line(close.x + h, close.y + h, close.x - h, close.y - h);
    line(close.x - h, close.y + h, close.x + h, close.y - h);
    glEnd();

    glDisable(GL_LINE_SMOOTH);
    glLineWidth(1);
    square(toVec3(mBWPos), 5, 0.1f);
    // Drawn second, so this lighter square, shifted by 6 both ways, covers part of the dark one.
    square(toVec3(mBWPos - IVec2(6, 6)), 5, hover == BlackWhite ? 1.0f : 0.7f);
    glEnable(GL_LINE_SMOOTH);

    const int under = getPaletteColorUnderMouse();
    const std::vector<uint32_t>& recent = app().getPalette().recentColors();
    for (int i = 0; i < recentCount(); ++i) {
        const Vec4 colour = unpackRGBA8(recent[size_t(i)]);
        const Vec3 at = toVec3(posOnPalette(i));
        glColor4f(colour.x, colour.y, colour.z, 1);
        drawCircle(at, float(mRecentRadius), true);
        if (i == under) {
            glLineWidth(2);
            grey(1.0f);
        } else {
            glLineWidth(1);
            grey(0.2f);
        }
        drawCircle(at, float(mRecentRadius), false);
    }
    glLineWidth(1);
    // Both stacks were pushed above and must both be popped; the model view matrix is left as the
    // current one.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}
