#include "geometry/OutlineIndex.h"

#include "document/Favels.h"
#include "document/OutlineGeometry.h"

int OutlineIndex::lineIndex() const
{
    if (edge < 0 || edge >= OutlineData::kSlots)
        return -1;
    const QMath::IVec2 wrapped = FavelApp::instance().getDocData().wrapIndex(cell);
    return lineIndexFor(wrapped.x, wrapped.y, edge);
}
