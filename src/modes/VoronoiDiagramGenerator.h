#pragma once
// The Voronoi diagram of a set of sites by a sweep line, handed back as straight
// segments clipped to a rectangle. Every segment names the two input sites it
// separates, so a caller can give it to the cells on both sides without a search.
// Records come from typed pools refilled in blocks; one call's memory, apart from
// its result, goes in one pass at its end.
#include <memory>
#include <vector>

class VoronoiDiagramGenerator {
public:
    // One output segment; site1 and site2 are the input indices of the sites it separates.
    struct GraphEdge {
        float x1, y1, x2, y2;
        int site1, site2;
    };

    VoronoiDiagramGenerator();
    ~VoronoiDiagramGenerator();
    VoronoiDiagramGenerator(const VoronoiDiagramGenerator&) = delete;
    VoronoiDiagramGenerator& operator=(const VoronoiDiagramGenerator&) = delete;

    // Replaces the result by the diagram of the n sites (xs[i], ys[i]) clipped to the
    // rectangle; each axis's bounds may come in either order. Segments between sites
    // closer than minDist are left out. Fewer than 2 sites give an empty result.
    // False only when the sites cannot be stored.
    bool generateVoronoi(const float* xs, const float* ys, int n, float minX, float maxX, float minY, float maxY,
                         float minDist);
    // The segments in the order they were found.
    const std::vector<GraphEdge>& result() const { return mResult; }
    void cleanupEdges() { mResult.clear(); }

private:
    struct Point {
        float x = 0, y = 0;
    };
    struct Site;
    struct Edge;
    struct Halfedge;

    // Records of one type, handed out from blocks of blockSize and taken back for reuse.
    template <typename T> class Pool {
    public:
        void reset(int blockSize);
        T* get();
        void put(T* record) { mFree.push_back(record); }

    private:
        std::vector<std::unique_ptr<T[]>> mBlocks;
        std::vector<T*> mFree;
        int mBlockSize = 1;
    };

    void cleanup();
    void voronoi();
    Site* nextone();
    void ELinitialize();
    Halfedge* HEcreate(Edge* e, int side);
    void ELinsert(Halfedge* lb, Halfedge* he);
    Halfedge* ELgethash(int b);
    Halfedge* ELleftbnd(Point p);
    void ELdelete(Halfedge* he);
    Site* leftreg(Halfedge* he) const;
    Site* rightreg(Halfedge* he) const;
    bool right_of(Halfedge* el, Point p) const;
    Edge* bisect(Site* s1, Site* s2);
    Site* intersect(Halfedge* el1, Halfedge* el2);
    void endpoint(Edge* e, int side, Site* s);
    void clip_line(Edge* e);
    void makevertex(Site* v);
    void ref(Site* s);
    void deref(Site* s);
    static float dist(const Site* s, const Site* t);
    void PQinitialize();
    int PQbucket(const Halfedge* he);
    void PQinsert(Halfedge* he, Site* v, float offset);
    void PQdelete(Halfedge* he);
    bool PQempty() const { return mPQcount == 0; }
    Point PQ_min();
    Halfedge* PQextractmin();
    void pushGraphEdge(float x1, float y1, float x2, float y2, int site1, int site2);

    std::unique_ptr<Site[]> mSites;
    int mNumSites = 0;
    int mSiteIndex = 0;
    int mSqrtSites = 0;
    int mVertexCount = 0;
    int mEdgeCount = 0;
    float mMinDistance = 0;
    Site* mBottomSite = nullptr;
    float mXmin = 0, mXmax = 0, mYmin = 0, mYmax = 0, mDeltaX = 0, mDeltaY = 0;
    float mBorderMinX = 0, mBorderMaxX = 0, mBorderMinY = 0, mBorderMaxY = 0;

    std::unique_ptr<Pool<Site>> mSitePool;
    std::unique_ptr<Pool<Edge>> mEdgePool;
    std::unique_ptr<Pool<Halfedge>> mHalfedgePool;

    std::vector<Halfedge*> mELhash;
    Halfedge* mELleftend = nullptr;
    Halfedge* mELrightend = nullptr;
    // Bucket heads: dummy halfedges whose only used field is their next-in-bucket link.
    std::unique_ptr<Halfedge[]> mPQhash;
    int mPQhashsize = 0;
    int mPQcount = 0;
    int mPQmin = 0;

    std::vector<GraphEdge> mResult;
};
