// The Cubes mode's lights, settings, state block, XML and SVG.
#include "modes/CubeDrawer.h"

#include "document/DocData.h"
#include "document/Document.h"
#include "foundation/Settings.h"
#include "foundation/UtilMath.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilXml.h"
#include "geometry/DrawerUIBase.h"
#include "modes/CubeDrawerWidget.h"
#include "modes/ModeStateBlock.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

using QMath::Vec3;
using QMath::Vec4;

namespace {

constexpr unsigned char kStateVersion = 1;
constexpr double kRandMax = 2147483647.0;

// Both ends are included: 0 gives 0 and kRandMax gives 1.
float fraction() { return float(Util::randomInt() / kRandMax); }

bool finite(Vec4 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w); }

} // namespace

// Rows follow the Face enum and the numbers index Favel::zizPoints. Each face starts at the
// centre, 6, and neighbouring faces share an edge from it, such as 6 to 2 for Top and Left.
const int CubeDrawer::kFaceCorners[3][4] = {{6, 0, 1, 2}, {6, 2, 3, 4}, {6, 4, 5, 0}};
// These have length 1 (0.7071 squared twice adds up to 1), which lets faceShade take a dot product
// as a cosine.
const Vec3 CubeDrawer::kFaceNormals[3] = {Vec3(0, 1, 0), Vec3(-0.70710677f, 0, 0.70710677f),
                                          Vec3(0.70710677f, 0, 0.70710677f)};

CubeDrawer::CubeDrawer()
{
    // The pane must be set before updateUI is called through mUI below.
    setUI(DrawerPane::make<CubeDrawerWidget>());
    mLineWidth = 0.05f;
    resetToNew();
    mUI->updateUI();
}

void CubeDrawer::resetToNew()
{
    // Light 2's colour and the localities are left as they are: zero from construction.
    mLightColors[0] = Vec4(1, 1, 1, 1);
    // Only x and y steer a light: lightPosition doesn't read z and w, and neither shuffle nor
    // loadData changes them.
    mLightPositions[0] = Vec4(0, 1, 1, 0);
    mLightColors[1] = Vec4(0.2f, 0, 0, 1);
    mLightPositions[1] = Vec4(1, 0, 1, 0);
    mLightPositions[2] = Vec4(-1, 0, 1, 0);
    mUseColorPreview = false;
    // Comes last so that colours from the settings replace the built-in ones above.
    applyDefaultSettings(Settings::instance());
}

void CubeDrawer::applyDefaultSettings(Settings& settings)
{
    for (int i = 0; i < kLights; ++i) {
        std::string text;
        if (!settings.getValue("isolight" + std::to_string(i) + "color", text))
            continue;
        const Vec4 c = Util::colorFromZiz(text);
        // A colour with an infinite or NaN part is dropped and the light keeps the one it had.
        if (finite(c))
            mLightColors[i] = c;
    }
    settings.getValue("previewForegroundColor", mUseColorPreview);
}

// ---- The selected light

void CubeDrawer::setCurrentLocality(float locality)
{
    // The finite test is needed because clamp lets NaN through.
    if (mCurrentLight >= 0 && mCurrentLight < kLights && std::isfinite(locality))
        mLocalities[mCurrentLight] = std::clamp(locality, 0.0f, 1.0f);
}

float CubeDrawer::getCurrentLocality()
{
    return mCurrentLight >= 0 && mCurrentLight < kLights ? mLocalities[mCurrentLight] : 0.0f;
}

void CubeDrawer::setCurrentColor(Vec4 color)
{
    if (mCurrentLight >= 0 && mCurrentLight < kLights)
        mLightColors[mCurrentLight] = color;
}

Vec4 CubeDrawer::getCurrentColor()
{
    return mCurrentLight >= 0 && mCurrentLight < kLights ? mLightColors[mCurrentLight] : Vec4();
}

void CubeDrawer::shuffle()
{
    for (int i = 0; i < kLights; ++i) {
        // Maps 0 to -1 and kRandMax to 1, the full range of a light's x and y.
        mLightPositions[i].x = float(Util::randomInt() * 2.0 / kRandMax - 1);
        mLightPositions[i].y = float(Util::randomInt() * 2.0 / kRandMax - 1);
        const float s = fraction();
        const float hue = float(Util::randomInt() % 360);
        const float saturation = fraction();
        // Squaring s favours bright lights: s = 0.5 gives a value of 0.75, so about half of the
        // draws are at least that bright.
        mLightColors[i].makeHSVColor(hue, saturation, 1 - s * s);
        mLocalities[i] = fraction();
    }
    mUI->updateUI();
}

// ---- Lighting

Vec4 CubeDrawer::lightPosition(int light)
{
    const Vec4& at = mLightPositions[light];
    // In radians, x = 1 turns the light by about 45 degrees and y = 1 tilts it by about 90. The
    // positions from resetToNew therefore face one side each: (0, 1) gives (0, 1, 0), the Top
    // normal, (1, 0) gives the Right normal and (-1, 0) the Left one.
    const float turn = float(double(at.x) * 0.7853975), tilt = float(double(at.y) * 1.570795);
    const Vec4 v(std::sin(turn) * std::cos(tilt), std::sin(tilt), std::cos(turn) * std::cos(tilt), 0);
    const DocData& doc = docData();
    const float cx = float(doc.x0 + doc.x1) * 0.5f, cy = float(doc.y0 + doc.y1) * 0.5f;
    // Depth has no canvas size of its own and uses the geometric mean: a canvas of 16 by 9 gives
    // sqrt(144) = 12.
    const float w = float(doc.x1 - doc.x0), h = float(doc.y1 - doc.y0);
    // Cell positions have y = -row: -cy is the canvas centre's height.
    const Vec4 p(cx + w * v.x, h * v.y - cy, std::sqrt(w * h) * v.z, 1);
    // w is blended along with the rest and equals the locality, so 0.5 gives a w of 0.5, which
    // faceShade divides by.
    return v + (p - v) * mLocalities[light];
}

Vec3 CubeDrawer::faceShade(Face face, Vec4 cell, Vec3 position)
{
    Vec3 shade(0.2f, 0.2f, 0.2f);
    for (int i = 0; i < kLights; ++i) {
        // For w = 0 the division by 0.001 puts the light 1000 units out, and the small term also
        // keeps the division from being by zero.
        const Vec4 l = lightPosition(i);
        // A directional light (w 0) lies far along its direction.
        Vec3 d = l.xyz() / (l.w + 0.001f) - position;
        d.normalize();
        const float k = d.dot(kFaceNormals[face]);
        // A face turned away from the light gets nothing from it rather than being darkened. The
        // sum has no upper limit here, so several lights can take it past 1.
        if (k > 0) {
            const Vec4& c = mLightColors[i];
            shade += Vec3(c.x * cell.x, c.y * cell.y, c.z * cell.z) * k;
        }
    }
    return shade;
}

// ---- State block: three lights of locality, position x and y, and colour

void CubeDrawer::saveState(Util::ByteWriter& out)
{
    const size_t start = beginStateBlock(out, kStateVersion);
    // Seven values a light, in the order loadData reads them. A change to the order or the number
    // needs a new kStateVersion and a matching branch there.
    for (int i = 0; i < kLights; ++i) {
        write(out, mLocalities[i]);
        write(out, mLightPositions[i].x);
        write(out, mLightPositions[i].y);
        write(out, mLightColors[i]);
    }
    finishStateBlock(out, start);
}

bool CubeDrawer::loadData(const char* data, int& offset, int length)
{
    unsigned char version = 0;
    Util::ByteReader in;
    if (!ModeStateBlock::open(getName(), data, offset, length, version, in))
        return false;
    // A version 0 block leaves the lights as they are but still counts as loaded.
    if (version != 0) {
        for (int i = 0; i < kLights; ++i) {
            ModeStateBlock::readFinite(in, mLocalities[i]);
            // A stored locality of 3 becomes 1, which keeps the range that setCurrentLocality
            // keeps.
            mLocalities[i] = std::clamp(mLocalities[i], 0.0f, 1.0f);
            ModeStateBlock::readFinite(in, mLightPositions[i].x);
            ModeStateBlock::readFinite(in, mLightPositions[i].y);
            for (int k = 0; k < 4; ++k)
                ModeStateBlock::readFinite(in, mLightColors[i][k]);
        }
    }
    showLoadedState("CubeDrawer data loaded");
    return true;
}

TiXmlElement* CubeDrawer::toXML()
{
    TiXmlElement* element = FavelDrawer::toXML();
    for (int i = 0; i < kLights; ++i) {
        // LinkEndChild hands each light to the element, and the caller takes over the element with
        // everything in it.
        auto* light = new TiXmlElement("light");
        light->LinkEndChild(Util::makeElementWithNameAndValue("locality", mLocalities[i]));
        light->LinkEndChild(Util::makeElementWithNameAndValue("pos", mLightPositions[i]));
        light->LinkEndChild(Util::makeElementWithNameAndValue("color", mLightColors[i].toZiz()));
        element->LinkEndChild(light);
    }
    return element;
}

// ---- SVG: the three faces, each shaded by the lights

std::string CubeDrawer::getFavelBodySVG(Favel* favel, RenderData rd, ExportSettings)
{
    if (!favel || favel->color[3] == 0)
        return std::string();
    const float zoom = rd.zoom;
    const Vec3 canvas = context().document().getCanvasSize();
    // Truncated to whole pixels. Corners past the right or bottom edge are pulled back onto it
    // below, while the left and top have no such limit.
    const float maxX = float(int(zoom * canvas.x)), maxY = float(int(zoom * canvas.y));
    const float strokeWidth = zoom * 0.01f * 2;
    const bool alphaAsSize = docData().halftone != 0;
    const Vec4 cell(favel->color[0] / 255.0f, favel->color[1] / 255.0f, favel->color[2] / 255.0f,
                    favel->color[3] / 255.0f);
    // Alpha sets either the size or the opacity, never both: an alpha of 128 gives a cube at 0.50
    // scale and full opacity with halftone on, and a full-sized one at 0.50 opacity with it off.
    const float scale = alphaAsSize ? cell.w : 1.0f, opacity = alphaAsSize ? 1.0f : cell.w;
    const int column = favel->x, row = favel->y;
    // Odd rows sit half a column to the right: column 2, row 3 gives x = 2.5 * 1.1547 = 2.887 and
    // y = -3.
    const Vec3 layout((float(column) + float(row % 2) * 0.5f) * 1.15470054f, -float(row), 0);
    const Vec3 pc = getPosForFavel(column, row);
    const uint32_t grid = docData().gridColor;
    // Red is in the lowest byte and alpha in the highest: 0x80FF0000 is blue at 0.50 alpha.
    const Vec4 gridColor(float(grid & 0xFF) / 255.0f, float((grid >> 8) & 0xFF) / 255.0f,
                         float((grid >> 16) & 0xFF) / 255.0f, float(grid >> 24) / 255.0f);
    std::string out;
    char text[160];
    for (const Face face : {Top, Left, Right}) {
        out += "<polygon points=\"";
        for (int k : kFaceCorners[face]) {
            // The scale shrinks the cube about the cell's position.
            const Vec3 q = (layout + Favel::zizPoints[k] - pc) * scale + pc;
            // y is negated because SVG counts downwards: row 3 lies at y = -3, which at zoom 10
            // becomes 30.
            std::snprintf(text, sizeof text, "%.2f, %.2f ", double(std::min(q.x * zoom, maxX)),
                          double(std::min(-(q.y * zoom), maxY)));
            out += text;
        }
        // Shaded once at the cell's position, so a face has a single flat colour. The first six
        // characters of toZiz are used as the fill, and opacity is written separately.
        const Vec3 shade = faceShade(face, cell, pc);
        std::snprintf(text, sizeof text, "\" style=\"fill:#%s;fill-opacity:%.2f",
                      Vec4(shade, 1).toZiz().substr(0, 6).c_str(), double(opacity));
        out += text;
        if (strokeWidth != 0) {
            // With halftone on, the outline is half as wide and shrinks with the cube: a width of
            // 1 at scale 0.5 is drawn as 0.25.
            std::snprintf(text, sizeof text, ";stroke:#%s;stroke-width:%.2f;stroke-opacity:%.2f",
                          gridColor.toZiz().substr(0, 6).c_str(),
                          double(alphaAsSize ? strokeWidth * 0.5f * scale : strokeWidth), double(gridColor.w));
            out += text;
        }
        out += "\" />\n";
    }
    return out;
}
