// The shard lattice: the triangle tables built from the column width, the
// super-shape tables of the nine shard modes, and the indexing queries.
#include "modes/ShardDrawer.h"

#include "document/Cel.h"
#include "document/DocData.h"
#include "document/Document.h"
#include "geometry/DrawerUIBase.h"
#include "modes/ShardDrawerWidget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using QMath::IVec2;
using QMath::Vec3;

// Indexed by shard mode, so the order is tied to the case numbers in groupMembers and coreTriOf
// and to kGroupsPerMode.
const char* const ShardDrawer::kShardModeLabels[kShardModes] = {
    "Shards", "Zuravos", "Flat Tri", "60 Tri", "120 Tri", "X-Els", "Small Vud", "Big Vud", "H-Zuravos"};

namespace {

// Rounds towards minus infinity for a positive d, where plain division would merge the tiles on
// both sides of the origin. For d = 12, both -1 and -12 give -1, and -13 gives -2.
int floorDiv(int v, int d)
{
    return v >= 0 ? v / d : -((-v + d - 1) / d);
}

Vec3 unit(Vec3 v)
{
    v.normalize();
    return v;
}

// The member offsets of one group of a mode, in stored order (mode 0 has one member).
std::vector<IVec2> groupMembers(int mode, int g)
{
    // Offsets are counted in cells from the group's core, which is itself the member {0, 0}. The
    // order is part of the data: outlineEdges refers to a member by its position in this list.
    switch (mode) {
    case 1:
        return {{1, 0}, {2, 0}, {0, -1}, {1, -1}, {2, -1}, {0, 0}};
    case 2:
        return {{1, 0}, {2, 0}, {0, 0}};
    case 3:
        return g % 2 == 0 ? std::vector<IVec2>{{0, -1}, {1, -1}, {0, 0}} : std::vector<IVec2>{{1, 0}, {1, -1}, {0, 0}};
    case 4: {
        static const IVec2 pairs[8][2] = {{{1, 0}, {0, -1}},  {{-1, -1}, {0, -1}}, {{1, 0}, {0, -1}}, {{0, -1}, {-1, -1}},
                                          {{0, 1}, {1, 1}},   {{1, 0}, {1, 1}},    {{0, 1}, {1, 1}},  {{1, 0}, {1, 1}}};
        return {pairs[g % 8][0], pairs[g % 8][1], {0, 0}};
    }
    case 5:
        if (g % 4 == 0 || g % 4 == 3)
            return {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {0, 0}};
        return {{1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 0}};
    case 6:
        return {{1, -1}, {0, -1}, {-1, -1}, {-2, -1}, {-1, 0}, {-1, 1},
                {-2, 2}, {-1, 2}, {0, 2},   {1, 2},   {0, 1},  {0, 0}};
    case 7: {
        std::vector<IVec2> members;
        const auto square = [&](int dx0, int dy0) {
            for (int dx = dx0; dx < dx0 + 6; ++dx)
                for (int dy = dy0; dy < dy0 + 6; ++dy)
                    if (dx != 0 || dy != 0)
                        members.push_back({dx, dy});
        };
        // Each group is a block of six by six cells. The core is its top-left cell in groups 0 and
        // 1, the fourth column and row in group 2, and the first column and fourth row in group 3.
        if (g < 2) {
            for (int dy = 1; dy <= 5; ++dy)
                members.push_back({0, dy});
            for (int dx = 1; dx <= 5; ++dx)
                for (int dy = 0; dy <= 5; ++dy)
                    members.push_back({dx, dy});
        } else {
            square(g == 2 ? -3 : 0, -3);
        }
        members.push_back({0, 0});
        return members;
    }
    case 8: {
        static const IVec2 second[12] = {{1, 1},  {1, 1},  {1, 0},  {-1, 1}, {-1, 1}, {-1, 0},
                                         {-1, 0}, {-1, 1}, {-1, 1}, {1, 1},  {1, 1},  {1, 0}};
        return {{0, 0}, second[g % 12]};
    }
    default:
        return {{0, 0}};
    }
}

// Most tables list the cores inside one repeat, and the quotient moves on by a block of 24
// triangles: in mode 1, group 6 is 1 * 24 + zuravos[2] = 36. Mode 7 has no repeat, so g must stay
// below 4 there.
int coreTriOf(int mode, int g)
{
    static const int zuravos[4] = {0, 3, 12, 15}, tri60[8] = {0, 1, 3, 4, 12, 13, 15, 16},
                     tri120[8] = {0, 2, 3, 5, 6, 7, 9, 10}, xels[4] = {0, 6, 9, 18}, vud[2] = {9, 18},
                     big[4] = {18, 42, 0, 3}, half[12] = {0, 1, 2, 4, 5, 6, 12, 13, 14, 15, 16, 20};
    switch (mode) {
    case 1: return (g / 4) * 24 + zuravos[g % 4];
    case 2: return 3 * g;
    case 3: return (g / 8) * 24 + tri60[g % 8];
    case 4: return (g / 8) * 24 + tri120[g % 8];
    case 5: return (g / 4) * 24 + xels[g % 4];
    case 6: return (g / 2) * 24 + vud[g % 2];
    case 7: return big[g];
    case 8: return (g / 12) * 24 + half[g % 12];
    default: return g;
    }
}

// Groups times members is 144 in each mode, for example 24 * 6, 12 * 12, 4 * 36 and 72 * 2. A
// changed count or member list has to keep that product for the groups to fill the tile exactly
// once.
constexpr int kGroupsPerMode[ShardDrawer::kShardModes] = {144, 24, 48, 48, 48, 24, 12, 4, 72};

} // namespace

// The steps build on each other: the cell-to-triangle table and the points come first,
// calcNeighbors probes those points, generateConnectionMaps needs the neighbour directions to find
// outlines, and fillRunSlots reads the finished groups.
ShardDrawer::ShardDrawer()
{
    for (auto& groups : mGroups)
        groups.assign(kTileTris, ShardGroup());
    // Six columns by four rows form a block of 24 numbers; two blocks lie side by side and three
    // such pairs run down. Column 8, row 5 is 2 + 6 + 24 + 48 = 80, which cellOf in
    // generateConnectionMaps turns back into (8, 5).
    for (int r = 0; r < kTileSide; ++r)
        for (int c = 0; c < kTileSide; ++c)
            mTileTriIndex[r][c] = (c % 6) + (r % 4) * 6 + (c / 6) * 24 + (r / 4) * 48;
    setUI(DrawerPane::make<ShardDrawerWidget>());
    calcPoints();
    resetToNew();
    mUI->updateUI();
    calcNeighbors();
    mConvertOutlines = false;
    generateConnectionMaps();
    fillRunSlots();
}

// ---- Settings

void ShardDrawer::setAspectRatio(float numerator, float denominator)
{
    // A zero or negative denominator becomes 0.01. NaN passes through max here and is turned away
    // by the range test below.
    const float d = std::max(denominator, 0.01f);
    const float width = float(double(numerator) * double(kDefaultWidth) / double(d));
    // A ratio within the boxes' range is a finite positive number, so no table divides
    // by a zero width or holds NaN; NaN fails the comparisons.
    const double ratio = double(numerator) / double(d);
    if (!(ratio >= double(kLeastRatioTerm) / double(kGreatestRatioTerm) &&
          ratio <= double(kGreatestRatioTerm) / double(kLeastRatioTerm)))
        return;
    // Stored before the width test: going from 1:1 to 2:2 changes the terms but not the width, so
    // the tables are kept.
    mNumerator = numerator;
    mDenominator = d;
    if (width == mColumnWidth)
        return;
    mColumnWidth = width;
    calcPoints();
}

void ShardDrawer::resetToNew()
{
    mNumerator = 1.0f;
    mDenominator = 1.0f;
    mShardMode = 1;
    mSciFiOutlines = false;
    mReservedFlag = false;
    mPreserveSuperGrid = false;
    mCustomWidth = false;
    if (mColumnWidth != kDefaultWidth) {
        mColumnWidth = kDefaultWidth;
        calcPoints();
    }
}

void ShardDrawer::shuffle()
{
    // Replacing the width first makes the equality test in setAspectRatio fail, so calcPoints runs
    // even if the drawn ratio repeats the previous one. The numerator lies between 0.5 and 1.5.
    mColumnWidth = 0.1213124f;
    setAspectRatio(float(std::rand() / 2147483647.0 + 0.5), 1.0f);
    mShardMode = std::rand() % kShardModes;
    mUI->updateUI();
}

// ---- Table builders

void ShardDrawer::calcPoints()
{
    std::printf("calcpoints:  CA:  %.2f  N:  %.2f   D:  %.2f\n", double(mColumnWidth), double(mNumerator),
                double(mDenominator));
    mPositionsDirty = true;
    // b spans three columns, and a block is 2 * b wide and 2 units deep. The six triangles written
    // out here are its first row, numbered from left to right by centre; the other three rows are
    // derived from them.
    const float b = 3.0f * getColumnWidth();
    const float b23 = float(double(b) * 2 / 3), b43 = 4 * b / 3;
    std::array<std::array<Vec3, 3>, kBlockTris> block{};
    block[0] = {Vec3(0, 0), Vec3(0.5f * b, -0.5f), Vec3(b23, 0)};
    block[1] = {Vec3(b23, 0), Vec3(0.5f * b, -0.5f), Vec3(b, -1)};
    block[2] = {Vec3(b23, 0), Vec3(b, -1), Vec3(b, 0)};
    block[3] = {Vec3(b, 0), Vec3(b, -1), Vec3(b43, 0)};
    block[4] = {Vec3(b43, 0), Vec3(b, -1), Vec3(1.5f * b, -0.5f)};
    block[5] = {Vec3(b43, 0), Vec3(1.5f * b, -0.5f), Vec3(2 * b, 0)};
    const auto turned = [](const std::array<Vec3, 3>& t, float cx) {
        std::array<Vec3, 3> r;
        for (int i = 0; i < 3; ++i)
            r[size_t(i)] = Vec3(2 * cx - t[size_t(i)].x, -1 - t[size_t(i)].y);
        return r;
    };
    const auto moved = [](std::array<Vec3, 3> t, Vec3 d) {
        for (Vec3& p : t)
            p += d;
        return t;
    };
    for (int k = 0; k < 3; ++k) {
        // A half turn about the middle of each half-block maps the first row onto the second. The
        // source index runs backwards because the turn swaps left and right, so the numbers still
        // ascend with x.
        block[size_t(6 + k)] = turned(block[size_t(2 - k)], 0.5f * b);
        block[size_t(9 + k)] = turned(block[size_t(5 - k)], 1.5f * b);
    }
    for (int k = 0; k < 3; ++k) {
        block[size_t(12 + k)] = moved(block[size_t(3 + k)], Vec3(-b, -1));
        block[size_t(15 + k)] = moved(block[size_t(k)], Vec3(b, -1));
        block[size_t(18 + k)] = moved(block[size_t(9 + k)], Vec3(-b, -1));
        block[size_t(21 + k)] = moved(block[size_t(6 + k)], Vec3(b, -1));
    }
    mLegacyTriPoints = block;
    mLegacyTriPointsFlipped = block;
    for (int k = 0; k < 6; ++k) {
        mLegacyTriPointsFlipped[size_t(12 + k)] = block[size_t(6 + k)];
        mLegacyTriPointsFlipped[size_t(18 + k)] = block[size_t(k)];
        for (int j = 0; j < 3; ++j)
            for (int row : {12, 18}) {
                Vec3& p = mLegacyTriPointsFlipped[size_t(row + k)][size_t(j)];
                p.y = -2 - p.y;
            }
    }
    for (int t = 0; t < kTileTris; ++t) {
        const auto corners =
            moved(block[size_t(t % 24)], Vec3(2 * b * float((t % 48) / 24), -2.0f * float(t / 48)));
        const Vec3 centre = (corners[0] + corners[1] + corners[2]) * 0.33333334f;
        // Corners are kept relative to the centre, which goes into the fourth slot;
        // calcPosForFavel adds the tile's origin to that centre alone.
        for (int i = 0; i < 3; ++i)
            mTriPoints[size_t(t)][size_t(i)] = corners[size_t(i)] - centre;
        mTriPoints[size_t(t)][3] = centre;
        for (int e = 0; e < 3; ++e) {
            const Vec3 ce = mTriPoints[size_t(t)][size_t(e)], cn = mTriPoints[size_t(t)][size_t((e + 1) % 3)],
                       cp = mTriPoints[size_t(t)][size_t((e + 2) % 3)];
            const Vec3 d = ce - cn;
            Vec3 normal = unit(Vec3(d.y, -d.x, 0));
            // The corners are relative to the centroid, so a normal with a positive dot product
            // points outwards and is reversed. The stored normal faces the inside.
            if (ce.dot(normal) > 0)
                normal = -normal;
            const Vec3 u1 = unit(cn - ce), u2 = unit(cp - ce);
            const Vec3 m = unit(u1 * 0.5f + u2 * 0.5f);
            // The cross product is the sine of half the corner angle, so the vector ends half a
            // unit from both edges. Its length is 1 at a 60 degree corner and about 0.58 at 120
            // degrees.
            const Vec3 miter = m / std::fabs(2 * (m.y * u1.x - u1.y * m.x));
            mTriEdgeVectors[size_t(t)][size_t(e)] = {normal, miter};
        }
    }
    getPosForFavel(0, 0);
}

void ShardDrawer::calcNeighbors()
{
    for (int r = 0; r < kTileSide; ++r)
        for (int c = 0; c < kTileSide; ++c) {
            const int x = c + 12, y = r + 12, t = tileTri(x, y);
            for (int e = 0; e < 3; ++e) {
                const Vec3 m = (mTriPoints[size_t(t)][size_t(e)] + mTriPoints[size_t(t)][size_t((e + 1) % 3)]) * 0.5f;
                const Vec3 p = getPosForFavel(x, y);
                // Going ten percent past the edge's midpoint, seen from the centre, lands just
                // across the edge. y changes sign because latticeIndexAt counts it downwards,
                // while positions fall below zero.
                const IVec2 probed = latticeIndexAt(Vec3(p.x + 1.1f * m.x, -(p.y + 1.1f * m.y), 0));
                int dir = -1;
                for (int i = 0; i < 8; ++i) {
                    const int* step = Favel::standardNeighbors[y % 2][i];
                    if (probed == IVec2(x + step[0], y + step[1]))
                        dir = i;
                }
                mNeighborDirs[t][e] = dir;
            }
        }
}

void ShardDrawer::fillGroups()
{
    for (int m = 0; m < kShardModes; ++m) {
        mNumGroups[m] = kGroupsPerMode[m];
        for (int g = 0; g < mNumGroups[m]; ++g) {
            ShardGroup& group = mGroups[size_t(m)][size_t(g)];
            group.coreTri = coreTriOf(m, g);
            group.tris = groupMembers(m, g);
            // generateConnectionMaps appends to this list, so without the clear a second run would
            // double the edges.
            group.outlineEdges.clear();
        }
    }
    for (int m = 0; m < kShardModes; ++m) {
        mModeSnapAngles[m].clear();
        // Turns radians into a unit vector. In degrees, modes 1 and 6 get 30, 90 and 150; mode 2
        // gets 0 and 90; mode 3 gets 30 and 120; mode 4 gets 60 and 150; mode 8 gets 0, 60 and
        // 120. Mode 0 stays empty.
        const auto add = [&](double a) { mModeSnapAngles[m].push_back(Vec3(float(std::cos(a)), float(std::sin(a)), 0)); };
        switch (m) {
        case 1:
        case 6:
            for (int k = 0; k < 3; ++k)
                add(k * 6.28318 / 6 + 0.5235983333333333);
            break;
        case 2:
            for (int k = 0; k < 2; ++k)
                add(k * 6.28318 * 0.25);
            break;
        case 3:
            for (int k = 0; k < 2; ++k)
                add(k * 6.28318 * 0.25 + 0.5235983333333333);
            break;
        case 4:
            for (int k = 0; k < 2; ++k)
                add(k * 6.28318 * 0.25 + 1.0471966666666666);
            break;
        case 5:
            for (double degrees : {30.0, 150.0, 0.0, 90.0})
                add(degrees * 3.14159 / 180);
            break;
        case 7:
            mModeSnapAngles[m] = FavelDrawer::getSnapAngles(IVec2(0, 0), false);
            break;
        case 8:
            for (int k = 0; k < 3; ++k)
                add(k * 6.28318 / 6);
            break;
        default:
            break;
        }
    }
}

void ShardDrawer::generateConnectionMaps()
{
    std::fill(std::begin(mNumGroups), std::end(mNumGroups), 0);
    std::fill(&mOutlineEdgeFlags[0][0][0], &mOutlineEdgeFlags[0][0][0] + sizeof(mOutlineEdgeFlags), uint8_t(0));
    fillGroups();
    const auto cellOf = [](int t) { return IVec2((t % 24) % 6 + ((t / 24) % 2) * 6, (t % 24) / 6 + (t / 48) * 4); };
    // All memberships are entered before any outline is looked for, because the next pass asks for
    // the groups of neighbouring triangles. Offsets can leave the tile, such as -3 from column 0
    // in mode 7, so tileTri has to wrap them.
    for (int m = 0; m < kShardModes; ++m)
        for (int g = 0; g < mNumGroups[m]; ++g) {
            const ShardGroup& group = mGroups[size_t(m)][size_t(g)];
            const IVec2 c = cellOf(group.coreTri);
            for (const IVec2 d : group.tris) {
                const int t = tileTri(c.x + d.x, c.y + d.y);
                mTriGroup[m][t] = g;
                mTriOffset[m][t] = d;
            }
            mTriGroup[m][group.coreTri] = g;
            mTriOffset[m][group.coreTri] = IVec2(0, 0);
        }
    for (int m = 0; m < kShardModes; ++m)
        for (int g = 0; g < mNumGroups[m]; ++g) {
            ShardGroup& group = mGroups[size_t(m)][size_t(g)];
            const IVec2 core = cellOf(group.coreTri) + IVec2(12, 12);
            Vec3 sum;
            for (size_t k = 0; k < group.tris.size(); ++k) {
                const IVec2 cell = core + group.tris[k];
                const int t = tileTri(cell.x, cell.y);
                sum += getPosForFavel(cell.x, cell.y);
                for (int e = 0; e < 3; ++e) {
                    const int* step = Favel::standardNeighbors[cell.y % 2][mNeighborDirs[t][e]];
                    const IVec2 n(cell.x + step[0], cell.y + step[1]);
                    // Cores are compared, not group numbers: the same number returns in every
                    // tile, so a neighbour from the next repeat could pass for a member.
                    if (n - mTriOffset[m][tileTri(n.x, n.y)] != core) {
                        group.outlineEdges.push_back(IVec2(int(k), e));
                        mOutlineEdgeFlags[m][t][e] = 1;
                    }
                }
            }
            // The mean of the member centres. Each member stores its offset from it, so
            // getSupershapePos finds the same centre from whichever member it is given.
            const Vec3 centroid = sum / float(group.tris.size());
            for (const IVec2 d : group.tris) {
                const IVec2 cell = core + d;
                mGroupCentreOffset[m][tileTri(cell.x, cell.y)] = getPosForFavel(cell.x, cell.y) - centroid;
            }
        }
    for (int m = 0; m < kShardModes; ++m) {
        // Group 0 stands for its whole mode. The radius is an eighth of the mean distance from its
        // centroid to the starting corners of its outline edges.
        const ShardGroup& group = mGroups[size_t(m)][0];
        const IVec2 core = cellOf(group.coreTri) + IVec2(12, 12);
        const Vec3 centroid = getPosForFavel(core.x, core.y) - mGroupCentreOffset[m][group.coreTri];
        float sum = 0;
        int count = 0;
        for (const IVec2 d : group.tris) {
            const IVec2 cell = core + d;
            const int t = tileTri(cell.x, cell.y);
            for (int e = 0; e < 3; ++e)
                if (mOutlineEdgeFlags[m][t][e]) {
                    sum += (getPosForFavel(cell.x, cell.y) + mTriPoints[size_t(t)][size_t(e)] - centroid).length();
                    ++count;
                }
        }
        mOutlineSelectionRadius[m] = count ? sum / float(count) * 0.125f : 0.125f;
    }
}

// Each Zuravos super-shape is one large triangle of the merged-run table: its
// core's slot names it, every other slot merges nothing.
void ShardDrawer::fillRunSlots()
{
    mShapes.assign(kRunTriangles, {});
    for (int r = 0; r < kTileSide; ++r)
        for (int c = 0; c < kTileSide; ++c) {
            ShapeSlot& slot = mSlots[size_t(r * kPatternSide + c)];
            const int t = mTileTriIndex[r][c];
            const int g = mTriGroup[1][t];
            slot = ShapeSlot();
            if (mGroups[1][size_t(g)].coreTri != t) {
                slot.disabled[0] = slot.disabled[1] = true;
                continue;
            }
            // For a core this comes out as g: group 6 has core 36, which gives 0 + 4 + 2 = 6.
            slot.shape = 8 * (t / 48) + 4 * ((t / 24) % 2) + g % 4;
            mShapes[size_t(slot.shape)] = mGroups[1][size_t(g)].tris;
        }
}

// ---- Geometry queries

Vec3 ShardDrawer::calcPosForFavel(int x, int y)
{
    // The floored quotient keeps tiles continuous across zero: column -1 belongs to tile -1, so
    // its centre is taken one tile width to the left.
    const Vec3 centre = mTriPoints[size_t(tileTri(x, y))][3];
    return Vec3(12 * mColumnWidth * float(floorDiv(x, 12)) + centre.x,
                -float(floorDiv(y, 12)) * 12 * getRowHeight() + centre.y, 0);
}

Vec3 ShardDrawer::getFavelPoint(int i, int x, int y)
{
    // Indices wrap in both directions, so -1 is corner 2.
    return mTriPoints[size_t(tileTri(x, y))][size_t(((i % 3) + 3) % 3)];
}

void ShardDrawer::getFavelLine(int x, int y, int e, Vec3& a, Vec3& b, Vec3& ma, Vec3& mb, int fa, int fb)
{
    const int t = tileTri(x, y), e0 = ((e % 3) + 3) % 3, e1 = (e0 + 1) % 3;
    a = mTriPoints[size_t(t)][size_t(e0)];
    b = mTriPoints[size_t(t)][size_t(e1)];
    const auto& edges = mTriEdgeVectors[size_t(t)];
    // Each end takes its corner's miter if flagged, else the edge's normal. The second miter comes
    // from e1, because miters are stored by corner, while both normals come from e0.
    ma = fa ? edges[size_t(e0)][1] : edges[size_t(e0)][0];
    mb = fb ? edges[size_t(e1)][1] : edges[size_t(e0)][0];
}

int ShardDrawer::getNeighborForLine(int x, int y, int e)
{
    return e >= 0 && e <= 2 ? mNeighborDirs[tileTri(x, y)][e] : -1;
}

IVec2 ShardDrawer::latticeIndexAt(Vec3 p) const
{
    // Beyond this the truncations below would leave the range of int.
    constexpr float kFar = 1.0e8f;
    if (!(std::fabs(p.x) < kFar && std::fabs(p.y) < kFar))
        return IVec2(-1, -1);
    const float w = mColumnWidth;
    const double b = 3.0 * double(w), q = double(p.x) / b;
    // q is tested as well, because with a narrow column it can be far larger than p.x.
    if (!(std::fabs(q) < kFar))
        return IVec2(-1, -1);
    // H and E are rounded to even numbers to find the block's origin. At column width w, the point
    // x = 7w, y = 3.2 has q = 2.33, H = 2, G = w, E = 2 and ly = 1.2. The lower half of the block
    // is searched from 12 on, triangle 13 has the nearest centre, and the cell is (1 + 6, 2 + 4) =
    // (7, 6).
    const int F = int(p.y);
    int H = int(q);
    H = 2 * (H / 2);
    const float G = float((q - H) * b);
    const int E = 2 * (F / 2);
    const float ly = p.y - float(E);
    const int start = std::max((F - E) * 12, 0);
    const float yScale = float(double(w) * 1.7338);
    float best = 9999;
    int winner = -1;
    for (int i = start; i < start + 12; ++i) {
        const Vec3 c = mTriPoints[size_t(i)][3];
        const float dy = (c.y + ly) * yScale;
        const float d = (c.x - G) * (c.x - G) + dy * dy;
        if (d < best) {
            best = d;
            winner = i;
        }
    }
    if (winner < 0)
        return IVec2(-1, -1);
    return IVec2(winner % 6 + 3 * H, winner / 6 + 2 * E);
}

IVec2 ShardDrawer::indexAtPos(Vec3 p)
{
    double ox = 0, oy = 0;
    if (currentWrapMode() == 1) {
        const Vec3 s = wrapSpacing(context().document().getCurrentCel());
        if (s.x > 0 && s.y > 0 && std::isfinite(p.x) && std::isfinite(p.y)) {
            // The point is moved into the first repeat and the number of repeats is kept for the
            // cell. A point 0.1 spacings left of zero floors to repeat -1, so on a canvas 24 cells
            // wide 24 is subtracted from the column found.
            ox = std::floor(double(p.x) / s.x);
            oy = std::floor(double(p.y) / s.y);
            p.x = float(p.x - s.x * ox);
            p.y = float(p.y - s.y * oy);
        }
    }
    const IVec2 cell = latticeIndexAt(p);
    // The invalid cell has to leave unshifted, or callers could not recognise it.
    if (cell == IVec2(-1, -1) || (ox == 0 && oy == 0))
        return cell;
    const DocData& doc = docData();
    const double x = cell.x + double(doc.x1 - doc.x0) * ox, y = cell.y + double(doc.y1 - doc.y0) * oy;
    if (std::fabs(x) > 1.0e8 || std::fabs(y) > 1.0e8)
        return IVec2(-1, -1);
    return IVec2(int(x), int(y));
}

Vec3 ShardDrawer::_getCanvasSize()
{
    const DocData& doc = docData();
    return Vec3(float(doc.x1 - doc.x0) * mColumnWidth, float(doc.y1 - doc.y0) * 0.5f, 0);
}

Vec3 ShardDrawer::getCanvasTopLeft()
{
    const DocData& doc = docData();
    return Vec3(float(doc.x0 / 3) * mColumnWidth, -float(doc.y0 / 2), 0) + mTriPoints[0][0] + mTriPoints[0][3];
}

// ---- Super-shapes

IVec2 ShardDrawer::wrapIntoCanvas(IVec2 cell)
{
    return docData().wrapIndex(cell);
}

ZizIndex ShardDrawer::getSupershapeIndexForZiz(IVec2 cell)
{
    ZizIndex r = FavelDrawer::getSupershapeIndexForZiz(cell);
    if (r.index == -1)
        return r;
    const FavelCells cells = currentCells();
    if (!cells || r.index >= cells->cellCount())
        return r;
    const int m = mPreserveSuperGrid ? cellMode(cells->cell(r.index)) : mShardMode;
    // Subtracting the member's offset leads to the core, so every member of a super-shape leads to
    // the same cell.
    const IVec2 core = IVec2(r.x, r.y) - mTriOffset[m][tileTri(r.x, r.y)];
    ZizIndex z;
    z.x = core.x;
    z.y = core.y;
    if (currentWrapMode() == 1 || insideDocument(core)) {
        // Only the index is wrapped; x and y keep the core next to the queried cell.
        const IVec2 w = wrapIntoCanvas(core);
        z.index = w.x + w.y * GridLimits::width;
    } else {
        z.index = core.x + core.y * GridLimits::width;
    }
    return z;
}

ZizIndex ShardDrawer::getSupershapeIndex(Vec3 p)
{
    const IVec2 cell = indexAtPos(p);
    ZizIndex z = getSupershapeIndexForZiz(cell);
    if (z.index != -1)
        return z;
    z.index = getFavelIndex(p);
    z.x = cell.x;
    z.y = cell.y;
    z.weight = 1;
    return z;
}

Vec3 ShardDrawer::getSupershapePos(ZizIndex h)
{
    return getPosForFavel(h.x, h.y) - mGroupCentreOffset[mShardMode][tileTri(h.x, h.y)];
}

const WrapZiz* ShardDrawer::getShardShape(IVec2 cell, FavelCells cells, bool useCellModes, bool wrap, int& count,
                                          uint8_t* visited)
{
    // One buffer serves every call, so a result lasts only until the next one. Only the first
    // count entries belong to it.
    static WrapZiz members[kTileTris];
    count = 0;
    if (!cells)
        return members;
    const DocData& doc = docData();
    const IVec2 w = wrapIntoCanvas(cell);
    if (!insideGrid(w))
        return members;
    const int t = tileTri(w.x, w.y);
    const Favel queried = cells->cell(w.x + int64_t(w.y) * GridLimits::width);
    // A queried cell whose fourth colour component is 0 takes the current mode, whatever mode it
    // stores.
    const int m = useCellModes && queried.color[3] != 0 ? cellMode(queried) : mShardMode;
    const ShardGroup& group = mGroups[size_t(m)][size_t(mTriGroup[m][t])];
    const IVec2 core = w - mTriOffset[m][t];
    for (const IVec2 d : group.tris) {
        IVec2 mc = core + d;
        const bool inside = mc.x >= doc.x0 && mc.x < doc.x1 && mc.y >= doc.y0 && mc.y < doc.y1;
        if (wrap)
            mc = wrapIntoCanvas(mc);
        else if (!inside)
            continue;
        if (!insideGrid(mc))
            continue;
        const int64_t index = mc.x + int64_t(mc.y) * GridLimits::width;
        if (visited) {
            if (visited[index])
                continue;
            visited[index] = 1;
        }
        const Favel member = cells->cell(index);
        // The queried cell itself is exempt, and so are members with a zero fourth component; with
        // cell modes in use, another member belongs only if it stores the same mode.
        if (mc != w && member.color[3] != 0 && useCellModes && cellMode(member) != m)
            continue;
        // The pointer names the stored cell, while the position stays beside the caller's cell. On
        // a canvas of columns 0 to 23, asking for column 25 reads column 1, and the shift of 24
        // places a member from column 0 at 24.
        members[count++] = WrapZiz{&cells[index], core + d + (cell - w)};
    }
    return members;
}

void ShardDrawer::updateModeSpecificData(Favel& f)
{
    // With the super grid preserved, a filled cell keeps the mode it holds; empty cells, and every
    // cell while that setting is off, take the current one.
    if (!mPreserveSuperGrid || f.color[3] == 0)
        f.shardShape = uint8_t(mShardMode);
}
