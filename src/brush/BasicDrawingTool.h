#pragma once
// The cell tools that paint, erase, select, fill, shape, grade or noise cells: one
// class configured by the cells a gesture reaches (its scope) and what it does to
// them (its action). A press opens a named undo link and a stroke, each drag adds
// to it, and the release closes it into one undo step. The shapes, lassos and the
// two-axis polygon (BasicDrawingTool_shapes.cpp), snapping and the snap targets
// (BasicDrawingTool_snapping.cpp) and the overlays (BasicDrawingTool_overlays.cpp)
// live beside it.
#include "document/Favel.h"
#include "tools/ToolBase.h"

#include <deque>
#include <vector>

class FavelApp;
class FavelDrawer;
class FavelList;

namespace BDT {
enum Scope { Freehand = 0, Rectangle = 1, Line = 2, Lasso = 3, FillRegion = 4, DragLine = 5, SimplePolygon = 6,
             TwoAxisPolygon = 7 };
enum Action { Paint = 0, Erase = 1, Select = 2, Gradient = 3, Noise = 4 };
enum SelectionMode { Replace = 0, Add = 1, Remove = 2, MoveSelection = 3 };
} // namespace BDT

// One remembered snap point of a committed pixel shape (never stored in files).
struct SnapTarget {
    QMath::Vec3 pos;   // in the space of the shape that made it
    QMath::Vec4 color; // the cel's colour there when it was made; zero without a cel
    float time = 0.0f; // seconds since program start
    int celUID = 0;    // the cel current when it was made; 0 none
};

// The parallelogram of a two-axis polygon, in the mirrored space (x, -y, z).
struct TwoAxisState {
    QMath::Vec3 corner;
    QMath::Vec3 sideA;
    QMath::Vec3 sideB;
    QMath::Vec3 center() const { return corner + sideA * 0.5f + sideB * 0.5f; }
};

class BasicDrawingTool : public ToolBase {
public:
    struct TwoAxisUndo {
        TwoAxisState state;
        bool stamped = false; // the state had been stamped into the document
        bool nudge = false;   // the state before a run of arrow-key nudges
    };

    BasicDrawingTool(BDT::Scope scope, BDT::Action action);

    void mouseDown(QMath::Vec3 pos, bool rightButton) override;
    void mouseUp(QMath::Vec3 pos, bool rightButton) override;
    bool doubleClick(bool rightButton) override;
    void mouseDrag(QMath::Vec3 from, QMath::Vec3 to) override;
    std::string name() override { return "Basic Drawing Tool"; }
    void drawOverlay() override;
    QMath::Vec3 snapMouse(QMath::Vec3 p) override;
    int getCursor(bool precise) override;
    // A paint tool's pen eraser end is the Erase slot.
    int getTabletEraserTool() override { return mAction == BDT::Paint ? 4 : -1; }
    bool interrupt(Interrupt reason) override;
    void switchAway(bool temporary) override;

    // The select tools' combine mode from the modifier keys, frozen while the button is held.
    virtual void updateSelectionMode();
    // An open previewable stroke re-draws with the settings as they are now; counted.
    virtual void updatePreviewablePreview();
    virtual int getSnapMode();
    virtual bool shouldSnapToExtraPoints();
    virtual void drawFillToolOverlay();
    virtual void drawLassoOverlay();
    virtual bool lassoIsPolygon();
    virtual bool polyShapesAreFilled();
    // Lasso tools paint their cells only when the lasso closes.
    virtual bool usingDelayedExecutionTool() { return mScope == BDT::Lasso; }
    // Tools that build one shape from several presses.
    virtual bool usingMultiClickTool() { return lassoIsPolygon() || mScope == BDT::TwoAxisPolygon; }
    virtual void selectFavels(std::vector<ZizIndex> list, BDT::SelectionMode mode);
    // Gathers mIndices for the gesture so far, then applies them.
    virtual void acquire();
    virtual void execute(bool first);
    // A freehand paint or erase drag's segment since the last event, as acquire and
    // execute would do it.
    void paintSegment(FavelApp& app);
    virtual void lassoUpclick(QMath::Vec3 pos);
    virtual void executeLassoTool();
    virtual void addLassoPoint(QMath::Vec3 point);
    // Re-drawn whole from the stroke-start snapshot at every drag.
    virtual bool isPreviewable();
    virtual void copyToPreviousState();
    virtual void restorePreviousState();
    virtual void startStroke();
    virtual void finishStroke();
    virtual void executeTwoAxisPolygon();
    virtual void stampTwoAxisPolygon();
    virtual void drawTwoAxisOverlay();
    virtual void drawSimplePolygonOverlay();
    virtual void dragMultiPoint(QMath::Vec3 from, QMath::Vec3 to);
    virtual void setTwoPolyPoint(QMath::Vec3 pos, bool down);
    virtual void addMultiPoint(QMath::Vec3 pos, int phase);

    // The drag rectangle as origin (x, y) and non-negative size (z, w), squared with
    // Shift and centred with Option.
    QMath::Vec4 getModifiedRectangle(QMath::Vec3 start, QMath::Vec3 end);
    // The cells of a polygon (0 or more than 99 sides: a 100-sided ellipse), outlined
    // with the brush or filled; all in the mirrored space.
    std::vector<ZizIndex> getFavelsInPolygon(QMath::Vec3 centre, QMath::Vec3 axisA, QMath::Vec3 axisB, int sides,
                                             bool filled);
    // Steps a two-axis polygon back to the shape before its last handle drag.
    void undoTwoAxis();
    // Vertex i of n at ((i + 0.5) 2 / n - 0.5) pi around c + cos t A + sin t B.
    static std::vector<QMath::Vec3> regularPolygonVertices(QMath::Vec3 c, QMath::Vec3 A, QMath::Vec3 B, int n);

    // Snap targets: the nearest one within maxDistance replaces p; the nearest cell
    // vertex or a target closer than it; the new points committed and trimmed; the
    // targets of deleted cels dropped; the heart outline in (-1, -1) .. (1, 1).
    static bool snapToExtraPoints(QMath::Vec3& p, float maxDistance);
    static QMath::Vec3 snapToVertexOrExtraPoints(QMath::Vec3 p);
    static void copyNewSnapPoints();
    static void pruneSnapPoints();
    static std::vector<QMath::Vec3> qpid();

    BDT::Action mAction;
    BDT::Scope mScope;
    BDT::SelectionMode mSelectionMode = BDT::Replace;
    int mAngleSnapIndex = -1;
    std::vector<ZizIndex> mIndices;
    bool mOptionReleased = false;
    bool mShiftReleased = false;
    int mDragSelectionIndex = -1;
    bool mCommandAtPress = false;
    QMath::Vec3 mAnchor;
    QMath::IVec2 mLastDrag;
    bool mFillingLines = false;
    std::vector<QMath::Vec3> mLassoPoints;
    TwoAxisState mTwoAxis;
    std::vector<TwoAxisUndo> mTwoAxisUndo;
    int mTwoAxisStage = 0;
    int mPreviewRefreshes = 0;

    // The cells of the current gradient or noise stroke; made by the first tool, never freed.
    static inline FavelList* mStrokeScope = nullptr;
    static inline int mCheck = 0;
    // The remembered snap targets, oldest first, and the points of the shape being drawn.
    static inline std::deque<SnapTarget> mSnapTargets;
    static inline std::vector<QMath::Vec3> mNewSnapTargets;
    // The polygon tools' side count (below 3: an ellipse); the tool options set it.
    static inline int mPolygonSides = 5;

protected:
    bool paintsOrErases() const { return mAction == BDT::Paint || mAction == BDT::Erase; }
    // The centre and half-axes of the simple or two-axis polygon (mirrored space);
    // false when the two-axis shape is not complete enough.
    bool polygonFrame(QMath::Vec3& centre, QMath::Vec3& axisA, QMath::Vec3& axisB);
    // The combine mode from Shift and Option while the button is up; without a
    // selection to combine with it is Replace.
    void combineModeFromKeys(bool hasSelection);
    // A hovering select tool switches to moving what it is over, and back.
    void hoverSelection(bool overSelection);
    // Empties the gradient stroke's cells, remade when the grid changed size.
    static void clearStrokeScope();

private:
    // What a drag event's pointer snapped to: once the event has asked (keeping), its
    // later asks for the same point (acquire's, the last position's) get the kept answer.
    struct EventSnap {
        bool keeping = false;
        bool kept = false;
        QMath::Vec3 pointer;
        QMath::Vec3 snapped;
    };
    EventSnap mEventSnap;
    // Where the pointer is, snapped. Within a drag event, once its snap is kept, that is
    // the kept answer: the event's pointer is the one it snapped, so it is not worked out
    // from the window again.
    QMath::Vec3 snappedPointer(FavelApp& app);

    // A drag event's snapMouse of where the pointer was (from) and of where it is (to),
    // which it answers; the event's later asks for to get the same answer.
    QMath::Vec3 snapEvent(QMath::Vec3 from, QMath::Vec3 to);
    // Point p as snapMouse answers it in the mode getSnapMode picked.
    QMath::Vec3 snapInMode(FavelDrawer& drawer, QMath::Vec3 p, int mode);
    // A move-mode drag moves the selection by the grid steps to p not yet applied.
    void moveSelectionBy(QMath::Vec3 p);
    static std::vector<ZizIndex> listToIndices(FavelList* list);
    // The acquired cells of the current cel (inside the canvas unless the layer wraps) join the stroke's.
    void gatherStrokeScope();
    // The gradient or noise from the anchor to the pointer over the stroke's cells.
    void applyGradient();
    // The two-axis stage the pointer r (mirrored) hovers, k screen pixels a unit.
    int twoAxisHoverStage(QMath::Vec3 r, float k) const;
    // A handle drag to the pointer from the shape at the press.
    void dragTwoAxisHandle(QMath::Vec3 to, const TwoAxisState& stored, bool justStarted);
    // A corner (0 .. 3 from the corner point) moved by delta, its opposite staying.
    void dragTwoAxisCorner(int vertex, QMath::Vec3 delta);
};
