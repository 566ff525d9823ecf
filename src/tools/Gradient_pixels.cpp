// The gradient and noise of the pixel tools: the same parameter and colours as over
// cells, blended into the weighted pixels of the current image.
#include "tools/Gradient.h"

#include "brush/PixelBrush.h"
#include "color/ColorMath.h"
#include "document/Cel.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilMath.h"

#include <cstring>

using QMath::Vec3;
using QMath::Vec4;

void Gradient::apply(const std::vector<SelectionPixel>& pixels, Vec3 start, Vec3 end)
{
    ScopedBlock block("apply");
    const PixelBrush::PixelSharedInfo info = PixelBrush::gatherSharedData();
    if (!info.image)
        return;
    FavelApp& app = FavelApp::instance();
    // When the application does not allow paint blend modes, the chosen one is ignored and mode 0
    // is used.
    const PaintBlendMode mode = app.paintBlendModesAllow() ? PaintBlendMode(app.mPaintBlendMode) : PaintBlendMode(0);
    const int w = info.image->width, h = info.image->height;
    // The ends and, below, each pixel go through the same conversion, so t is measured in local
    // space with the image's transform included, and the noise and zoom distances mean the same as
    // over cells.
    const Vec3 S = PixelBrush::pixelToLocal(start, w, h, info.imageTransform);
    const Vec3 E = PixelBrush::pixelToLocal(end, w, h, info.imageTransform);
    const float zoom = app.view().zoom();
    const Util::SeededRandom seeded(seedFor(S));
    precalculate(S, E, zoom);
    const Vec4 vectorColor = getVectorColor(S, E);
    const size_t n = pixels.size();
    for (size_t i = 0; i < n; ++i) {
        const SelectionPixel& s = pixels[i];
        const Vec3 p = PixelBrush::pixelToLocal(Vec3(float(s.x), float(s.y), 0.0f), w, h, info.imageTransform);
        const double t = mType == ListPosition ? double(i) / double(n) : double(getT(S, E, Vec3(p.x, p.y, 0.0f), zoom));
        const Vec4 colour = colorAt(t, vectorColor);
        const float a = s.weight * colour.w;
        // Written as a negation so that a NaN alpha is skipped too. The bounds are checked before
        // any address is formed from the coordinates.
        if (!(a > 0.0f) || s.x < 0 || s.y < 0 || s.x >= w || s.y >= h)
            continue;
        // The row offset is computed in 64 bits, so a large image cannot overflow an int.
        const uint8_t* at = info.image->pixels + (int64_t(s.y) * w + s.x) * 4;
        Vec4 dst = Util::colorFromBytes(at);
        // The selection weight scales only the alpha: weight 0.5 with a colour alpha of 0.8 blends
        // at 0.4.
        Util::blend(dst, Vec4(colour.x, colour.y, colour.z, a), mode);
        uint8_t bytes[4];
        Util::colorToBytes(dst, bytes);
        unsigned int packed;
        // Copying the bytes keeps their order in memory whatever the machine's endianness.
        std::memcpy(&packed, bytes, 4);
        info.cel->setImagePixel(QMath::IVec2(s.x, s.y), packed);
    }
}
