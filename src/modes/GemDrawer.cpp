// The Starburst mode's rings, colours, state block and XML.
#include "modes/GemDrawer.h"

#include "foundation/Settings.h"
#include "foundation/UtilMath.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilXml.h"
#include "geometry/DrawerUIBase.h"
#include "modes/GemDrawerWidget.h"
#include "modes/ModeStateBlock.h"

#include <GL/glew.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>

using QMath::Vec3;
using QMath::Vec4;

namespace {

// Written to new blocks; loadData uses a block's own version to decide which fields to read.
constexpr unsigned char kStateVersion = 2;
constexpr double kRandMax = 2147483647.0;

// A finite value held to 0..1; anything else keeps the current one.
void setFraction(float& member, float value)
{
    // The test is needed because clamp lets a NaN through, and that would spread into every ring
    // point.
    if (std::isfinite(value))
        member = std::clamp(value, 0.0f, 1.0f);
}

void readColor(Util::ByteReader& in, Vec4& color)
{
    for (int k = 0; k < 4; ++k)
        ModeStateBlock::readFinite(in, color[k]);
}

} // namespace

GemDrawer::GemDrawer()
{
    // Without a widget application make returns null and the mode keeps a dummy, so the mUI calls
    // below work either way.
    setUI(DrawerPane::make<GemDrawerWidget>());
    mInnerColor = Vec4(1, 1, 1, 1);
    // Runs after the white inner colour is set, so a stored default can replace it; the outer
    // colour has no such setting.
    applyDefaultSettings(Settings::instance());
    mOuterColor = Vec4(0, 0, 0, 1);
    mUI->updateUI();
    recalcPoints();
}

void GemDrawer::applyDefaultSettings(Settings& settings)
{
    std::string text;
    if (settings.getValue("gemsColor", text)) {
        const Vec4 c = Util::colorFromZiz(text);
        // The colour is taken whole or not at all: one bad channel keeps the current colour.
        if (std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z) && std::isfinite(c.w))
            mInnerColor = c;
    }
    float value = 0;
    if (settings.getValue("gemsBandValue", value))
        setFraction(mBand, value);
    if (settings.getValue("gemsWidthValue", value))
        setFraction(mWidth, value);
    recalcPoints();
}

void GemDrawer::setBand(float band)
{
    setFraction(mBand, band);
    // Drawing reads only the stored points, so each change of band or width must rebuild them.
    recalcPoints();
}

void GemDrawer::setWidth(float width)
{
    setFraction(mWidth, width);
    recalcPoints();
}

void GemDrawer::colorChanged(Vec4 color)
{
    (mPickingOuterColor ? mOuterColor : mInnerColor) = color;
    mUI->updateUI();
}

void GemDrawer::shuffle()
{
    mInnerColor = Util::randomColor();
    mOuterColor = Util::randomColor();
    mBand = float(Util::randomInt() / kRandMax);
    const float s = float(Util::randomInt() / kRandMax);
    // Squaring favours narrow bands: s = 0.5 gives a width of 0.25.
    mWidth = s * s;
    recalcPoints();
    mUI->updateUI();
}

// ---- The rings

void GemDrawer::recalcPoints()
{
    // Places a band of the given width around mBand, measured from the rim (0) to the centre (1).
    // Band 0.9 and width 0.4 give e = 0.2, move b to 0.8 and put the edges at 0, 0.6, 1, 1,
    // leaving the inner ring empty. As the width is at most 1, e is at most 0.5 and the two
    // corrections cannot conflict.
    const double e = double(mWidth) * 0.5;
    double b = mBand;
    // The band is pushed inside the hexagon; mBand keeps its value.
    if (b + e > 1)
        b = 1 - e;
    if (e > b)
        b = e;
    const float m = float(b - e), d = mWidth + m;
    const float edges[kRings + 1] = {0, m, d, 1};
    std::copy(std::begin(edges), std::end(edges), mRingEdges);
    for (int ring = 0; ring < kRings; ++ring) {
        const float t0 = edges[ring], t1 = edges[ring + 1];
        for (int j = 0; j < 6; ++j) {
            const Vec3 &a = Favel::zizPoints[j], &b1 = Favel::zizPoints[(j + 1) % 6];
            Vec3* q = mGemPoints[ring][j];
            // Two corners on the outer edge, then two on the inner in reverse, so the quad does
            // not cross itself. At t1 = 1 the last two meet in the centre and leave a triangle.
            q[0] = a * (1 - t0);
            q[1] = b1 * (1 - t0);
            q[2] = b1 * (1 - t1);
            q[3] = a * (1 - t1);
        }
    }
}

void GemDrawer::drawFavelBody(TileDrawRef ref)
{
    // At full width the edges are 0, 0, 1, 1, so the cell's own colour fills everything and the
    // plain body will do. The exact comparison holds because setFraction clamps to 1.
    if (mWidth == 1.0f) {
        FavelDrawer::drawFavelBody(ref);
        return;
    }
    const Vec3 p = getPosForFavel(ref.x, ref.y) + ref.offset;
    // The draw shader places the cell-relative corners at texture unit 1's coordinate
    // and scales them by the alpha with alpha-as-size, so every vertex keeps the cell's alpha.
    glMultiTexCoord4f(GL_TEXTURE1, p.x, p.y, 0, 0);
    const uint8_t* cell = ref.favelCopy;
    const auto rgb = [&](const Vec4& c) {
        const auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
        glColor4f(unit(c.x), unit(c.y), unit(c.z), cell[3] / 255.0f);
    };
    // Colours blend across each quad: the outer ring runs from the outer colour to the cell's, the
    // middle stays flat, and the innermost runs from the cell's to the inner colour. A colour set
    // once serves the two vertices after it.
    for (int ring = 0; ring < kRings; ++ring) {
        for (int j = 0; j < 6; ++j) {
            const Vec3* q = mGemPoints[ring][j];
            if (ring == 0)
                rgb(mOuterColor);
            else
                glColor4ubv(cell);
            glVertex2f(q[0].x, q[0].y);
            glVertex2f(q[1].x, q[1].y);
            if (ring == 2)
                rgb(mInnerColor);
            else
                glColor4ubv(cell);
            glVertex2f(q[2].x, q[2].y);
            glVertex2f(q[3].x, q[3].y);
        }
    }
}

// ---- State block: inner colour, band, width, outer colour

void GemDrawer::saveState(Util::ByteWriter& out)
{
    const size_t start = beginStateBlock(out, kStateVersion);
    // The fields carry no names, so loadData must read them in this same order.
    write(out, mInnerColor);
    write(out, mBand);
    write(out, mWidth);
    write(out, mOuterColor);
    finishStateBlock(out, start);
}

bool GemDrawer::loadData(const char* data, int& offset, int length)
{
    unsigned char version = 0;
    Util::ByteReader in;
    if (!ModeStateBlock::open(getName(), data, offset, length, version, in))
        return false;
    // A version 0 block supplies no values: the current settings stay, and the load still counts
    // as successful.
    if (version != 0) {
        readColor(in, mInnerColor);
        // Read into locals first, so that the members change only through setFraction and stay
        // within 0..1.
        float band = mBand, width = mWidth;
        ModeStateBlock::readFinite(in, band);
        ModeStateBlock::readFinite(in, width);
        setFraction(mBand, band);
        setFraction(mWidth, width);
        // Version 1 blocks end after the width.
        if (version >= 2)
            readColor(in, mOuterColor);
    }
    recalcPoints();
    showLoadedState("GemDrawer data loaded");
    return true;
}

TiXmlElement* GemDrawer::toXML()
{
    TiXmlElement* element = FavelDrawer::toXML();
    // Linking hands each child to the element, which frees it with itself; the caller receives the
    // whole tree.
    element->LinkEndChild(Util::makeElementWithNameAndValue("innerColor", mInnerColor.toZiz()));
    element->LinkEndChild(Util::makeElementWithNameAndValue("band", mBand));
    element->LinkEndChild(Util::makeElementWithNameAndValue("width", mWidth));
    return element;
}
