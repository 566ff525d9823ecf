// The Squares mode's geometry, brushes, body drawing and state block.
#include "modes/PixelDrawer.h"

#include "document/Cel.h"
#include "document/DocData.h"
#include "document/Document.h"
#include "document/FavelList.h"
#include "document/GridLimits.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/UtilBinary.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilMath.h"
#include "foundation/UtilStrings.h"
#include "geometry/DrawerContext.h"
#include "modes/PixelDrawerWidget.h"
#include "tools/MoveBuffer.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

using QMath::IVec2;
using QMath::Vec3;

namespace {

// Blocks from version 2 on carry the brush byte and the hardness; loadData looks for neither in an
// older block.
constexpr unsigned char kStateVersion = 2;

// Row by row over the full fixed grid, not the canvas, so a cell's index does not depend on the
// canvas rectangle.
int flatIndexOf(IVec2 cell) { return cell.x + cell.y * GridLimits::width; }

// Into [lo, lo + span): a column or row of a tiling layer.
int wrapInto(int v, int lo, int span) { return span > 0 ? lo + (((v - lo) % span) + span) % span : v; }

} // namespace

PixelDrawer::PixelDrawer()
{
    // Top right, top left, bottom left, bottom right, relative to the cell's centre with y
    // upwards. drawFavelBody emits the corners in this order.
    static const Vec3 corners[4] = {Vec3(0.5f, 0.5f, 0), Vec3(-0.5f, 0.5f, 0), Vec3(-0.5f, -0.5f, 0),
                                    Vec3(0.5f, -0.5f, 0)};
    std::copy(std::begin(corners), std::end(corners), mPoints);
    recalcLines();
    calcJitter(1.0f);
    setUI(DrawerPane::make<PixelDrawerWidget>());
    mUI->updateUI();
}

std::string PixelDrawer::nameForPixelBrush(int brush)
{
    switch (brush) {
    case Circle: return "Circle";
    case Square: return "Square";
    default: return Util::stringWithFormat("Invalid brush! (%i)", brush);
    }
}

// ---- Geometry

Vec3 PixelDrawer::calcPosForFavel(int x, int y) { return Vec3(float(x) + 0.5f, -0.5f - float(y), 0); }

// The double modulo keeps a negative k in range: -1 gives corner 3, and 5 gives corner 1.
Vec3 PixelDrawer::getFavelPoint(int k, int, int) { return mPoints[((k % 4) + 4) % 4]; }

int PixelDrawer::getNeighborForLine(int, int y, int edge)
{
    // Directions of the standard neighbour table across edges 0..3, by row parity.
    static const int naze[2][4] = {{0, 2, 4, 5}, {1, 2, 3, 5}};
    return edge >= 0 && edge < 4 ? naze[y & 1][edge] : -1;
}

// Takes y growing downwards, unlike calcPosForFavel: row 2 has its centre at -2.5 there and is
// found here with 2.5. Floor, not a cast, keeps points before the grid apart: -0.2 gives -1, where
// a cast would give 0.
IVec2 PixelDrawer::indexAtPos(Vec3 p) { return IVec2(int(std::floor(p.x)), int(std::floor(p.y))); }

int PixelDrawer::getFavelIndex(Vec3 p)
{
    // Tested before the casts, which round towards zero and would put -0.5 into cell 0.
    if (p.x < 0 || p.y < 0)
        return -1;
    const DocData& doc = docData();
    const int c = int(p.x), r = int(p.y);
    // x1 and y1 are the first column and row outside the canvas.
    if (c < doc.x0 || r < doc.y0 || c >= doc.x1 || r >= doc.y1)
        return -1;
    return flatIndexOf(IVec2(c, r));
}

Vec3 PixelDrawer::_getCanvasSize()
{
    const DocData& doc = docData();
    return Vec3(float(doc.x1 - doc.x0), float(doc.y1 - doc.y0), 0);
}

Vec3 PixelDrawer::getCanvasTopLeft()
{
    const DocData& doc = docData();
    return Vec3(float(doc.x0), float(doc.y0), 0);
}

// ---- Drawing

void PixelDrawer::drawFavelBody(TileDrawRef ref)
{
    // The cell's centre goes to texture unit 1 and the corners stay relative to it. OpenGL takes
    // the current colour and coordinate at each vertex, so both are set first.
    glMultiTexCoord4f(GL_TEXTURE1, float(ref.x) + 0.5f + ref.offset.x, -0.5f - float(ref.y) + ref.offset.y, 0, 0);
    glColor4ubv(ref.favelCopy);
    for (const Vec3& corner : mPoints)
        glVertex2f(corner.x, corner.y);
}

// One texel per cell at any zoom, unless something must be drawn cell by cell.
bool PixelDrawer::canDrawFavelsAsTexture(RenderData rd)
{
    DrawerContext& ctx = context();
    const DocData& doc = docData();
    // The texture stands for the stored cells of a cel, so floating cells, another cel type or no
    // cel rule it out.
    if (ctx.floatingCells().hasContent() || !rd.cel || rd.cel->mType != Cel::FavelCel || rd.fullRender)
        return false;
    if (rd.layer && rd.layer->mStatic.halftone)
        return false;
    return !doc.Favturing && !doc.halftone && !rd.plainRender;
}

// ---- Brushes

std::vector<Vec3> PixelDrawer::getSnapAngles(IVec2, bool extended)
{
    std::vector<Vec3> angles{Vec3(1, 0, 0), Vec3(0, -1, 0)};
    if (!extended)
        return angles;
    // These are 2/√5, 1/√5 and 1/√2, giving unit vectors along slopes of 1 in 2, 1 in 1 and 2 in
    // 1, each upwards and downwards. One direction of each opposite pair is listed.
    const float a = 0.8944272f, b = 0.4472136f, c = 0.707107f;
    angles.insert(angles.end(), {Vec3(a, b, 0), Vec3(a, -b, 0), Vec3(c, c, 0), Vec3(c, -c, 0), Vec3(b, a, 0),
                                 Vec3(b, -a, 0)});
    return angles;
}

// The cells one dab covers: a size x size square, or the cells of a circle of
// diameter size whose centres it holds, clamped to the canvas unless the layer tiles.
void PixelDrawer::getFavelgon(Vec3 p, int size, FavelList* list)
{
    const CellContext ctx = cellContext();
    if (!list || !ctx.cells)
        return;
    // Steps back from the dab's middle to its first cell. At p.x 5.5, size 3 starts at 4 and
    // covers 4 to 6; size 2 starts at 5 and covers 5 and 6, the extra cell falling on the far
    // side.
    const float half = -0.5f * float(size - 1);
    const int c0 = int(std::floor(p.x + half)), r0 = int(std::floor(p.y + half));
    const bool circle = mPixelBrush == Circle;
    // A circle can reach one cell before the square's first. With size 2 at 5.5 the square starts
    // at 5, but the centre of cell 4 lies at 4.5, just on the radius of 1, and belongs to the dab.
    const int k = circle ? 1 : 0;
    int cx0 = c0 - k, cx1 = c0 + size, ry0 = r0 - k, ry1 = r0 + size;
    // Clamping both ends to the same range leaves an empty loop for a dab wholly off the canvas.
    if (!ctx.wraps) {
        cx0 = std::clamp(cx0, ctx.x0, ctx.x1);
        cx1 = std::clamp(cx1, ctx.x0, ctx.x1);
        ry0 = std::clamp(ry0, ctx.y0, ctx.y1);
        ry1 = std::clamp(ry1, ctx.y0, ctx.y1);
    }
    const float r2 = 0.25f * float(size) * float(size);
    const int w = ctx.x1 - ctx.x0, h = ctx.y1 - ctx.y0;
    for (int c = cx0; c < cx1; ++c)
        for (int r = ry0; r < ry1; ++r) {
            if (circle) {
                const double dy = double(p.y) - r - 0.5, dx = double(p.x) - c - 0.5;
                // Compares squared distances from the dab's middle to the cell's centre; a centre
                // exactly on the circle counts as inside.
                if (float(dy * dy + dx * dx) > r2)
                    continue;
            }
            // On a tiling layer ten columns wide from 0, column -1 is stored at 9 and column 12 at
            // 2. The entry below points at the stored cell but keeps the unwrapped c and r as its
            // place.
            const IVec2 stored(wrapInto(c, ctx.x0, w), wrapInto(r, ctx.y0, h));
            // Must come before the index is used to reach into the cells.
            if (!insideGrid(stored))
                continue;
            const int index = flatIndexOf(stored);
            list->uniqueAdd(WrapZiz{&ctx.cells[index], IVec2(c, r)}, 1.0f, index);
        }
}

// The brush along a line of cells, its size following the stroke's pressure from
// the first point to the last.
void PixelDrawer::getFavelsBetween(Vec3 a, Vec3 b, FavelList* list)
{
    ScopedBlock block("getFavelsBetween");
    if (!list)
        return;
    // getFavelgon adds to the list it is given, but this method starts its result afresh.
    list->reset();
    const CellContext ctx = cellContext();
    // The half cell is taken off so that a centre at 5.5 gives index 5; the dab below adds it back
    // and so sits on a cell's centre.
    const auto toCell = [](Vec3 p) { return IVec2(int(std::round(p.x - 0.5f)), int(std::round(p.y - 0.5f))); };
    const std::vector<IVec2> points = Util::bresenham(toCell(a), toCell(b));
    const size_t n = points.size();
    for (size_t k = 0; k < n; ++k) {
        const IVec2 at = points[k];
        if (!ctx.wraps && (at.x < ctx.x0 || at.x >= ctx.x1 || at.y < ctx.y0 || at.y >= ctx.y1))
            continue;
        // Five points give 0, 0.25, 0.5, 0.75 and 1. A single point takes the size at the stroke's
        // end, which also avoids dividing by zero. Steps skipped above still count, so the canvas
        // edge does not shift the sizes.
        const float t = n < 2 ? 1.0f : float(k) / float(n - 1);
        FavelList& footprint = stepFootprint();
        getFavelgon(Vec3(float(at.x) + 0.5f, float(at.y) + 0.5f, 0), context().brushSizeAt(t), &footprint);
        // Dabs of neighbouring steps overlap, so cells are merged by their index.
        for (const WrapZiz& cell : footprint.entries)
            if (cell.favel)
                list->uniqueAdd(cell, 1.0f, cell.favel->index);
    }
}

// ---- State block: version, brush byte, hardness (big-endian float)

void PixelDrawer::saveState(Util::ByteWriter& out)
{
    const size_t start = beginStateBlock(out, kStateVersion);
    write(out, uint8_t(mPixelBrush));
    write(out, mBrushHardness);
    finishStateBlock(out, start);
}

bool PixelDrawer::loadData(const char* data, int& offset, int length)
{
    resetToNew();
    // Null data, a negative offset and an offset at or past the end all become size 0, which the
    // test below refuses.
    const int size = data && offset >= 0 && length > offset ? length - offset : 0;
    Loggin::instance()(LOG_INFO, "loading %i bytes to the %s drawer\n", size, getName().c_str());
    if (size < 5)
        return false;
    Util::ByteReader in(data + offset, uint64_t(size));
    // Passes over the four length bytes; the version byte follows.
    in.consume(4);
    if (uint8_t(Util::readByte(in)) >= 2) {
        const int brush = int(static_cast<signed char>(Util::readByte(in)));
        // Both fields are read before either is stored, so a block that ends early changes
        // neither.
        const float hardness = Util::readFloat32(in);
        // A brush or hardness no version wrote reads as the defaults.
        if (in.ok()) {
            mPixelBrush = brush == Circle ? Circle : Square;
            mBrushHardness = std::isfinite(hardness) && hardness >= 0.0f && hardness <= 1.0f ? hardness : 1.0f;
        }
    }
    showLoadedState("Pixel Drawer Loaded Data");
    return true;
}
