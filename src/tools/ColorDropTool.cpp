// Applying a colour drop sample to the paint settings.
#include "tools/ColorDropTool.h"

#include "color/ColorMath.h"
#include "document/Favels.h"
#include "foundation/UtilGUIHooks.h"
#include "textures/Texturer.h"

#include <algorithm>

using QMath::Vec3;
using QMath::Vec4;

// Turns a left click into paint settings: mouseDown asks the application for the sample at the
// click, mixes it with the current colour and opacity, and writes the results back. Afterwards it
// may return to the previous tool, and it clears the one-shot flags. drawOverlay marks the line or
// cell under the pointer.
void ColorDropTool::mouseDown(Vec3 pos, bool rightButton)
{
    if (rightButton)
        return;
    FavelApp& app = FavelApp::instance();
    const FavelApp::ColorDropResult r = app.colorDrop(pos, app.mDropFinalColor);
    Vec4 s = Util::colorFromBytes(r.data.color);
    const bool mono = app.usingMonoChannelColors();
    const Vec4 c = mono ? Vec4(app.mForegroundGrey, app.mForegroundGrey, app.mForegroundGrey, 1.0f)
                        : app.mForegroundColor;
    const float a = app.getAlpha();
    const float m = app.shiftDown() || app.mDropHalf ? 0.5f : 1.0f;
    if (r.found) {
        if (app.mDropSampleColor) {
            // At half strength m is 0.5, so a sampled 0.8 over a current 0.2 gives 0.5; at full
            // strength the sample replaces it.
            s.x = s.x * m + c.x * (1 - m);
            s.y = s.y * m + c.y * (1 - m);
            s.z = s.z * m + c.z * (1 - m);
        }
        if (!app.mDropFinalColor) {
            if (app.mDropSampleOpacity)
                app.setAlpha(s.w * m + (1 - m) * a);
            if (!r.fromLine && app.mDropSampleTexture) {
                Texturer& store = app.getTexturer();
                // The inner max keeps the upper bound at 0 when the store has no slots, since
                // clamp needs its bounds in order.
                store.setCurrentIndex(std::clamp(int(r.data.texID), 0, std::max(0, store.slotCount() - 1)));
            }
        }
        if (mono)
            app.mForegroundGrey = (s.x + s.y + s.z) / 3.0f;
        else
            app.mForegroundColor = Vec4(s.x, s.y, s.z, app.mForegroundColor.w);
        app.updateToolActionPreview();
    }
    Util::updateGUIValues(true);
    // A click that finds nothing also ends a one-time drop.
    if (app.mDropReturnToPrevious || app.mDropOnce)
        app.setTool(FavelApp::ClickMode(app.getPreviousTool()));
    app.mDropOnce = false;
    app.mDropHalf = false;
}

void ColorDropTool::drawOverlay()
{
    FavelApp& app = FavelApp::instance();
    if (app.mDropFinalColor || app.imageCelSelected())
        return;
    bool isLine = false;
    app.lineOrFavelAt(app.getRawLocalMousePos(), isLine);
    drawBasicOverlay(isLine ? OverlayEdgeWidth : OverlayCell);
}

int ColorDropTool::getCursor(bool precise)
{
    const bool half = FavelApp::instance().shiftDown();
    return precise ? (half ? 32 : 31) : (half ? 10 : 9);
}
