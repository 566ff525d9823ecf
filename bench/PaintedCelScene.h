#pragma once
// The scene of the benchmarks that draw a whole cel through a display mode: a hidden
// GL 2.1 context, the draw shaders, one layer showing a side x side cel with every
// cell painted, and a 1920 x 1080 float framebuffer to draw into.
#include "DrawShaders.h"
#include "HiddenGLContext.h"
#include "OneCelDocument.h"
#include "QuietStdout.h"
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "render/TykFBO.h"

#include <GL/glew.h>

#include <memory>

namespace bench {

struct PaintedCelScene {
    static constexpr int kWidth = 1920, kHeight = 1080;

    // name as HiddenGLContext takes it.
    PaintedCelScene(char* name, int celSide) : side(celSide), context(name)
    {
        QuietStdout quiet;
        ready = context.ready();
        useGridWithDrawShaders(side, {"Standard", "ImageCel", "Straight"});
        FavelApp& app = FavelApp::instance();
        cel = addOneCelLayer(app);
        layer = app.getLayer(cel->mProperties.layer);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                Favel& f = cel->favels()[x + y * side];
                f.color[0] = uint8_t(x);
                f.color[1] = uint8_t(y);
                f.color[2] = 128;
                f.color[3] = 255;
            }
        cel->recalcBounds();
        target = std::make_unique<TykFBO>(kWidth, kHeight, true, 1);
        ready = ready && target->capture();
        target->disable();
    }

    // The whole cel in view at the zoom that fits its height (above the one-texel
    // shortcut), columns columnWidth apart.
    RenderData render(float columnWidth) const
    {
        const float zoom = float(kHeight) / float(side);
        RenderData rd(kWidth, kHeight, zoom, -0.5f * float(side) * columnWidth, 0.5f * float(side));
        rd.oversampling = 1;
        rd.frame = 0;
        rd.layer = layer;
        rd.cel = cel;
        rd.drawFlags = 0x1;
        return rd;
    }

    const int side;
    HiddenGLContext context;
    std::unique_ptr<TykFBO> target;
    Layer* layer = nullptr;
    Cel* cel = nullptr;
    bool ready = false;
};

} // namespace bench
