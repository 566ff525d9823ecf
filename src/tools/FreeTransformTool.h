#pragma once
// The free transform of the cell selection: moves, turns and scales the selected
// cells as one piece with a dashed box and four corner handles. It keeps no cells of
// its own: the first change lifts the selection into the application's floating
// cells, and every change re-samples those untransformed cells through the whole
// current transform, so nothing accumulates from one drag step to the next.
//
// Its geometry is in layer space: the positions it is handed with y negated. The
// selection box (x0, y0, w, h) spans x0 .. x0 + w and y0 - h .. y0.
#include "geometry/FavelDrawer.h"
#include "tools/TransformTool.h"

#include <vector>

class FreeTransformTool : public TransformTool {
public:
    // What a drag does.
    enum MoveMode { ModeNone = 0, ModeMove = 1, ModeRotate = 2, ModeScale = 3 };
    // The handle radii in screen pixels: a corner scales, the ring around it turns.
    static constexpr float kScaleRadius = 10.0f;
    static constexpr float kRotateRadius = 30.0f;

    FreeTransformTool();

    void mouseDown(QMath::Vec3 pos, bool rightButton) override;
    void mouseUp(QMath::Vec3 pos, bool rightButton) override;
    void mouseDrag(QMath::Vec3 from, QMath::Vec3 to) override;
    std::string name() override { return "Free Transform"; }
    void drawOverlay() override;
    bool canAutoSave() override { return !mTransforming; }
    void nudge(QMath::IVec2 dir) override;
    int getCursor(bool precise) override;
    // Undo steps back press by press; Escape and Delete cancel; the rest commit.
    bool interrupt(Interrupt reason) override;
    void switchTo(bool temporary) override;
    void switchAway(bool temporary) override;
    Transform applyConstraints(Transform t) const override;
    // Commits (closing the undo record) or cancels (the cells as before), then goes
    // back to the tool used before.
    virtual void finish(bool commit);

    // The hit test: 3 within 10 / zoom of a corner, else 2 within 30 / zoom, else 1
    // inside the box, else 0. At the press it also fixes the anchor of a scale drag.
    virtual int getMoveModeForPos(QMath::Vec3 pos);
    // The box centre snapped to the display mode's rotation axis.
    virtual QMath::Vec3 getAxis() const;
    // The constrained transform again and, unless skipApply, the cells re-sampled.
    virtual void updateTransform(bool skipApply);

    // Modifiers, read at the moment of use.
    static bool shouldScaleFromCenter();
    static bool shouldSmartSnap() { return !shouldScaleFromCenter(); }
    static bool shouldScaleOneToOne();
    static bool shouldAlignToGrid() { return shouldScaleOneToOne(); }

    QMath::Matrix mInverseMatrix;
    QMath::Matrix mAppliedMatrix;
    // x0, y0, w, h of the untransformed selection.
    QMath::Vec4 mBounds;
    bool mTransforming = false;
    int mMoveMode = ModeNone;
    int mHoverMode = ModeNone;
    QMath::IVec2 mScaleSign;
    QMath::Vec3 mGrabOffset;
    QMath::Vec3 mAnchor;
    QMath::Vec3 mAnchorLocal;
    // The raw transform at each press that changed it, for the partial undo.
    std::vector<Transform> mHistory;
    // The lifted cells laid out for sampling, and the serial of the lifted buffer they came from (0: none).
    FavelDrawer::LaidOutCells mLifted;
    uint64_t mLiftedSerial = 0;

protected:
    QMath::Vec3 boxCentre() const;
    // The three drags on the raw transform; false when the step changes nothing.
    void dragMove(QMath::Vec3 to);
    // Adds the turn from a to b, both seen from the centre; false when the step is dropped.
    bool turnBy(QMath::Vec3 a, QMath::Vec3 b);
    bool dragScale(QMath::Vec3 to, const QMath::Matrix& current);
    // The first change: lifts the cells and opens the undo record.
    void beginTransforming();
    void resample(const QMath::Matrix& m);
    // The floating cells into the open record as its after state, at a press.
    void recordFloating();
    // A cancelled transform's content back as it was before it.
    virtual void cancelTransform();
    // The press's debug line names the tool; the release may re-sample once more.
    virtual const char* pressLabel() const { return "freetransformtool"; }
    virtual bool resamplesAtRelease() const { return false; }
    // The dashed box from corner c along the edges ex and ey, with squares of half
    // side half on its corners; thicker lines while dragging.
    static void drawTransformBox(QMath::Vec3 c, QMath::Vec3 ex, QMath::Vec3 ey, float half, bool dragging);
    // The press history's bookkeeping shared with the pixel variant.
    void pressed();
    void released();
    bool partialUndo();
};
