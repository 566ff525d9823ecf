#pragma once
// Fixtures run on a small cell grid: set() makes the grid side × side and remembers
// the size it had, restore() puts that size back.
#include "document/Favels.h"

namespace testsupport {

class GridSize {
public:
    void set(int side)
    {
        mWidth = FavelApp::FAVEL_WIDTH;
        mHeight = FavelApp::FAVEL_HEIGHT;
        FavelApp::FAVEL_WIDTH = side;
        FavelApp::FAVEL_HEIGHT = side;
    }
    void restore() const
    {
        FavelApp::FAVEL_WIDTH = mWidth;
        FavelApp::FAVEL_HEIGHT = mHeight;
    }

private:
    int mWidth = 0;
    int mHeight = 0;
};

} // namespace testsupport
