#pragma once
// The document the data and image export benchmarks write: one plain layer over a
// side x side canvas, every cell painted opaque, no two alike in a row, on the
// application started in the source tree.
#include "support/EmptyDocument.h"
#include "HiddenGLContext.h"
#include "OneCelDocument.h"
#include "StartedApp.h"
#include "document/KeyFrame.h"

#include <vector>

namespace bench {

// False when the grid is smaller than the canvas or the layer does not hold every cell.
inline bool paintedGridDocument(int side)
{
    startAppInSourceTree();
    FavelApp& app = FavelApp::instance();
    if (FavelApp::FAVEL_WIDTH < side || FavelApp::FAVEL_HEIGHT < side)
        return false;
    testsupport::clearedUnrecordedDocument();
    app.getDocData().setCanvasRect(0, 0, side, side);
    Cel* cel = addRootCelLayer(app);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            Favel& f = cel->favels()[x + y * FavelApp::FAVEL_WIDTH];
            f.color[0] = uint8_t(x), f.color[1] = uint8_t(y), f.color[2] = uint8_t(x ^ y), f.color[3] = 255;
        }
    cel->recalcBounds();
    app.rebuildFramesAndLayers();
    app.setLayerAndFrameDirectly(0, 0);
    int64_t painted = 0;
    cel->favels()->forEach(0, side, 0, side, [&](int, int, const Favel& f) { painted += f.color[3] != 0; });
    return painted == int64_t(side) * side;
}

// The painted grid on a hidden GL context of its own, which the display modes need;
// not ready without GL or the document. name as HiddenGLContext takes it.
struct PaintedGridOnGL {
    PaintedGridOnGL(char* name, int side) : context(name)
    {
        QuietStdout quiet;
        ready = context.ready() && paintedGridDocument(side);
    }

    HiddenGLContext context;
    bool ready = false;
};

} // namespace bench
