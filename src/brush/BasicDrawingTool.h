#pragma once
// The cell painting, filling, line, polygon, selection, gradient and noise tools.
#include "tools/StandInTool.h"

namespace BDT {
enum Scope { Freehand = 0, Rectangle = 1, Line = 2, Lasso = 3, FillRegion = 4, DragLine = 5, SimplePolygon = 6,
             TwoAxisPolygon = 7 };
enum Action { Paint = 0, Erase = 1, Select = 2, Gradient = 3, Noise = 4 };
} // namespace BDT

// STAND-IN: for the cell drawing tool family; it records its calls (StandInTool).
class BasicDrawingTool : public StandInTool {
public:
    BasicDrawingTool(BDT::Scope scope, BDT::Action action)
        : StandInTool("BDT " + std::to_string(int(scope)) + " " + std::to_string(int(action)))
        , mScope(scope)
        , mAction(action)
    {
    }

    // Redraws the on-canvas preview of the tool's action; counted, as there is none yet.
    void updatePreviewablePreview() { ++mPreviewRefreshes; }

    BDT::Scope mScope;
    BDT::Action mAction;
    int mPreviewRefreshes = 0;
};
