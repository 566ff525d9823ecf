// The Plus mode's outline, cell lookup, selection outline and state block.
#include "modes/PlusDrawer.h"

#include "document/DocData.h"
#include "document/Document.h"
#include "foundation/Loggin.h"
#include "foundation/Settings.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilXml.h"
#include "geometry/DrawerUIBase.h"
#include "modes/ModeStateBlock.h"
#include "modes/PlusDrawerWidget.h"
#include "textures/Texturer.h"

#include <GL/glew.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using QMath::Vec3;

namespace {

// Written by saveState. loadData takes version 0 as a block without fields and reads amount and
// shift from any other.
constexpr unsigned char kStateVersion = 1;
// Half the upright bar's width, and half the column width.
constexpr float kBar = 0.28866792f;
constexpr float kHalfColumn = 0.57733583f;

} // namespace

const int PlusDrawer::naze[kPoints] = {0, 0, 1, 1, 1, 2, 3, 3, 3, 4, 4, 4, 5, 0};

PlusDrawer::PlusDrawer()
{
    // The pane pushes its form's values into the mode as it is handed the mode.
    setUI(DrawerPane::make<PlusDrawerWidget>());
    // Must follow setUI, or the values pushed by the pane would replace the defaults. The pane is
    // then refreshed and the outline built from the final amount and shift.
    applyDefaultSettings(Settings::instance());
    mUI->updateUI();
    recalc();
    FavelDrawer::recalcLines();
}

void PlusDrawer::applyDefaultSettings(Settings& settings)
{
    // A scratch copy, so that a value that is not finite never reaches the mode.
    float value = mAmount;
    if (settings.getValue("plusAmount", value) && std::isfinite(value))
        mAmount = value;
    if (settings.getValue("plusShift", value = mXShift) && std::isfinite(value))
        mXShift = value;
}

void PlusDrawer::recalc()
{
    // d is half the crossbar's height and e the end of the upright arms. An amount of 0.5 gives
    // about 0.25 and 0.75. Rows lie one unit apart, so an arm ends at 1 - d, just where the next
    // row's crossbar begins.
    const float d = mAmount * 0.66665f * 0.75f, e = 1 - d;
    // Beyond a shift of one the bar stays at the column's edge.
    float f = mXShift * kBar;
    if (f + kBar > 2 * kBar)
        f = kBar;
    if (f - kBar < -2 * kBar)
        f = -kBar;
    // g and h are the upright's right and left edges. For shifts from -1 to 1, m works out at 0
    // whatever the shift: a shift of 1 gives h = 0 and t = 1. That is where two cells of the next
    // row meet, as rows are offset by half a column.
    const float g = f + kBar, h = f - kBar, t = mXShift * 0.5f + 0.5f, m = h * t + g * (1 - t);
    // Runs anticlockwise from the foot of the upper arm's right edge. drawFavelBody picks corners
    // by index, so the order must not change alone.
    const Vec3 points[kPoints] = {Vec3(g, d, 0),  Vec3(g, e, 0),   Vec3(m, e, 0),   Vec3(h, e, 0),
                                  Vec3(h, d, 0),  Vec3(-kHalfColumn, d, 0), Vec3(-kHalfColumn, -d, 0),
                                  Vec3(h, -d, 0), Vec3(h, -e, 0),  Vec3(m, -e, 0),  Vec3(g, -e, 0),
                                  Vec3(g, -d, 0), Vec3(kHalfColumn, -d, 0), Vec3(kHalfColumn, d, 0)};
    std::copy(std::begin(points), std::end(points), mPoints);
    // Built from mPoints, so it has to follow the copy.
    calcSelectionOutline();
    if (!isHidden())
        Util::redrawMainViewport("Plus drawer recalculated", true, false);
}

// Indexes past the end wrap, 14 giving point 0; a negative one gives the origin.
Vec3 PlusDrawer::getFavelPoint(int index, int, int) { return index >= 0 ? mPoints[index % kPoints] : Vec3(); }

void PlusDrawer::shuffle()
{
    mXShift = float(std::rand() * 2 / 2147483647.0 - 1);
    mAmount = float(std::rand() * 0.8 / 2147483647.0 + 0.1);
    // One rebuild after both values are set.
    recalc();
    mUI->updateUI();
}

// ---- Drawing: the upper arm, the crossbar and the lower arm as three quads

void PlusDrawer::drawFavelBody(TileDrawRef ref)
{
    Texturer& textures = context().texturer();
    const int slot = ref.textureSlot();
    const bool global =
        textures.slotHasPixels(slot) && textures.favtures[size_t(slot)].mappingMode == Texturer::TILE_GLOBAL;
    const QMath::Matrix& m = textures.getTextureMatrix(slot);
    const uint8_t* rgba = ref.favelCopy;
    // In a halftone render alpha sets the size instead of the opacity: alpha 51 draws the plus at
    // a fifth of its size, fully opaque.
    const bool alphaAsSize = mRenderData.halftone;
    const float z = alphaAsSize ? rgba[3] / 255.0f : 1.0f;
    const Vec3 p = getPosForFavel(ref.x, ref.y) + ref.offset;
    // The draw shader places the cell-relative vertices at texture unit 1's coordinate.
    glMultiTexCoord4f(GL_TEXTURE1, p.x, p.y, 0, 0);
    glColor4ub(rgba[0], rgba[1], rgba[2], alphaAsSize ? 255 : rgba[3]);
    // Four corners for each quad: 0, 1, 3, 4, then 13, 5, 6, 12, then 7, 8, 10, 11. Points 2 and 9
    // are left out because they lie on the straight ends of the arms.
    for (int k : {0, 1, 3, 4, 13, 5, 6, 12, 7, 8, 10, 11}) {
        // Takes the corner before scaling, so the texture shrinks together with the plus.
        const Vec3* t = hexformTexCoord(mPoints[k], p, global, m);
        glTexCoord2f(t->x, t->y);
        glVertex2f(mPoints[k].x * z, mPoints[k].y * z);
    }
}

// ---- Cell lookup and the selection outline

int PlusDrawer::getFavelIndex(Vec3 p)
{
    const DocData& doc = docData();
    // Rows are one unit apart with y growing downwards here, so 2.6 is nearest to row 3.
    const int row = int(p.y + 0.5f);
    if (row < doc.y0 || row >= doc.y1)
        return -1;
    // The factor is one over the column spacing of about 1.155, and odd rows sit half a column to
    // the right. In row 1, x 1.732 gives 1.5 + 0.5 - 0.5, which is column 1.
    const int column = int(p.x * 0.866025404f + 0.5f - 0.5f * float(row % 2));
    if (column < doc.x0 || column >= doc.x1)
        return -1;
    const int x = std::clamp(column, 0, GridLimits::width - 1), y = std::clamp(row, 0, GridLimits::height - 1);
    // The sign reaches into the rows around its own: the nearest estimate may miss it.
    int cx = x, cy = y;
    // Tries the eight cells around the estimate and takes the first that holds the point. If none
    // does, the estimate stands.
    if (!pointIntersectsFavel(p, x, y)) {
        bool found = false;
        for (int dx = -1; dx <= 1 && !found; ++dx)
            for (int dy = -1; dy <= 1 && !found; ++dy)
                if (pointIntersectsFavel(p, x + dx, y + dy)) {
                    cx = x + dx, cy = y + dy;
                    found = true;
                }
    }
    return cx + cy * GridLimits::width;
}

void PlusDrawer::calcSelectionOutline()
{
    ScopedBlock block("calcSelectionOutline");
    mSelectionOutline.clear();
    DrawerContext& ctx = context();
    for (const ZizIndex& entry : ctx.document().getSelectedFavels()) {
        if (entry.index == -1)
            continue;
        const Vec3 c = getPosForFavel(entry.x, entry.y);
        for (int k = 0; k < kPoints; ++k) {
            // An edge shared with another selected cell is inside the selection and is left out,
            // so just the outer border remains.
            if (selectedNeighbourAcross(entry.x, entry.y, k))
                continue;
            mSelectionOutline.push_back(c + mPoints[k]);
            // Points are stored in pairs, one pair for each segment; the modulo joins the last
            // point to the first.
            mSelectionOutline.push_back(c + mPoints[(k + 1) % kPoints]);
        }
    }
    const Vec3 t = getCanvasTopLeft(), s = context().document().getCanvasSize();
    // Arms reach into neighbouring rows and would stick out of the canvas. With y upwards, the
    // canvas runs from t.y down to t.y - s.y.
    for (Vec3& q : mSelectionOutline) {
        q.x = std::clamp(q.x, t.x, t.x + s.x);
        q.y = std::clamp(q.y, t.y - s.y, t.y);
    }
}

// ---- State block: amount, shift

void PlusDrawer::saveState(Util::ByteWriter& out)
{
    const size_t start = beginStateBlock(out, kStateVersion);
    // loadData reads the fields in this same order.
    write(out, mAmount);
    write(out, mXShift);
    finishStateBlock(out, start);
}

bool PlusDrawer::loadData(const char* data, int& offset, int length)
{
    unsigned char version = 0;
    Util::ByteReader in;
    if (!ModeStateBlock::open(getName(), data, offset, length, version, in))
        return false;
    // A block without fields keeps the current amount and shift; the outline is rebuilt either
    // way.
    if (version != 0) {
        ModeStateBlock::readFinite(in, mAmount);
        ModeStateBlock::readFinite(in, mXShift);
    }
    recalc();
    showLoadedState("PlusDrawer data loaded");
    return true;
}

TiXmlElement* PlusDrawer::toXML()
{
    TiXmlElement* element = FavelDrawer::toXML();
    element->LinkEndChild(Util::makeElementWithNameAndValue("xShift", mXShift));
    element->LinkEndChild(Util::makeElementWithNameAndValue("width", mAmount));
    auto* points = new TiXmlElement("points");
    // These are the derived points, so they match the two values above as of the last recalc.
    for (const Vec3& point : mPoints)
        points->LinkEndChild(Util::makeElementWithNameAndValue("point", point));
    // LinkEndChild hands the node to its parent, so the caller has just the returned element to
    // free.
    element->LinkEndChild(points);
    return element;
}
