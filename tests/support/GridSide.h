#pragma once
// Fixtures run on a small cell grid: set() makes the grid side × side and remembers
// the size it had, restore() puts that size back. It needs no application, so the
// format library's tests use it too.
#include "document/GridLimits.h"

namespace testsupport {

class GridSize {
public:
    void set(int side)
    {
        mWidth = GridLimits::width;
        mHeight = GridLimits::height;
        GridLimits::width = GridLimits::height = side;
    }
    void restore() const
    {
        GridLimits::width = mWidth;
        GridLimits::height = mHeight;
    }

private:
    int mWidth = 0;
    int mHeight = 0;
};

} // namespace testsupport
