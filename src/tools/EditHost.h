#pragma once
// What a tool asks of the document it edits: the cell stroke's opening, painting and
// closing, the cells a drag covers, the open stroke, and whether the screen is being
// sampled. A tool is handed its host when it is placed in its slot (ToolSlots::place);
// the application is the host.
#include "document/Favel.h"
#include "foundation/QMath.h"

#include <vector>

struct StrokeContext;

class EditHost {
public:
    // Opens a stroke on the current cel: one undo record and the context its cells are
    // painted with, both kept until finishStroke.
    virtual void startStroke() = 0;
    // Paints, erases or selects the weighted cells; openStroke starts a stroke first
    // where the tool's action needs one.
    virtual void modifyFavels(const std::vector<ZizIndex>& cells, bool openStroke) = 0;
    virtual void finishStroke() = 0;
    virtual bool doingStroke() const = 0;
    // The cells a freehand drag from a to b covers, weighted by the brush's hardness, in
    // place of what cells held: a drag's owner keeps their storage from event to event.
    virtual void getIndicesBetweenpoint(QMath::Vec3 a, QMath::Vec3 b, std::vector<ZizIndex>& cells) = 0;
    // getIndicesBetweenpoint, then modifyFavels of the cells listed: what the listing
    // found of them is painted without looking the cells up again.
    virtual void paintBetween(QMath::Vec3 a, QMath::Vec3 b, std::vector<ZizIndex>& cells, bool openStroke) = 0;
    // The open stroke's context; null between strokes.
    virtual const StrokeContext* openStroke() const = 0;
    // A screen colour sampler is shown: the tools draw no overlay under the pointer.
    virtual bool screenPickerShown() const = 0;

protected:
    ~EditHost() = default;
};
