#pragma once
// The cell tools that paint, erase, select, fill, shape, grade or noise cells: one
// class configured by the cells a gesture reaches (its scope) and what it does to
// them (its action). A press opens a named undo link and a stroke, each drag adds
// to it, and the release closes it into one undo step.
#include "document/Favel.h"
#include "tools/ToolBase.h"

#include <vector>

namespace BDT {
enum Scope { Freehand = 0, Rectangle = 1, Line = 2, Lasso = 3, FillRegion = 4, DragLine = 5, SimplePolygon = 6,
             TwoAxisPolygon = 7 };
enum Action { Paint = 0, Erase = 1, Select = 2, Gradient = 3, Noise = 4 };
enum SelectionMode { Replace = 0, Add = 1, Remove = 2, MoveSelection = 3 };
} // namespace BDT

class BasicDrawingTool : public ToolBase {
public:
    BasicDrawingTool(BDT::Scope scope, BDT::Action action) : mAction(action), mScope(scope) {}

    void mouseDown(QMath::Vec3 pos, bool rightButton) override;
    void mouseUp(QMath::Vec3 pos, bool rightButton) override;
    void mouseDrag(QMath::Vec3 from, QMath::Vec3 to) override;
    std::string name() override { return "Basic Drawing Tool"; }
    // A paint tool's pen eraser end is the Erase slot.
    int getTabletEraserTool() override { return mAction == BDT::Paint ? 4 : -1; }
    bool interrupt(Interrupt reason) override;
    void switchAway(bool temporary) override;

    // STAND-IN: for the preview of the action under the pointer (overlays); counted.
    virtual void updatePreviewablePreview() { ++mPreviewRefreshes; }
    virtual bool lassoIsPolygon();
    // Lasso tools paint their cells only when the lasso closes.
    virtual bool usingDelayedExecutionTool() { return mScope == BDT::Lasso; }
    // Tools that build one shape from several presses.
    virtual bool usingMultiClickTool() { return lassoIsPolygon() || mScope == BDT::TwoAxisPolygon; }
    // Gathers mIndices for the gesture so far, then applies them.
    virtual void acquire();
    virtual void execute(bool first);
    // Re-drawn whole from the stroke-start snapshot at every drag.
    virtual bool isPreviewable();
    virtual void copyToPreviousState();
    virtual void restorePreviousState();
    virtual void startStroke();
    virtual void finishStroke();

    BDT::Action mAction;
    BDT::Scope mScope;
    BDT::SelectionMode mSelectionMode = BDT::Replace;
    int mAngleSnapIndex = -1;
    std::vector<ZizIndex> mIndices;
    bool mOptionReleased = false;
    bool mShiftReleased = false;
    bool mCommandAtPress = false;
    QMath::Vec3 mAnchor;
    bool mFillingLines = false;
    std::vector<QMath::Vec3> mLassoPoints;
    int mTwoAxisStage = 0;
    int mPreviewRefreshes = 0;

protected:
    bool paintsOrErases() const { return mAction == BDT::Paint || mAction == BDT::Erase; }
};
