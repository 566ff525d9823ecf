// The radial menu's picture: fixed-function GL in window pixels (y up) around the
// menu's centre, the labels and the tooltip through a painter.
#include "commands/RadialMenu.h"

#include "commands/Akt.h"
#include "document/Favels.h"
#include "foundation/UtilCanvasText.h"
#include "io/ImageCodec.h"
#include "render/GLTexture.h"
#include "render/TykShader.h"
#include "render/UtilSlowDraw.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

using QMath::IVec2;
using QMath::Vec4;

namespace {

const Vec4 sMenuLightColor(0.15f, 0.15f, 0.15f, 0.75f);
const Vec4 sMenuDarkColor(0.25f, 0.25f, 0.25f, 0.75f);
const Vec4 sMenuDisabledColor(0.25f, 0.25f, 0.25f, 0.4f);
const Vec4 sMenuHoverColor(0.125f, 0.125f, 0.125f, 1.0f);
const Vec4 sMenuClickColor(0.6f, 0.6f, 0.6f, 1.0f);
const Vec4 sMenuIconColor(0.8f, 0.8f, 0.8f, 1.0f);
const Vec4 sMenuTextColor(0.8f, 0.8f, 0.8f, 1.0f);
const Vec4 sMenuTextDisabledColor(0.8f, 0.8f, 0.8f, 0.5f);
const Vec4 sHighlightColor(0.1f, 0.65f, 1.0f, 1.0f);
const Vec4 sRimColor(0.0f, 0.0f, 0.0f, 1.0f);
const Vec4 sRimHoverColor(0.6f, 0.6f, 0.6f, 1.0f);
const Vec4 sRimClickColor(1.0f, 1.0f, 1.0f, 1.0f);
const Vec4 sValueBarColor(0.2f, 0.5f, 0.7f, 1.0f);

constexpr float kTurn = 6.28316f;

// The fade alpha scales the colour's own alpha, so translucent colours keep their proportion while
// the menu fades.
void color(const Vec4& c, float alpha) { glColor4f(c.x, c.y, c.z, c.w * alpha); }

// Grows slowly with the radius: a radius of 110 gives int(5.5 + 64) = 69 segments.
int circleSegments(float r2) { return int(r2 * 0.05f + 64.0f); }

// A band between two radii from angle a0 to a1 (radians), in n steps.
void band(float r1, float r2, float a0, float a1, int n)
{
    // Emits n + 1 pairs of points, so that both end angles are drawn; n must be at least 1 because
    // it divides.
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= n; ++i) {
        const float a = a0 + (a1 - a0) * float(i) / float(n);
        glVertex2f(r1 * std::cos(a), r1 * std::sin(a));
        glVertex2f(r2 * std::cos(a), r2 * std::sin(a));
    }
    glEnd();
}

void circle(float r, int n)
{
    glBegin(GL_LINE_LOOP);
    // Stops before n because the line loop itself joins the last point to the first.
    for (int i = 0; i < n; ++i) {
        const float a = kTurn * float(i) / float(n);
        glVertex2f(r * std::cos(a), r * std::sin(a));
    }
    glEnd();
}

// A slice of a disc about (x, y) from angle a0 to a1.
void slice(float x, float y, float r, float a0, float a1)
{
    // A full disc gets 32 steps and a tenth of one gets int(3.2) = 3; narrower slices still get 2.
    const int n = std::max(2, int(32.0f * (a1 - a0) / kTurn));
    glBegin(GL_TRIANGLE_FAN);
    glVertex2f(x, y);
    for (int i = 0; i <= n; ++i) {
        const float a = a0 + (a1 - a0) * float(i) / float(n);
        glVertex2f(x + r * std::cos(a), y + r * std::sin(a));
    }
    glEnd();
}

// The colour-ring buttons' discs.
void drawColorButton(const RadialMenuItem& item, float alpha)
{
    const float r = (item.mR1 + item.mR2) * 0.5f;
    const float x = r * std::cos(item.mAngle), y = r * std::sin(item.mAngle);
    // Half the arc length the wedge has at its middle radius. For the colour ring's 65 to 110 that
    // is 87.5 * 0.222857, a disc of about 19.5 pixels radius.
    const float radius = r * item.mHalfWidth;
    const float half = kTurn / 2.0f, tenth = kTurn / 10.0f;
    if (item.mAction == Akt::ColorSwatch) {
        color(item.mColor, alpha);
        slice(x, y, radius, 0.0f, kTurn);
    } else if (item.mAction == Akt::SetBW) {
        // The dividing line runs from -45 to 135 degrees, so with y up the white half faces the
        // upper right and the black half the lower left.
        const float diagonal = -kTurn / 8.0f;
        color(Vec4(1, 1, 1, 1), alpha);
        slice(x, y, radius, diagonal, diagonal + half);
        color(Vec4(0, 0, 0, 1), alpha);
        slice(x, y, radius, diagonal + half, diagonal + kTurn);
    } else {
        const Vec4 wheel[] = {{1, 0.25f, 0.25f, 1}, {1, 0.5f, 0.25f, 1},  {1, 1, 0.25f, 1},   {0.75f, 1, 0.25f, 1},
                              {0.5f, 1, 0.25f, 1},  {0.25f, 1, 0.25f, 1}, {0.25f, 0.5f, 1, 1}, {0.25f, 0.25f, 1, 1},
                              {0.5f, 0.25f, 1, 1},  {0.75f, 0.25f, 1, 1}};
        // Ten slices of 36 degrees each, counter-clockwise from +x.
        for (int i = 0; i < 10; ++i) {
            color(wheel[i], alpha);
            slice(x, y, radius, tenth * float(i), tenth * float(i + 1));
        }
    }
}

// The y of a window point in the painter's coordinates (y down).
int painterY(float y, QPainter* painter)
{
    // Without a painter the window's height is used; with one, the height of its device, which may
    // be a different size.
    const int height = painter && painter->device() ? painter->device()->height()
                                                    : FavelApp::instance().getWindowHeight();
    return int(float(height) - y);
}

// The tooltip: a white box with a black outline, 28 pixels wider and 8 taller than the text.
QImage tooltipImage(const std::string& text)
{
    QFont font;
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const QString label = QString::fromStdString(text);
    const int w = metrics.horizontalAdvance(label) + 28, h = metrics.height() + 8;
    QImage image(w, h, QImage::Format_RGBA8888);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    // A one pixel pen draws the right and bottom edges at x + width and y + height, so the full
    // size would put them outside the image.
    p.drawRect(0, 0, w - 1, h - 1);
    p.setFont(font);
    p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, label);
    return image;
}

} // namespace

void RadialMenu::draw()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Kept in a member because drawOverlayText reads it for its own fade; draw must therefore run
    // first for the labels to match. A negative value means the show time still lies ahead.
    mTimeShown = now() - mShowTime;
    if (mTimeShown < 0.0f || !mVisible || mRings.empty())
        return;
    const float a = fadeAlpha(mTimeShown);
    // From here to glPopMatrix the origin is the menu's centre, which the items' own draw relies
    // on.
    glPushMatrix();
    glTranslatef(mPos.x, mPos.y, 0.0f);
    glDisable(GL_TEXTURE_2D);

    // Ring 0 supplies the radii of the backdrop band, which is why an empty ring list returned
    // above.
    const RadialMenuRing& colors = mRings[0];
    color(sMenuLightColor, a);
    band(colors.mR1, colors.mR2, 0.0f, kTurn, circleSegments(colors.mR2));

    glLineWidth(1.0f);
    color(sRimColor, a);
    for (const RadialMenuRing& ring : mRings) {
        if (!ring.mVisible)
            continue;
        circle(ring.mR1, circleSegments(ring.mR2));
        circle(ring.mR2, circleSegments(ring.mR2));
    }

    // The item under the mouse is left out of the loop and drawn last, so that its brighter,
    // thicker rim is not covered by its neighbours.
    const IVec2 hovered = hoveredItem(false);
    for (size_t r = 0; r < mRings.size(); ++r) {
        if (!mRings[r].mVisible)
            continue;
        for (size_t i = 0; i < mRings[r].mItems.size(); ++i)
            if (IVec2(int(r), int(i)) != hovered)
                mRings[r].mItems[i].draw(a);
    }
    if (const RadialMenuItem* item = getItem(hovered.x, hovered.y)) {
        item->draw(a);
        if (item->mDraggable && item->mDragPercent > 0.0f) {
            const float R = getMaxRadius();
            const float top = kTurn / 4.0f;
            color(sValueBarColor, a);
            // The bar starts at the top and grows clockwise: a value of 0.25 covers 90 down to 0
            // degrees, and values above 1 stop at a full turn.
            band(R + 4.0f, R + 12.0f, top - kTurn * std::min(1.0f, item->mDragPercent), top,
                 circleSegments(R + 12.0f));
        }
    }
    glPopMatrix();
}

void RadialMenuItem::draw(float alpha) const
{
    RadialMenu* menu = RadialMenu::instance();
    if (!menu)
        return;
    const bool under = isUnderMouse(false);
    // Pressed and selected are decided by address, so draw has to be called on the item stored in
    // the menu's ring; a copy would show neither state.
    const bool pressed = menu->getClickedItem() == this;
    const bool selected = menu->getEditorItem() == this;
    Vec4 rim = sRimColor;
    if (under)
        rim = pressed ? sRimClickColor : sRimHoverColor;

    // This depends on the order of the action ids: empty items and ids above SetBW are wedges,
    // while the remaining ids up to SetBW are drawn as discs further down.
    if (mAction == Akt::None || mAction > Akt::SetBW) {
        Vec4 wedge = sMenuDarkColor, icon = sMenuIconColor;
        const bool highlighted = isActiveTool() || selected || under || (mDraggable && (pressed || selected));
        if (highlighted) {
            icon = sHighlightColor;
            wedge = pressed || selected ? sMenuClickColor : sMenuHoverColor;
        }
        // Comes after the highlight so that it wins: a disabled item loses its hover or pressed
        // wedge, but its icon keeps the tint at half strength.
        if (!mEnabled) {
            wedge = sMenuDisabledColor;
            icon.w *= 0.5f;
        }
        color(wedge, alpha);
        // Steps follow the outer arc: radius 200 and half width 0.4 give int(80 / 5 + 2) = 18. The
        // outline below uses the same count, so its corners fall on the band's.
        band(mR1, mR2, mAngle - mHalfWidth, mAngle + mHalfWidth, int(mR2 * mHalfWidth / 5.0f + 2.0f));

        // An action without an icon gets no picture here; drawOverlayText tests the same name and
        // writes a label instead.
        const std::string file = Akt::iconForAction(Akt::Action(mAction));
        if (!file.empty()) {
            const Counted<GLTexture> texture = GLTexture::getSharedTexture(file);
            if (GLTexture* t = texture.get(); t && t->getTexID()) {
                // Icons are shown at half their texture size, a 64 pixel texture as 32 pixels,
                // centred on the wedge's middle radius.
                const float r = (mR1 + mR2) * 0.5f, w = float(t->mWidth) * 0.5f, h = float(t->mHeight) * 0.5f;
                color(icon, alpha);
                Util::drawTexturedQuad(t->getTexID(), r * std::cos(mAngle) - w / 2, r * std::sin(mAngle) + h / 2, w, h);
            }
        }
        const int n = int(mR2 * mHalfWidth / 5.0f + 2.0f);
        glLineWidth(under ? 2.0f : 1.0f);
        color(rim, alpha);
        glBegin(GL_LINE_LOOP);
        for (int i = 0; i <= n; ++i) {
            const float a = mAngle - mHalfWidth + 2.0f * mHalfWidth * float(i) / float(n);
            glVertex2f(mR1 * std::cos(a), mR1 * std::sin(a));
        }
        // The outer arc runs backwards, so the loop goes round the wedge without crossing itself
        // and its two straight sides come from the joins.
        for (int i = n; i >= 0; --i) {
            const float a = mAngle - mHalfWidth + 2.0f * mHalfWidth * float(i) / float(n);
            glVertex2f(mR2 * std::cos(a), mR2 * std::sin(a));
        }
        glEnd();
        // The disc path below sets no line width of its own, so a hovered wedge must not leave 2
        // behind.
        glLineWidth(1.0f);
        return;
    }
    drawColorButton(*this, alpha);
    const float r = (mR1 + mR2) * 0.5f;
    glPushMatrix();
    glTranslatef(r * std::cos(mAngle), r * std::sin(mAngle), 0.0f);
    color(rim, alpha);
    circle(r * mHalfWidth, circleSegments(mR2));
    glPopMatrix();
}

void RadialMenu::drawOverlayText(QPainter* painter)
{
    if (!mVisible || mTimeShown < 0.0f) {
        // Restarting the clock while nothing is shown makes the tooltip wait its full delay when
        // the menu appears again.
        mLabelTime = now();
        return;
    }
    const float a = fadeAlpha(mTimeShown);
    for (const RadialMenuRing& ring : mRings)
        if (ring.mVisible)
            for (const RadialMenuItem& item : ring.mItems)
                item.drawOverlayText(a, painter);
    const IVec2 hovered = hoveredItem(false);
    // Moving to another item restarts the delay, so a tooltip does not jump at full strength from
    // one item to the next.
    if (hovered != mLabelItem) {
        mLabelItem = hovered;
        mLabelTime = now();
    }
    std::string text;
    if (const RadialMenuItem* item = getItem(hovered.x, hovered.y)) {
        const Akt::Action action = Akt::Action(item->mAction);
        text = item->mDraggable ? Akt::liveNameForAction(action) : Akt::GUINameForAction(action);
    }
    if (text.empty()) {
        mLabelTime = now();
        return;
    }
    // Nothing shows until 0.2 after the hover began, in the units of now(); at 0.3 the alpha is
    // 0.5, and from 0.4 it is 1.
    drawTooltip(text, std::clamp((now() - mLabelTime) * 5.0f - 1.0f, 0.0f, 1.0f), painter);
}

void RadialMenu::drawTooltip(const std::string& text, float alpha, QPainter* painter)
{
    if (alpha <= 0.0f)
        return;
    // Below and to the right of the mouse.
    const float x = mPos.x + mMouseOffset.x + 16.0f, top = mPos.y + mMouseOffset.y - 16.0f;
    if (painter) {
        // The saved state keeps the tooltip's opacity from affecting what is painted afterwards.
        painter->save();
        painter->setOpacity(double(alpha));
        painter->drawImage(int(x), painterY(top, painter), tooltipImage(text));
        painter->restore();
        return;
    }
    // The texture is kept between frames and rebuilt only when the text changes; the fade needs no
    // rebuild, as alpha goes in through glColor4f.
    if (!mTooltipTexture || text != mTooltipText) {
        mTooltipTexture = std::make_unique<GLTexture>(ImageCodec::fromQImage(tooltipImage(text)));
        mTooltipText = text;
    }
    TykShader* straight = FavelApp::instance().getDrawShader("Straight");
    if (!straight || !mTooltipTexture->getTexID())
        return;
    glActiveTexture(GL_TEXTURE0);
    straight->enable();
    straight->setIntParameter("inputTexture", 0);
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    Util::drawTexturedQuad(mTooltipTexture->getTexID(), x, top, float(mTooltipTexture->mWidth),
                 float(mTooltipTexture->mHeight));
    TykShader::disable();
}

void RadialMenuItem::drawOverlayText(float alpha, QPainter* painter) const
{
    RadialMenu* menu = RadialMenu::instance();
    const Akt::Action action = Akt::Action(mAction);
    // Only ids above SetBW without an icon are labelled, which leaves out empty items and the
    // colour ring's buttons.
    if (!menu || mAction <= Akt::SetBW || !Akt::iconForAction(action).empty())
        return;
    std::string label = menu->mEditorPreview ? Akt::GUINameForAction(action) : Akt::liveNameForAction(action);
    // Puts each word on a line of its own, to keep labels narrow enough for a wedge.
    std::replace(label.begin(), label.end(), ' ', '\n');
    Vec4 c = sMenuTextColor;
    if (isUnderMouse(false) || menu->getEditorItem() == this)
        c = sHighlightColor;
    if (!mEnabled)
        c = sMenuTextDisabledColor;
    c.w *= alpha;
    const float r = (mR1 + mR2) * 0.5f;
    // Labels are drawn outside the matrix that draw sets up, so the menu's position is added here
    // before y is flipped.
    Util::drawGUIText(int(r * std::cos(mAngle) + menu->mPos.x), painterY(r * std::sin(mAngle) + menu->mPos.y, painter),
                      c, label, 18.0f, painter);
}
