#pragma once
// What a cel's bounds in the grid and its bounds in canvas units both work with:
// the canvas rectangle clipped to the grid, and a box of cells that widens.
#include "document/CelDocument.h"
#include "document/DocData.h"
#include "document/GridLimits.h"
#include "foundation/QMath.h"

#include <algorithm>

namespace celbounds {

// The canvas rectangle's columns or rows clipped to the grid: [first, end).
struct Span {
    int first;
    int end;
};

// The canvas rectangle of a document's settings: x0, y0, x1, y1.
inline QMath::IVec4 canvasOf(const DocData& doc)
{
    return QMath::IVec4(doc.x0, doc.y0, doc.x1, doc.y1);
}

inline Span columnsOf(const QMath::IVec4& canvas)
{
    return {std::max(0, canvas.x), std::min(canvas.z, GridLimits::width)};
}

inline Span rowsOf(const QMath::IVec4& canvas)
{
    return {std::max(0, canvas.y), std::min(canvas.w, GridLimits::height)};
}

// Of the open document.
inline Span canvasColumns()
{
    return columnsOf(canvasOf(celDocument().getDocData()));
}

inline Span canvasRows()
{
    return rowsOf(canvasOf(celDocument().getDocData()));
}

// Where a box of cells starts before its first cell: the minimum past any grid,
// the maximum at the origin.
inline QMath::IVec2 noBoundsMin()
{
    return QMath::IVec2(9999, 9999);
}

inline void widen(QMath::IVec2& min, QMath::IVec2& max, const QMath::IVec2& cell)
{
    min.x = std::min(min.x, cell.x);
    min.y = std::min(min.y, cell.y);
    max.x = std::max(max.x, cell.x);
    max.y = std::max(max.y, cell.y);
}

} // namespace celbounds
