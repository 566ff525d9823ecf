/*
 * Turns a cell and slot into a line index, checking the slot's range before the document wraps the
 * cell.
 */
#include "geometry/OutlineIndex.h"

#include "document/Document.h"
#include "document/OutlineGeometry.h"
#include "geometry/DrawerContext.h"

int OutlineIndex::lineIndex() const
{
    if (edge < 0 || edge >= OutlineData::kSlots)
        return -1;
    const QMath::IVec2 wrapped = drawerContext().document().docData().wrapIndex(cell);
    return lineIndexFor(wrapped.x, wrapped.y, edge);
}
