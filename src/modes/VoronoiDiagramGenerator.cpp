/*
 * Builds a Voronoi diagram by moving a sweep line up through the sites in order of y, then x. The
 * voronoi loop takes whichever comes first, the next site or the lowest queued circle event, and
 * updates the edge list, which holds the boundary between swept and unswept ground from left to
 * right. An edge goes to clip_line, which cuts it to the rectangle, once both its ends are known
 * or when the sweep is over. Records come from pools, and sites are reference counted. The pools
 * and hashes belong to one run, so generateVoronoi clears them before and after.
 */
#include "modes/VoronoiDiagramGenerator.h"

#include <algorithm>
#include <cmath>
#include <new>

struct VoronoiDiagramGenerator::Site {
    Point coord;
    // An input site's place in the caller's arrays, or a vertex's number.
    int index = 0;
    // Counts the edges and queued events that name this record; deref hands it to the site pool at
    // zero.
    int refcnt = 0;
};

struct VoronoiDiagramGenerator::Edge {
    // The bisector a x + b y = c, scaled so that a or b is 1.
    float a = 0, b = 0, c = 0;
    // End points by side, null while that end is open; clip_line then runs the edge to the border.
    Site* ep[2] = {nullptr, nullptr};
    // The two sites the edge separates. reg[1] is never the lower one in y, which right_of and
    // intersect rely on.
    Site* reg[2] = {nullptr, nullptr};
    int edgenbr = 0;
    // Output by the closing pass: the two halfedges of an edge left open both reach it.
    bool closed = false;
};

// One side of an edge as an item of the edge list. The same record is also the queue entry for the
// event where it meets its right neighbour.
struct VoronoiDiagramGenerator::Halfedge {
    Halfedge* ELleft = nullptr;
    Halfedge* ELright = nullptr;
    Edge* ELedge = nullptr;
    // Number of hash buckets that name this halfedge; a deleted one may be reused only after the
    // last of them lets go.
    int ELrefcnt = 0;
    char ELpm = 0;
    Site* vertex = nullptr;
    // The height at which the sweep reaches the event: the vertex's y plus the radius of its
    // circle.
    float ystar = 0;
    Halfedge* PQnext = nullptr;
};

namespace {

// The bucket of value among count buckets over [min, min + extent), held to them;
// bucket 0 when the extent is empty or the value is not a number.
int bucketOf(double value, double min, double extent, int count)
{
    // With min 0, extent 10 and 8 buckets, 2.5 gives 2, while 10 gives 8 and is held to 7. The
    // tests come before the conversion to int, so only a number in range is converted.
    const double at = (value - min) / extent * count;
    if (!(extent > 0) || !(at >= 0))
        return 0;
    return at >= count ? count - 1 : int(at);
}

} // namespace

// Frees every block, so any record handed out earlier dangles afterwards.
template <typename T> void VoronoiDiagramGenerator::Pool<T>::reset(int blockSize)
{
    mBlocks.clear();
    mFree.clear();
    mBlockSize = std::max(1, blockSize);
}

template <typename T> T* VoronoiDiagramGenerator::Pool<T>::get()
{
    if (mFree.empty()) {
        mBlocks.emplace_back(new T[size_t(mBlockSize)]);
        T* block = mBlocks.back().get();
        // Pushed last to first, so that records are handed out in address order.
        for (int i = mBlockSize - 1; i >= 0; --i)
            mFree.push_back(block + i);
    }
    // A reused record still holds its old links and counts; it is blanked before it leaves, and
    // callers count on null pointers and a zero refcnt.
    T* record = mFree.back();
    mFree.pop_back();
    *record = T();
    return record;
}

VoronoiDiagramGenerator::VoronoiDiagramGenerator()
    : mSitePool(new Pool<Site>), mEdgePool(new Pool<Edge>), mHalfedgePool(new Pool<Halfedge>)
{
}

// Defaulted here, where the record types are complete; the header only declares them, and the
// pools need their full definitions to be destroyed.
VoronoiDiagramGenerator::~VoronoiDiagramGenerator() = default;

bool VoronoiDiagramGenerator::generateVoronoi(const float* xs, const float* ys, int n, float minX, float maxX,
                                              float minY, float maxY, float minDist)
{
    // Clearing comes before the early return, so too few sites leave an empty result and not the
    // previous one.
    cleanup();
    cleanupEdges();
    if (n < 2 || !xs || !ys)
        return true;
    mMinDistance = minDist;
    mNumSites = n;
    try {
        mSites.reset(new Site[size_t(n)]);
        for (int i = 0; i < n; ++i) {
            mSites[i].coord = {xs[i], ys[i]};
            mSites[i].index = i;
        }
        mXmin = mXmax = xs[0];
        mYmin = mYmax = ys[0];
        for (int i = 1; i < n; ++i) {
            mXmin = std::min(mXmin, xs[i]);
            mXmax = std::max(mXmax, xs[i]);
            mYmin = std::min(mYmin, ys[i]);
            mYmax = std::max(mYmax, ys[i]);
        }
        // The sweep needs its sites by y, then x. Sorting moves whole records, and index keeps
        // each one's place in the caller's arrays.
        std::sort(mSites.get(), mSites.get() + n, [](const Site& s1, const Site& s2) {
            return s1.coord.y < s2.coord.y || (s1.coord.y == s2.coord.y && s1.coord.x < s2.coord.x);
        });
        mSiteIndex = 0;
        mVertexCount = 0;
        mEdgeCount = 0;
        // Sizes the pools' blocks and both hashes: 12 sites give 4, hence 8 edge-list buckets and
        // 16 queue buckets. Two sites, the fewest that get here, give 2.
        mSqrtSites = int(std::sqrt(double(float(n + 4))));
        mSitePool->reset(mSqrtSites);
        mEdgePool->reset(mSqrtSites);
        mDeltaY = mYmax - mYmin;
        mDeltaX = mXmax - mXmin;
        mBorderMinX = std::min(minX, maxX);
        mBorderMaxX = std::max(minX, maxX);
        mBorderMinY = std::min(minY, maxY);
        mBorderMaxY = std::max(minY, maxY);
        voronoi();
    } catch (const std::bad_alloc&) {
        // The sweep's records are always used at once, so a sweep cut short leaves no whole diagram.
        cleanup();
        cleanupEdges();
        return false;
    }
    cleanup();
    return true;
}

// Leaves mResult alone. The site pool is reset along with mSites because deref may have put input
// records, which live in that array, on the pool's free list.
void VoronoiDiagramGenerator::cleanup()
{
    mSites.reset();
    mNumSites = 0;
    mSitePool->reset(1);
    mEdgePool->reset(1);
    mHalfedgePool->reset(1);
    mELhash.clear();
    mELleftend = mELrightend = nullptr;
    mPQhash.reset();
    mPQhashsize = 0;
    mPQcount = 0;
}

void VoronoiDiagramGenerator::voronoi()
{
    PQinitialize();
    // The lowest site has no edge below it; leftreg and rightreg return it for the sentinels, so
    // it must be set before the first event.
    mBottomSite = nextone();
    ELinitialize();
    Site* newsite = nextone();
    Point newintstar;
    for (;;) {
        if (!PQempty())
            newintstar = PQ_min();
        // A site goes first when it precedes the event by y, then x. PQ_min has also moved mPQmin
        // to the event's bucket, which PQextractmin relies on.
        if (newsite && (PQempty() || newsite->coord.y < newintstar.y
                        || (newsite->coord.y == newintstar.y && newsite->coord.x < newintstar.x))) {
            // A site event: the new site splits the region above it, so both sides of one new
            // bisector go in next to each other. If lbnd now meets the bisector, that event
            // replaces the one it had queued with its old right neighbour.
            Halfedge* lbnd = ELleftbnd(newsite->coord);
            Halfedge* rbnd = lbnd->ELright;
            Site* bot = rightreg(lbnd);
            Edge* e = bisect(bot, newsite);
            Halfedge* bisector = HEcreate(e, 0);
            ELinsert(lbnd, bisector);
            if (Site* p = intersect(lbnd, bisector)) {
                PQdelete(lbnd);
                PQinsert(lbnd, p, dist(p, newsite));
            }
            lbnd = bisector;
            bisector = HEcreate(e, 1);
            ELinsert(lbnd, bisector);
            if (Site* p = intersect(bisector, rbnd))
                PQinsert(bisector, p, dist(p, newsite));
            newsite = nextone();
        } else if (!PQempty()) {
            // A circle event: lbnd and rbnd meet at v and the region between them ends. The
            // neighbours, sites and vertex are read first, since endpoint may give finished edges
            // back to the pool and bisect may then reuse them.
            Halfedge* lbnd = PQextractmin();
            Halfedge* llbnd = lbnd->ELleft;
            Halfedge* rbnd = lbnd->ELright;
            Halfedge* rrbnd = rbnd->ELright;
            Site* bot = leftreg(lbnd);
            Site* top = rightreg(rbnd);
            Site* v = lbnd->vertex;
            makevertex(v);
            endpoint(lbnd->ELedge, lbnd->ELpm, v);
            endpoint(rbnd->ELedge, rbnd->ELpm, v);
            ELdelete(lbnd);
            PQdelete(rbnd);
            ELdelete(rbnd);
            int pm = 0;
            // bisect wants the higher site second. Swapping the two turns the edge round, so the
            // halfedge that continues upwards is then side 1.
            if (bot->coord.y > top->coord.y) {
                std::swap(bot, top);
                pm = 1;
            }
            Edge* e = bisect(bot, top);
            Halfedge* bisector = HEcreate(e, pm);
            ELinsert(llbnd, bisector);
            endpoint(e, 1 - pm, v);
            // Drops the reference the queue held. The new edge has taken its own in endpoint just
            // before, so v lives on.
            deref(v);
            if (Site* p = intersect(llbnd, bisector)) {
                PQdelete(llbnd);
                PQinsert(llbnd, p, dist(p, bot));
            }
            if (Site* p = intersect(bisector, rrbnd))
                PQinsert(bisector, p, dist(p, bot));
        } else {
            break;
        }
    }
    // Edges still in the list are open at one end or both, and clip_line lets them run to the
    // border.
    for (Halfedge* lbnd = mELleftend->ELright; lbnd != mELrightend; lbnd = lbnd->ELright) {
        if (lbnd->ELedge->closed)
            continue;
        lbnd->ELedge->closed = true;
        clip_line(lbnd->ELedge);
    }
}

VoronoiDiagramGenerator::Site* VoronoiDiagramGenerator::nextone()
{
    return mSiteIndex < mNumSites ? &mSites[mSiteIndex++] : nullptr;
}

// Edge list.

void VoronoiDiagramGenerator::ELinitialize()
{
    // Two sentinels without an edge bound the list and fill the first and last bucket; ELleftbnd
    // needs them there for its search to end.
    mHalfedgePool->reset(mSqrtSites);
    mELhash.assign(size_t(2 * mSqrtSites), nullptr);
    mELleftend = HEcreate(nullptr, 0);
    mELrightend = HEcreate(nullptr, 0);
    mELleftend->ELright = mELrightend;
    mELrightend->ELleft = mELleftend;
    mELhash.front() = mELleftend;
    mELhash.back() = mELrightend;
}

VoronoiDiagramGenerator::Halfedge* VoronoiDiagramGenerator::HEcreate(Edge* e, int side)
{
    Halfedge* he = mHalfedgePool->get();
    he->ELedge = e;
    he->ELpm = char(side);
    return he;
}

// Links he directly to the right of lb, which must not be the right sentinel. The hash is not
// told; ELleftbnd fills it as it searches.
void VoronoiDiagramGenerator::ELinsert(Halfedge* lb, Halfedge* he)
{
    he->ELleft = lb;
    he->ELright = lb->ELright;
    lb->ELright->ELleft = he;
    lb->ELright = he;
}

namespace {
// Stands for the edge of a deleted halfedge, which the edge-list hash drops when it
// next meets it; never read.
char gDeletedEdge;
} // namespace

// Gives null for a bucket that is out of range, empty or naming a deleted halfedge. In the last
// case the bucket is emptied, and the record is reused once no other bucket names it.
VoronoiDiagramGenerator::Halfedge* VoronoiDiagramGenerator::ELgethash(int b)
{
    if (b < 0 || b >= int(mELhash.size()))
        return nullptr;
    Halfedge* he = mELhash[size_t(b)];
    if (!he || he->ELedge != reinterpret_cast<Edge*>(&gDeletedEdge))
        return he;
    mELhash[size_t(b)] = nullptr;
    if (--he->ELrefcnt == 0)
        mHalfedgePool->put(he);
    return nullptr;
}

// Finds the halfedge just left of p: the hash gives a start near p.x and the walk along the list
// corrects it.
VoronoiDiagramGenerator::Halfedge* VoronoiDiagramGenerator::ELleftbnd(Point p)
{
    const int size = int(mELhash.size());
    const int bucket = bucketOf(p.x, mXmin, mDeltaX, size);
    Halfedge* he = ELgethash(bucket);
    // The two ends always hold their sentinels, so the search stops.
    for (int i = 1; !he; ++i) {
        // Looks outwards in turn: from bucket 3 it tries 2, 4, 1, 5.
        if ((he = ELgethash(bucket - i)))
            break;
        he = ELgethash(bucket + i);
    }
    // The sentinels are compared by address first, because right_of reads the edge they do not
    // have.
    if (he == mELleftend || (he != mELrightend && right_of(he, p))) {
        do
            he = he->ELright;
        while (he != mELrightend && right_of(he, p));
        he = he->ELleft;
    } else {
        do
            he = he->ELleft;
        while (he != mELleftend && !right_of(he, p));
    }
    // Remembers the answer for the next search nearby. The end buckets are left out so that they
    // keep their sentinels.
    if (bucket > 0 && bucket < size - 1) {
        if (mELhash[size_t(bucket)])
            mELhash[size_t(bucket)]->ELrefcnt--;
        mELhash[size_t(bucket)] = he;
        he->ELrefcnt++;
    }
    return he;
}

// Unlinks the halfedge but does not pool it, since buckets may still point to it; the marker lets
// ELgethash recognise it.
void VoronoiDiagramGenerator::ELdelete(Halfedge* he)
{
    he->ELleft->ELright = he->ELright;
    he->ELright->ELleft = he->ELleft;
    he->ELedge = reinterpret_cast<Edge*>(&gDeletedEdge);
}

// Side 0 has reg[0] on its left and reg[1] on its right, side 1 the reverse, so the upper site
// lies between the two sides.
VoronoiDiagramGenerator::Site* VoronoiDiagramGenerator::leftreg(Halfedge* he) const
{
    return he->ELedge ? he->ELedge->reg[he->ELpm == 0 ? 0 : 1] : mBottomSite;
}

VoronoiDiagramGenerator::Site* VoronoiDiagramGenerator::rightreg(Halfedge* he) const
{
    return he->ELedge ? he->ELedge->reg[he->ELpm == 0 ? 1 : 0] : mBottomSite;
}

// Tells whether p lies right of the point where this boundary stands when the sweep line is at
// p.y. Side 0 stays left of the upper site and side 1 right of it, which settles the first two
// cases.
bool VoronoiDiagramGenerator::right_of(Halfedge* el, Point p) const
{
    const Edge* e = el->ELedge;
    const Site* topsite = e->reg[1];
    const bool rightOfSite = p.x > topsite->coord.x;
    if (rightOfSite && el->ELpm == 0)
        return true;
    if (!rightOfSite && el->ELpm == 1)
        return false;
    bool above;
    if (e->a == 1.0f) {
        const float dyp = p.y - topsite->coord.y;
        const float dxp = p.x - topsite->coord.x;
        bool fast = false;
        if ((!rightOfSite && e->b < 0.0f) || (rightOfSite && e->b >= 0.0f)) {
            above = dyp >= e->b * dxp;
            fast = above;
        } else {
            above = p.x + p.y * e->b > e->c;
            if (e->b < 0.0f)
                above = !above;
            fast = !above;
        }
        if (!fast) {
            // Not zero here, because bisect yields an a of 1 only from a nonzero dx.
            const float dxs = topsite->coord.x - e->reg[0]->coord.x;
            above = e->b * (dxp * dxp - dyp * dyp) < dxs * dyp * (1.0f + 2.0f * dxp / dxs + e->b * e->b);
            if (e->b < 0.0f)
                above = !above;
        }
    } else {
        // Compares p's height over the line with the distance from the line to the upper site. For
        // sites (0,0) and (0,2) the line is y = 1; p = (3,5) gives 16 > 10, so it is left of side
        // 1, while (3,4) gives 9 < 10 and is right of it.
        const float yl = e->c - e->a * p.x;
        const float t1 = p.y - yl;
        const float t2 = p.x - topsite->coord.x;
        const float t3 = yl - topsite->coord.y;
        above = t1 * t1 > t2 * t2 + t3 * t3;
    }
    return el->ELpm == 0 ? above : !above;
}

// Geometry.

VoronoiDiagramGenerator::Edge* VoronoiDiagramGenerator::bisect(Site* s1, Site* s2)
{
    Edge* e = mEdgePool->get();
    e->reg[0] = s1;
    e->reg[1] = s2;
    ref(s1);
    ref(s2);
    const float dx = s2->coord.x - s1->coord.x;
    const float dy = s2->coord.y - s1->coord.y;
    // For (0,0) and (4,2), c is first 10; dividing by dx = 4 gives x + 0.5y = 2.5, which holds at
    // the midpoint (2,1). Dividing by the larger difference keeps the other coefficient within -1
    // and 1.
    e->c = s1->coord.x * dx + s1->coord.y * dy + (dx * dx + dy * dy) * 0.5f;
    if (std::fabs(dx) > std::fabs(dy)) {
        e->a = 1.0f;
        e->b = dy / dx;
        e->c /= dx;
    } else if (dy != 0.0f) {
        e->b = 1.0f;
        e->a = dx / dy;
        e->c /= dy;
    } else {
        // Coincident sites: a horizontal line through them keeps the sweep finite;
        // their distance, below any minimum, keeps it out of the result.
        e->b = 1.0f;
        e->a = 0.0f;
        e->c = s1->coord.y;
    }
    e->edgenbr = mEdgeCount++;
    return e;
}

// Returns a new vertex, not yet referenced, or null when the lines are nearly parallel, share
// their upper site or cross on a side where the halfedge does not run.
VoronoiDiagramGenerator::Site* VoronoiDiagramGenerator::intersect(Halfedge* el1, Halfedge* el2)
{
    const Edge* e1 = el1->ELedge;
    const Edge* e2 = el2->ELedge;
    if (!e1 || !e2 || e1->reg[1] == e2->reg[1])
        return nullptr;
    const double d = double(e1->a) * e2->b - double(e1->b) * e2->a;
    if (-1.0e-10 < d && d < 1.0e-10)
        return nullptr;
    // Solved by determinants: x = 1 and y = 2 as the two lines give d = 1 and the point (1,2).
    const float xint = float((double(e1->c) * e2->b - double(e2->c) * e1->b) / d);
    const float yint = float((double(e2->c) * e1->a - double(e1->c) * e2->a) / d);
    const Point& r1 = e1->reg[1]->coord;
    const Point& r2 = e2->reg[1]->coord;
    const bool secondLower = r2.y < r1.y || (r2.y == r1.y && r2.x < r1.x);
    // The halfedge whose upper site comes first in the sweep decides whether the crossing lies on
    // its own side of that site.
    const Halfedge* el = secondLower ? el2 : el1;
    const bool rightOfSite = xint >= el->ELedge->reg[1]->coord.x;
    if ((rightOfSite && el->ELpm == 0) || (!rightOfSite && el->ELpm == 1))
        return nullptr;
    Site* v = mSitePool->get();
    v->coord = {xint, yint};
    return v;
}

float VoronoiDiagramGenerator::dist(const Site* s, const Site* t)
{
    const float dx = s->coord.x - t->coord.x;
    const float dy = s->coord.y - t->coord.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Records one end. With the second one the edge is output and pooled, so callers must not use it
// afterwards; clip_line runs before the sites are released because it reads them.
void VoronoiDiagramGenerator::endpoint(Edge* e, int side, Site* s)
{
    e->ep[side] = s;
    ref(s);
    if (!e->ep[1 - side])
        return;
    clip_line(e);
    deref(e->reg[0]);
    deref(e->reg[1]);
    mEdgePool->put(e);
}

void VoronoiDiagramGenerator::makevertex(Site* v) { v->index = mVertexCount++; }

void VoronoiDiagramGenerator::ref(Site* s) { s->refcnt++; }

void VoronoiDiagramGenerator::deref(Site* s)
{
    // An input site's record is reused for later vertices once no edge names it.
    if (--s->refcnt == 0)
        mSitePool->put(s);
}

// Priority queue of circle events, by y* then x.

void VoronoiDiagramGenerator::PQinitialize()
{
    mPQcount = 0;
    mPQmin = 0;
    mPQhashsize = 4 * mSqrtSites;
    mPQhash.reset(new Halfedge[size_t(mPQhashsize)]);
}

// Also lowers mPQmin, so an event below the current minimum is found. ystar must stay unchanged
// while he is queued, or PQdelete would search the wrong bucket.
int VoronoiDiagramGenerator::PQbucket(const Halfedge* he)
{
    const int bucket = bucketOf(he->ystar, mYmin, mDeltaY, mPQhashsize);
    mPQmin = std::min(mPQmin, bucket);
    return bucket;
}

// offset is the circle's radius: a vertex at y = 3 with radius 2 is due at 5. Each bucket stays
// sorted by ystar, then x, the order in which sites are swept.
void VoronoiDiagramGenerator::PQinsert(Halfedge* he, Site* v, float offset)
{
    he->vertex = v;
    ref(v);
    he->ystar = v->coord.y + offset;
    Halfedge* last = &mPQhash[size_t(PQbucket(he))];
    Halfedge* next;
    while ((next = last->PQnext) != nullptr
           && (he->ystar > next->ystar || (he->ystar == next->ystar && v->coord.x > next->vertex->coord.x)))
        last = next;
    he->PQnext = last->PQnext;
    last->PQnext = he;
    mPQcount++;
}

void VoronoiDiagramGenerator::PQdelete(Halfedge* he)
{
    // No vertex means nothing is queued.
    if (!he->vertex)
        return;
    Halfedge* last = &mPQhash[size_t(PQbucket(he))];
    while (last->PQnext != he)
        last = last->PQnext;
    last->PQnext = he->PQnext;
    mPQcount--;
    deref(he->vertex);
    he->vertex = nullptr;
}

// Needs a queue that is not empty. Gives the vertex's x but the event's height, the pair that the
// sweep compares with a site.
VoronoiDiagramGenerator::Point VoronoiDiagramGenerator::PQ_min()
{
    while (mPQmin < mPQhashsize - 1 && !mPQhash[size_t(mPQmin)].PQnext)
        mPQmin++;
    const Halfedge* first = mPQhash[size_t(mPQmin)].PQnext;
    return {first->vertex->coord.x, first->ystar};
}

// Takes the first entry of the bucket PQ_min stopped at, so that call must come first. The vertex
// and its reference stay with the halfedge for the caller.
VoronoiDiagramGenerator::Halfedge* VoronoiDiagramGenerator::PQextractmin()
{
    Halfedge* curr = mPQhash[size_t(mPQmin)].PQnext;
    mPQhash[size_t(mPQmin)].PQnext = curr->PQnext;
    mPQcount--;
    return curr;
}

// Clipping and output.

void VoronoiDiagramGenerator::clip_line(Edge* e)
{
    if (double(dist(e->reg[0], e->reg[1])) < double(mMinDistance))
        return;
    // A steep line is x = c - b y, any other y = c - a x: the line runs along axis v
    // (y, or x) with the other coordinate w a function of it.
    const bool steep = e->a == 1.0f;
    // s1 must be the end with the smaller v. Side 0 is the left end, and with b >= 0 x falls as y
    // grows, so on such a steep line the left end is the upper one.
    const bool swapEnds = steep && e->b >= 0.0f;
    const Site* s1 = e->ep[swapEnds ? 1 : 0];
    const Site* s2 = e->ep[swapEnds ? 0 : 1];
    const float k = steep ? e->b : e->a;
    const float v0 = steep ? mBorderMinY : mBorderMinX, v1 = steep ? mBorderMaxY : mBorderMaxX;
    const float w0 = steep ? mBorderMinX : mBorderMinY, w1 = steep ? mBorderMaxX : mBorderMaxY;
    const auto along = [steep](const Site* s) { return steep ? s->coord.y : s->coord.x; };
    // A missing end becomes the border, and a known one is held within it.
    float a1 = std::min(s1 && along(s1) > v0 ? along(s1) : v0, v1);
    float b1 = e->c - k * a1;
    float a2 = std::max(s2 && along(s2) < v1 ? along(s2) : v1, v0);
    float b2 = e->c - k * a2;
    if (!steep && ((b1 > w1 && b2 > w1) || (b1 < w0 && b2 < w0)))
        return;
    // Moves an end that is out of range in w back along the line. For y = 8 - 0.5x and a top
    // border of 6, the end (0,8) becomes (4,6).
    const auto hold = [&](float& a, float& b) {
        if (b > w1) {
            b = w1;
            a = (e->c - b) / k;
        }
        if (b < w0) {
            b = w0;
            a = (e->c - b) / k;
        }
    };
    hold(a1, b1);
    hold(a2, b2);
    const float x1 = steep ? b1 : a1, y1 = steep ? a1 : b1, x2 = steep ? b2 : a2, y2 = steep ? a2 : b2;
    const float cx0 = mBorderMinX, cx1 = mBorderMaxX, cy0 = mBorderMinY, cy1 = mBorderMaxY;
    // A segment on or beyond one border line belongs to no region inside the rectangle.
    if ((x1 >= cx1 && x2 >= cx1) || (x1 <= cx0 && x2 <= cx0) || (y1 >= cy1 && y2 >= cy1) || (y1 <= cy0 && y2 <= cy0))
        return;
    pushGraphEdge(x1, y1, x2, y2, e->reg[0]->index, e->reg[1]->index);
}

void VoronoiDiagramGenerator::pushGraphEdge(float x1, float y1, float x2, float y2, int site1, int site2)
{
    // Degenerate input can leave a line without a finite end; it bounds nothing.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    mResult.push_back({x1, y1, x2, y2, site1, site2});
}
