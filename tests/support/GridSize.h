#pragma once
// Fixtures run on a small cell grid: set() makes the grid side × side and remembers
// the size it had, restore() puts that size back; setCanvas places the open
// document's canvas rectangle on it.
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

// Columns x0 .. x1 - 1 and rows y0 .. y1 - 1.
inline void setCanvas(int x0, int y0, int x1, int y1)
{
    DocData& doc = FavelApp::instance().getDocData();
    doc.x0 = x0;
    doc.y0 = y0;
    doc.x1 = x1;
    doc.y1 = y1;
}

} // namespace testsupport
