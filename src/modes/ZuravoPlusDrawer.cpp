// The X-el mode's geometry, drawing and state block.
#include "modes/ZuravoPlusDrawer.h"

#include "document/DocData.h"
#include "foundation/Loggin.h"
#include "foundation/Settings.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilXml.h"
#include "geometry/DrawerUIBase.h"
#include "modes/ModeStateBlock.h"
#include "modes/ZuravoPlusDrawerWidget.h"

#include <GL/glew.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using QMath::Vec3;

namespace {

constexpr unsigned char kStateVersion = 1;

// A zero vector is returned as it is, since dividing by its length would spread NaN into the
// miters.
Vec3 unitOrSelf(Vec3 v)
{
    const float l = v.length();
    return l != 0.0f ? v / l : v;
}

} // namespace

ZuravoPlusDrawer::ZuravoPlusDrawer()
{
    float width = 0.0f;
    // The setting holds the full block width, so 1.5 becomes a half width of 0.75. A missing or
    // refused setting leaves the member's default.
    if (Settings& settings = Settings::instance(); settings.loadAttempted() && settings.getValue("zuravoPlusWidth", width))
        setColumnWidth(width * 0.5f);
    setUI(DrawerPane::make<ZuravoPlusDrawerWidget>());
    mUI->updateUI();
    calcPoints();
}

bool ZuravoPlusDrawer::setColumnWidth(float a)
{
    // NaN compares false with everything, so the range test alone would let it through. The
    // minimum itself is accepted. This only stores the width: calcPoints must follow, or the
    // corners and miters stay those of the old one.
    if (!std::isfinite(a) || a < kMinColumnWidth)
        return false;
    mColumnWidth = a;
    return true;
}

void ZuravoPlusDrawer::calcPoints()
{
    const float a = mColumnWidth;
    const Vec3 corners[4][3] = {{Vec3(-a, 0.5f, 0), Vec3(-a, -0.5f, 0), Vec3(0, 0, 0)},
                                {Vec3(a, 0.5f, 0), Vec3(-a, 0.5f, 0), Vec3(0, 0, 0)},
                                {Vec3(-a, -0.5f, 0), Vec3(a, -0.5f, 0), Vec3(0, 0, 0)},
                                {Vec3(a, -0.5f, 0), Vec3(a, 0.5f, 0), Vec3(0, 0, 0)}};
    std::printf("Column aspect:  %.2f\n", double(a));
    for (int t = 0; t < 4; ++t) {
        const Vec3 g = (corners[t][0] + corners[t][1] + corners[t][2]) * 0.33333334f;
        for (int i = 0; i < 3; ++i)
            mTypePoints[t][i] = corners[t][i] - g;
        mTypePoints[t][3] = g;
        for (int i = 0; i < 3; ++i) {
            const Vec3 q = mTypePoints[t][i];
            const Vec3 d1 = unitOrSelf(mTypePoints[t][(i + 1) % 3] - q), d2 = unitOrSelf(mTypePoints[t][(i + 2) % 3] - q);
            // The miter follows the corner's bisector into the triangle. c is twice the sine of
            // half the corner angle, so n / c lies 0.5 away from both edges whatever the angle.
            // For a = 0.5 the centre corner is 90 degrees: c = 1.414, the miter is 0.707 long, and
            // 0.707 * sin 45 = 0.5.
            Vec3 n = 0.5f * d1 + 0.5f * d2;
            n.normalize();
            const float c = 2.0f * (n.y * d1.x - d1.y * n.x);
            mTypeMiters[t][i] = c != 0.0f ? n / c : n;
        }
    }
    recalcLines();
}

Vec3 ZuravoPlusDrawer::calcPosForFavel(int x, int y)
{
    // Halving the coordinates finds the block, and rows run toward negative y. With a = 0.75, cell
    // (3, 2) is the top triangle of block (1, 1): (1.5, -1) plus its centroid (0, 0.333) gives
    // (1.5, -0.667).
    return Vec3(2.0f * mColumnWidth * float(x / 2), -float(y / 2), 0) + mTypePoints[typeOf(x, y)][3];
}

// Wraps k both ways, 3 to 0 and -1 to 2, so callers may ask for the corner after the last.
Vec3 ZuravoPlusDrawer::getFavelPoint(int k, int x, int y) { return mTypePoints[typeOf(x, y)][((k % 3) + 3) % 3]; }

void ZuravoPlusDrawer::getFavelLine(int x, int y, int slot, Vec3& start, Vec3& end, Vec3& startOffset,
                                    Vec3& endOffset, int, int)
{
    const int t = typeOf(x, y), line = ((slot % 3) + 3) % 3;
    start = getFavelPoint(line, x, y);
    end = getFavelPoint(line + 1, x, y);
    startOffset = mTypeMiters[t][line];
    endOffset = mTypeMiters[t][(line + 1) % 3];
}

int ZuravoPlusDrawer::getFavelIndex(Vec3 p)
{
    // In block units from the grid's top-left corner; pointer y grows downward, unlike the y of
    // calcPosForFavel.
    const double along = double(p.x) * 0.5 / double(mColumnWidth) + 0.5, down = double(p.y) + 0.5;
    // A point no block of the grid could hold.
    if (!(std::fabs(along) < 1e6 && std::fabs(down) < 1e6))
        return -1;
    const int by = int(down);
    const float fy = float(down) - float(by);
    const float u = float(along);
    const int bx = int(u);
    const float fx = u - float(bx), v = 1.0f - fy;
    // The block's two diagonals pick the triangle. With a = 0.75, the point (0.6, 0.1) gives fx =
    // 0.9, fy = 0.6 and v = 0.4: right of both diagonals, so type 3, row 1, column 1.
    const int type = fx >= v ? (fy > fx ? 2 : 3) : (fx >= fy ? 1 : 0);
    const int row = 2 * by + type / 2, column = 2 * bx + type % 2;
    const DocData& doc = docData();
    if (row < doc.y0 || row >= doc.y1 || column < doc.x0 || column >= doc.x1)
        return -1;
    return std::clamp(row, 0, GridLimits::height - 1) * GridLimits::width +
           std::clamp(column, 0, GridLimits::width - 1);
}

int ZuravoPlusDrawer::getNeighborForLine(int x, int y, int line)
{
    static const int slotAcross[4][3] = {{3, 4, 5}, {1, 2, 4}, {4, 5, 1}, {0, 1, 2}};
    return line >= 0 && line <= 2 ? slotAcross[typeOf(x, y)][line] : -1;
}

// Whole blocks from the left edge of the block holding column x0.
Vec3 ZuravoPlusDrawer::_getCanvasSize()
{
    const DocData& doc = docData();
    const int w = doc.x1 - doc.x0, h = doc.y1 - doc.y0;
    return Vec3(float(2 * (w / 2)) * mColumnWidth, float(h / 2), 0);
}

Vec3 ZuravoPlusDrawer::getCanvasTopLeft()
{
    const DocData& doc = docData();
    // Blocks are centred on their positions, hence the half width to the left and the 0.5 upward.
    // For x0 = 4, y0 = 2 and a = 0.75 this is (2.25, -0.5).
    return Vec3(2.0f * mColumnWidth * float(doc.x0 / 2) - mColumnWidth, 0.5f - float(doc.y0 / 2), 0);
}

// ---- Drawing: body corners relative to the cell, its position as texture unit 1's
// coordinate (the body shader shrinks a cell by its alpha with alpha-as-size); lines
// in world space, shrunk here.

void ZuravoPlusDrawer::drawFavelBody(TileDrawRef ref)
{
    const Vec3 p = getPosForFavel(ref.x, ref.y) + ref.offset;
    // Colour and texture coordinate are current state that each glVertex picks up, so both precede
    // the corners.
    glColor4ubv(ref.favelCopy);
    glMultiTexCoord4f(GL_TEXTURE1, p.x, p.y, 0, 0);
    for (int k = 0; k < 3; ++k)
        glVertex2f(getFavelPoint(k, ref.x, ref.y).x, getFavelPoint(k, ref.x, ref.y).y);
}

void ZuravoPlusDrawer::drawFavelLines(TileDrawRef ref)
{
    const Vec3 p = getPosForFavel(ref.x, ref.y) + ref.offset;
    const float scale = mRenderData.halftone ? float(ref.favelCopy[3]) / 255.0f : 1.0f;
    const int n = ref.qualityLines ? std::clamp(mJitterCount, 0, 16) : 0;
    if (!ref.qualityLines)
        glColor4f(mLineColor.x, mLineColor.y, mLineColor.z, mLineColor.w);
    for (int i = 0; i < 3; ++i) {
        Vec3 start, end, startMiter, endMiter;
        getFavelLine(ref.x, ref.y, i, start, end, startMiter, endMiter, 1, 1);
        // Corners are relative to the centroid, so scaling before adding p shrinks the cell in
        // place. The miters stay unscaled, which keeps the line width the same in a shrunken cell.
        const Vec3 a = start * scale + p, b = end * scale + p;
        if (!ref.qualityLines) {
            glVertex2f(a.x, a.y);
            glVertex2f(b.x, b.y);
            continue;
        }
        const Vec3 a2 = a + startMiter * mLineWidth, b2 = b + endMiter * mLineWidth;
        // One quad per jitter sample, its alpha weighted, so the overlapping copies blend into a
        // soft edge; a count of 0 draws nothing.
        for (int j = 0; j < n; ++j) {
            glColor4f(mLineColor.x, mLineColor.y, mLineColor.z, mLineColor.w * mJitterWeights[j]);
            const Vec3 o(mJitterOffsets[j].x, mJitterOffsets[j].y, 0);
            for (const Vec3& q : {a + o, a2 + o, b2 + o, b + o})
                glVertex2f(q.x, q.y);
        }
    }
}

// ---- State

void ZuravoPlusDrawer::saveState(Util::ByteWriter& out)
{
    const size_t start = beginStateBlock(out, kStateVersion);
    write(out, mColumnWidth);
    finishStateBlock(out, start);
}

bool ZuravoPlusDrawer::loadData(const char* data, int& offset, int length)
{
    unsigned char version = 0;
    Util::ByteReader in;
    if (!ModeStateBlock::open(getName(), data, offset, length, version, in))
        return false;
    float a = mColumnWidth;
    // A block that ends early, or a width no block can have, keeps the current one.
    if (version != 0 && read(in, a))
        setColumnWidth(a);
    // Runs even when the width was kept, and before the loaded state is shown, because
    // setColumnWidth leaves the corners alone.
    calcPoints();
    showLoadedState("X-cel drawer loaded data");
    return true;
}

TiXmlElement* ZuravoPlusDrawer::toXML()
{
    auto* element = new TiXmlElement(getName());
    element->SetAttribute("version", "1");
    // The full block width, 1.5 for a = 0.75, whereas the binary block stores a itself. The caller
    // owns the returned element, which owns this child.
    element->LinkEndChild(Util::makeElementWithNameAndValue("width", 2.0f * mColumnWidth));
    return element;
}

void ZuravoPlusDrawer::shuffle()
{
    // Where rand() reaches 2147483647 the half width runs up to 1; draws below the minimum are
    // raised to it, as setColumnWidth would refuse them.
    setColumnWidth(std::max(kMinColumnWidth, float(double(std::rand()) / 2147483647.0)));
    calcPoints();
    mUI->updateUI();
}
