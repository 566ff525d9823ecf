// The Bevel mode's shading, cell quads, state block, XML and SVG.
#include "modes/EmbossDrawer.h"

#include "document/Document.h"
#include "foundation/Settings.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilMath.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilXml.h"
#include "geometry/DrawerUIBase.h"
#include "modes/EmbossDrawerWidget.h"
#include "modes/ModeStateBlock.h"
#include "render/GLDiagnostics.h"
#include "textures/Texturer.h"

#include <GL/glew.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using QMath::Vec3;
using QMath::Vec4;

namespace {

// Shades each cell as a raised hexagon with six sloping faces and a flat top. Light angle, height,
// colour and bevel amount are turned by recalcHighlights into one cached highlight per face and
// the inner corners. Screen drawing and SVG export both colour their faces from that cache, so it
// must be refreshed after any change to those four values. On screen, textureLayout chooses the
// texture points, cellQuads builds the vertices and drawFavelBody sends them to OpenGL.
constexpr unsigned char kStateVersion = 1;
// Degrees per radian as the light has always been turned.
constexpr double kDegreesPerRadian = 57.3;
// Serves both as the exponent in recalcHighlights and as the OpenGL material value, which must
// stay within 0 to 128.
constexpr float kShininess = 120.0f;

// One NaN or infinite component is enough to reject the whole vector.
bool finite(Vec4 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w); }

// The unit vector from the centre to the middle of hexagon edge k (corner k to k + 1).
Vec3 edgeNormal(int k)
{
    // The remainder closes the ring: edge 5 runs from corner 5 back to corner 0.
    Vec3 n = (Favel::zizPoints[k] + Favel::zizPoints[(k + 1) % 6]) * 0.5f;
    n.normalize();
    return n;
}

// The format must take exactly two doubles. Output beyond 95 characters is cut off by snprintf,
// not written past the buffer.
void appendf(std::string& out, const char* format, double a, double b)
{
    char text[96];
    std::snprintf(text, sizeof text, format, a, b);
    out += text;
}

} // namespace

EmbossDrawer::EmbossDrawer()
{
    // The pane pushes its form's values into the mode as it is handed the mode.
    setUI(DrawerPane::make<EmbossDrawerWidget>());
    // Set after the pane is attached, so these values and the stored defaults win over what the
    // form pushed in. updateUI then shows them in the form.
    mAmount = 0.3f;
    mLightColor = Vec4(1, 1, 1, 1);
    applyDefaultSettings(Settings::instance());
    mUI->updateUI();
    recalcHighlights();
}

// Values that are missing or not finite leave the current ones in place. Nothing is recalculated
// here, so the caller has to run recalcHighlights afterwards.
void EmbossDrawer::applyDefaultSettings(Settings& settings)
{
    std::string color;
    if (settings.getValue("bevelColor", color)) {
        const Vec4 c = Util::colorFromZiz(color);
        if (finite(c))
            mLightColor = c;
    }
    float value = mAmount;
    if (settings.getValue("bevelAmount", value) && std::isfinite(value))
        mAmount = std::clamp(value, 0.0f, 1.0f);
    // The argument assigns the current angle to value before the call, so the amount read above
    // cannot carry over into this setting. The height below does the same.
    if (settings.getValue("bevelLightAngle", value = mTheta) && std::isfinite(value))
        mTheta = value;
    if (settings.getValue("bevelLightHeight", value = mPhi) && std::isfinite(value))
        mPhi = value;
}

// ---- Settings

void EmbossDrawer::setLightColor(Vec4 color)
{
    mLightColor = color;
    recalcHighlights();
}

void EmbossDrawer::setLightVector(Vec4 vector)
{
    mLightVector = vector;
    recalcHighlights();
}

void EmbossDrawer::setAmount(float amount)
{
    // NaN has to be caught before the clamp, which would let it through. A refused value keeps the
    // old amount.
    if (std::isfinite(amount))
        mAmount = std::clamp(amount, 0.0f, 1.0f);
    recalcHighlights();
}

void EmbossDrawer::setTheta(float degrees)
{
    if (std::isfinite(degrees))
        mTheta = degrees;
    recalcHighlights();
}

void EmbossDrawer::setPhi(float degrees)
{
    if (std::isfinite(degrees))
        mPhi = degrees;
    recalcHighlights();
}

// Unlike setLightColor, this also updates the pane and asks for a redraw of the main view.
void EmbossDrawer::colorChanged(Vec4 color)
{
    mLightColor = color;
    mUI->updateUI();
    recalcHighlights();
    Util::redrawMainViewport("EmbossDrawer color changed", true, false);
}

void EmbossDrawer::shuffle()
{
    mAmount = float(std::rand() / 2147483647.0);
    // Whole degrees, 0 to 359 around and 0 to 89 up, which keeps the light from dropping below the
    // plane of the cells.
    mTheta = float(std::rand() % 360);
    mPhi = float(std::rand() % 90);
    mLightColor = Util::randomColor();
    recalcHighlights();
    mUI->updateUI();
}

std::vector<std::string> EmbossDrawer::getExtraMappingModes()
{
    return {"Wrapped Edges--Local", "Wrapped Edges--Global", "Refracted Edges--Local", "Refracted Edges--Global"};
}

// ---- Shading

void EmbossDrawer::recalcHighlights()
{
    const float t = float(mTheta / kDegreesPerRadian), p = float(mPhi / kDegreesPerRadian);
    // Angle and height become a unit direction: at height 0 the light lies in the plane, near 90
    // it points along z. The fourth component of 0 makes OpenGL treat it as a direction instead of
    // a position.
    mLightVector = Vec4(std::cos(t) * std::cos(p), std::sin(t) * std::cos(p), std::sin(p), 0);
    Vec3 light(mLightVector.x, mLightVector.y, mLightVector.z);
    light.normalize();
    // Faces 0 to 5 are the slopes on the matching edges and face 6 is the flat top.
    for (int k = 0; k < 7; ++k) {
        // The faces rise toward the centre with slope 1/2; the viewer looks along z.
        Vec3 normal = k < 6 ? Vec3(edgeNormal(k).x, edgeNormal(k).y, 2) : Vec3(0, 0, 1);
        normal.normalize();
        const float d = light.dot(normal);
        const Vec3 reflected = normal * (2 * d) - light;
        // The z part of the reflected light says how directly it meets the viewer. With the light
        // along z, the top gives 1, while a slope gives about 0.6, and 0.6 to the power 120 is
        // practically nothing.
        const float s = std::pow(std::clamp(reflected.z, 0.0f, 1.0f), kShininess);
        // The first three components are light to add; the fourth is a factor for the cell's own
        // colour. It runs from 0.3, for a face turned away, to 1.3, for one facing the light.
        mHighlights[k] = Vec4(mLightColor.x * s, mLightColor.y * s, mLightColor.z * s, std::clamp(d, 0.0f, 1.0f) + 0.3f);
    }
    // An amount of 0.3 puts the inner corners at 0.7 of the outer ones; an amount of 1 brings them
    // all to the centre, leaving no top face.
    for (int k = 0; k < 6; ++k)
        mInnerPoints[k] = Favel::zizPoints[k] * (1 - mAmount);
}

Vec4 EmbossDrawer::faceColor(int face, Vec4 cell) const
{
    const Vec4& h = mHighlights[face];
    // The sum is not limited to 1: a grey of 0.5 under a full white highlight gives 1 + 0.5 * 1.3
    // = 1.65. Alpha passes through unchanged.
    return Vec4(h.x + cell.x * h.w, h.y + cell.y * h.w, h.z + cell.z * h.w, cell.w);
}

// ---- Drawing

EmbossDrawer::TextureLayout EmbossDrawer::textureLayout(int tileMode, float zoom) const
{
    const float a = mAmount;
    // Both switches are 0 or 1 and cannot be 1 together, so the formulas below select a case by
    // multiplying with them.
    const float w = tileMode == WrappedLocal || tileMode == WrappedGlobal ? 1.0f : 0.0f;
    const float r = tileMode == RefractedLocal || tileMode == RefractedGlobal ? 1.0f : 0.0f;
    // The amount is kept within 0 to 1, so this stays at 0.5 or more and can be divided by below.
    const float u = 1 - a / 2;
    // Held above zero so that a full bevel keeps a texture point apart from the centre.
    const float held = std::max(0.005f, (1 - a) / u * (1 - w) + w);
    TextureLayout layout;
    // With an amount of 0.3, wrapped modes get 0.85 here, while the others get 0.7, matching the
    // drawn inner corners.
    layout.inner = held * u;
    layout.top = layout.inner;
    // Goes negative once the amount passes one half: at 0.8 it is 0.2 - 0.8 = -0.6, which puts the
    // texture point on the far side of the centre.
    layout.innerRefracted = layout.inner - a;
    layout.refracted = r == 1.0f;
    // Outside the wrapped modes this is exactly 1. In them an amount of 0.3 gives 1.44 * 0.548 +
    // 0.85, about 1.64, so the slope reaches into the picture beyond the cell.
    layout.outer = (1.44f * std::sqrt(a) * w + u) * w + (1 - w);
    // Wrapped and refracted slopes are cut finer as the zoom grows: at zoom 50 it is 2.5 + 1, cut
    // to 3. Other modes get one strip.
    layout.strips = int(zoom * 0.05f * (r + w) + 1);
    layout.global = tileMode == Texturer::TILE_GLOBAL || tileMode == WrappedGlobal || tileMode == RefractedGlobal;
    return layout;
}

// Returns vertices in groups of four, each with a cell-relative position, a texture point and a
// shaded colour. The positions use mInnerPoints, so recalcHighlights must have run for the current
// amount.
std::vector<EmbossDrawer::BodyVertex> EmbossDrawer::cellQuads(const uint8_t rgba[4], const TextureLayout& layout,
                                                              bool alphaAsSize) const
{
    Vec4 c(rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f);
    // The size is read from alpha before alpha is set to 1. A cell with alpha 128 is drawn at
    // about half size and fully opaque.
    const float z = alphaAsSize ? c.w : 1.0f;
    if (alphaAsSize)
        c.w = 1;
    std::vector<BodyVertex> quads;
    const int n = std::max(layout.strips, 1);
    // Each of the six edges yields n strips and one piece of the top, so one strip means 48
    // vertices.
    quads.reserve(size_t(6 * (n + 1) * 4));
    const Vec4 top = faceColor(6, c);
    for (int i = 0; i < 6; ++i) {
        const int j = (i + 1) % 6;
        const Vec4 colour = faceColor(i, c);
        const Vec3 oi = Favel::zizPoints[i] * z, oj = Favel::zizPoints[j] * z;
        const Vec3 ii = mInnerPoints[i] * z, ij = mInnerPoints[j] * z;
        // Refraction moves the texture on the slopes alone; the top pieces below keep layout.top.
        const float inner = layout.refracted ? layout.innerRefracted : layout.inner;
        // Texture points are not multiplied by z, so a shrunken cell shows the same part of the
        // picture, scaled down.
        const Vec3 toi = Favel::zizPoints[i] * layout.outer, toj = Favel::zizPoints[j] * layout.outer;
        const Vec3 tii = Favel::zizPoints[i] * inner, tij = Favel::zizPoints[j] * inner;
        const auto at = [](Vec3 a, Vec3 b, float f) { return a * (1 - f) + b * f; };
        for (int k = 1; k <= n; ++k) {
            // With two strips the fractions run 0 to 0.5 and 0.5 to 1. The end of one strip and
            // the start of the next come from the same division, so their vertices coincide
            // without a gap.
            const float f0 = float(k - 1) / float(n), f1 = float(k) / float(n);
            // The four vertices go around the strip's rim: inner and outer on corner i, then outer
            // and inner on corner j. Another order would make the quad cross itself.
            quads.push_back({at(oi, ii, f1), at(toi, tii, f1), colour});
            quads.push_back({at(oi, ii, f0), at(toi, tii, f0), colour});
            quads.push_back({at(oj, ij, f0), at(toj, tij, f0), colour});
            quads.push_back({at(oj, ij, f1), at(toj, tij, f1), colour});
        }
        // The top face's part on this edge, a quad whose middle vertex repeats.
        quads.push_back({ii, Favel::zizPoints[i] * layout.top, top});
        quads.push_back({Vec3(), Vec3(), top});
        quads.push_back({Vec3(), Vec3(), top});
        quads.push_back({ij, Favel::zizPoints[j] * layout.top, top});
    }
    return quads;
}

void EmbossDrawer::drawBodiesBegin(bool quality)
{
    // Kept for a shader that lights the faces; the pass shades them in their colours.
    const Vec4 specular = mLightColor * 3.0f;
    const GLfloat ambient[4] = {0.025f, 0.025f, 0.025f, 1.0f};
    // OpenGL reads four floats from this address, so Vec4 must keep x, y, z and w next to each
    // other.
    glLightfv(GL_LIGHT0, GL_DIFFUSE, &mLightColor.x);
    CHECK_GL_ERRORS("drawBodiesBegin");
    glLightfv(GL_LIGHT0, GL_SPECULAR, &specular.x);
    CHECK_GL_ERRORS("drawBodiesBegin");
    // OpenGL transforms the direction by the modelview matrix in force at this call, so a later
    // matrix change does not move the light.
    glLightfv(GL_LIGHT0, GL_POSITION, &mLightVector.x);
    CHECK_GL_ERRORS("drawBodiesBegin");
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    CHECK_GL_ERRORS("drawBodiesBegin");
    glMaterialf(GL_FRONT, GL_SHININESS, kShininess);
    CHECK_GL_ERRORS("drawBodiesBegin");
    glEnable(GL_NORMALIZE);
    CHECK_GL_ERRORS("drawBodiesBegin");
    FavelDrawer::drawBodiesBegin(quality);
}

void EmbossDrawer::drawFavelBody(TileDrawRef ref)
{
    Texturer& textures = context().texturer();
    const int slot = ref.textureSlot();
    // A slot without pixels gets -1 and ends up with the plain layout of one strip.
    const int tileMode = textures.slotHasPixels(slot) ? int(textures.favtures[size_t(slot)].mappingMode) : -1;
    const TextureLayout layout = textureLayout(tileMode, mRenderData.zoom);
    const QMath::Matrix& m = textures.getTextureMatrix(slot);
    const Vec3 p = getPosForFavel(ref.x, ref.y) + ref.offset;
    // The draw shader places the cell-relative vertices at texture unit 1's coordinate.
    glMultiTexCoord4f(GL_TEXTURE1, p.x, p.y, 0, 0);
    for (const BodyVertex& v : cellQuads(ref.favelCopy, layout, mRenderData.halftone)) {
        const Vec3* t = hexformTexCoord(v.texturePoint, p, layout.global, m);
        glTexCoord2f(t->x, t->y);
        glColor4f(v.color.x, v.color.y, v.color.z, v.color.w);
        // Must come last: glVertex emits the vertex with the texture coordinate and colour current
        // at that moment.
        glVertex2f(v.position.x, v.position.y);
    }
}

// ---- State block: amount, angle, height, light colour

void EmbossDrawer::saveState(Util::ByteWriter& out)
{
    // The four fields have no tags, so loadData depends on this order.
    const size_t start = beginStateBlock(out, kStateVersion);
    write(out, mAmount);
    write(out, mTheta);
    write(out, mPhi);
    write(out, mLightColor);
    finishStateBlock(out, start);
}

// Reads straight into the members, so fields already taken stay even if a later one is missing. It
// returns false only when the block cannot be opened; a version 0 block keeps the current
// settings.
bool EmbossDrawer::loadData(const char* data, int& offset, int length)
{
    unsigned char version = 0;
    Util::ByteReader in;
    if (!ModeStateBlock::open(getName(), data, offset, length, version, in))
        return false;
    if (version != 0) {
        ModeStateBlock::readFinite(in, mAmount);
        // The member was written without passing through setAmount, so its range is enforced here.
        mAmount = std::clamp(mAmount, 0.0f, 1.0f);
        ModeStateBlock::readFinite(in, mTheta);
        ModeStateBlock::readFinite(in, mPhi);
        // The colour is taken whole or not at all.
        Vec4 color = mLightColor;
        if (read(in, color) && finite(color))
            mLightColor = color;
    }
    recalcHighlights();
    mUI->updateUI();
    return true;
}

TiXmlElement* EmbossDrawer::toXML()
{
    // The base class makes the element and this method appends its settings. The caller owns the
    // result.
    TiXmlElement* element = FavelDrawer::toXML();
    element->LinkEndChild(Util::makeElementWithNameAndValue("lightColor", mLightColor.toZiz()));
    element->LinkEndChild(Util::makeElementWithNameAndValue("amount", mAmount));
    element->LinkEndChild(Util::makeElementWithNameAndValue("theta", mTheta));
    element->LinkEndChild(Util::makeElementWithNameAndValue("phi", mPhi));
    return element;
}

// ---- SVG: six faces, the top face and the outline

std::string EmbossDrawer::getFavelBodySVG(Favel* favel, RenderData rd, ExportSettings settings)
{
    if (!favel)
        return std::string();
    const bool alphaAsSize = docData().halftone != 0;
    Vec4 c(favel->color[0] / 255.0f, favel->color[1] / 255.0f, favel->color[2] / 255.0f, favel->color[3] / 255.0f);
    // Alpha is used once, either as size or as opacity. With halftone on, alpha 0.5 gives z 0.5
    // and o 1; otherwise z is 1 and o is 0.5.
    const float z = alphaAsSize ? c.w : 1.0f;
    const float o = alphaAsSize ? 1.0f : c.w;
    c.w = o;
    const float zoom = rd.zoom, a = mAmount;
    const Vec3 canvas = context().document().getCanvasSize();
    const float maxX = float(int(canvas.x * zoom)), maxY = float(int(canvas.y * zoom));
    const int column = favel->x, row = favel->y;
    const Vec3 p = getPosForFavel(column, row);
    // The cell's centre, worked out from column and row: column 2, row 3 gives x = 2.5 * 1.1547 =
    // 2.887 and y = -3. The abs is needed because -3 % 2 is -1 in C++, which would shift negative
    // odd rows the wrong way.
    const Vec3 q((float(column) + float(std::abs(row % 2)) * 0.5f) * 1.15470054f, -float(row), 0);
    const auto point = [&](std::string& out, Vec3 at, const char* format) {
        // SVG's y axis points down, hence the minus sign. Points are held back at the right and
        // bottom limits alone.
        appendf(out, format, std::min(at.x * zoom, maxX), std::min(-(at.y * zoom), maxY));
    };
    // Shrinks a point toward p; with z at 1 it returns the point as it was, up to rounding.
    const auto scaled = [&](Vec3 at) { return (at - p) * z + p; };
    const auto polygon = [](const std::string& points, const std::string& style) {
        return "<polygon points=\"" + points + "\" style=\"" + style + "\" />\n";
    };
    const auto fill = [&](int face) {
        char style[64];
        // The first six characters are the colour's digits; opacity is written as its own
        // property.
        std::snprintf(style, sizeof style, "fill:#%s;fill-opacity:%.2f", faceColor(face, c).toZiz().substr(0, 6).c_str(),
                      double(o));
        return std::string(style);
    };
    // Draws a corner toward the centre by the bevel amount, the same proportion recalcHighlights
    // uses for mInnerPoints: 0.3 keeps 70 percent of the distance.
    const auto inset = [&](Vec3 corner) { return corner * (1 - a) + q * a; };
    std::string out;
    // SVG paints in document order, so the slopes come first, then the top, and the outline last
    // to stay visible.
    for (int i = 0; i < 6; ++i) {
        const Vec3 ca = q + Favel::zizPoints[i], cb = q + Favel::zizPoints[(i + 1) % 6];
        std::string points;
        for (const Vec3& at : {ca, cb, inset(cb), inset(ca)})
            point(points, scaled(at), "%.4f, %.4f ");
        out += polygon(points, fill(i));
    }
    std::string top;
    for (int k = 0; k < 6; ++k)
        point(top, scaled(inset(q + Favel::zizPoints[k])), "%.4f, %.4f ");
    out += polygon(top, fill(6));
    std::string outline;
    for (int k = 0; k < getNumPoints(); ++k) {
        // These corners are relative to the cell, so they are scaled first and then moved by p.
        const Vec3 corner = getFavelPoint(k, column, row);
        point(outline, Vec3(corner.x * z + p.x, corner.y * z + p.y, 0), "%.2f,%.2f ");
    }
    std::string style = "fill:none;fill-opacity:0";
    // The width follows the zoom: 50 gives 2.00. At zoom 0 no stroke is written.
    const float strokeWidth = zoom * 0.02f * 2;
    if (strokeWidth != 0) {
        char stroke[96];
        std::snprintf(stroke, sizeof stroke, ";stroke:#%s;stroke-width:%.2f;stroke-opacity:%.2f",
                      mLineColor.toZiz().substr(0, 6).c_str(), double(strokeWidth), double(mLineColor.w));
        style += stroke;
    }
    return out + polygon(outline, style);
}
