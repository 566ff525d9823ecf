/*
 * Gives the colour controls one RGB view of the app's foreground; get and set test the same
 * mono-channel switch, so a colour is read back from the field it was written to.
 */
#include "color/PaintingColor.h"

#include "document/Favels.h"
#include "foundation/UtilGUIHooks.h"

using QMath::Vec4;

Vec4 PaintingColor::get(const FavelApp& app)
{
    if (app.usingMonoChannelColors()) {
        const float g = app.mForegroundGrey;
        return Vec4(g, g, g, 1.0f);
    }
    const Vec4 c = app.mForegroundColor;
    return Vec4(c.x, c.y, c.z, 1.0f);
}

void PaintingColor::set(FavelApp& app, Vec4 rgb)
{
    // On a mono-channel target (0.9, 0.3, 0.0) is stored as 0.4.
    if (app.usingMonoChannelColors())
        app.mForegroundGrey = (rgb.x + rgb.y + rgb.z) / 3.0f;
    else
        app.mForegroundColor = Vec4(rgb.x, rgb.y, rgb.z, app.mForegroundColor.w);
}

void PaintingColor::apply(FavelApp& app, Vec4 rgb)
{
    set(app, rgb);
    app.updateToolActionPreview();
    Util::updateGUIValues(true);
}

Vec4 PaintingColor::hsv(float hue, float saturation, float value)
{
    Vec4 c;
    c.makeHSVColor(hue, saturation, value);
    return c;
}
