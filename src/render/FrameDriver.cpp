/*
 * Decides when drawing drops to turbo, smooths the frame times, gathers the boxes of written cells
 * and the draw reports, and derives the smaller record used when whole pixels are enlarged.
 */
#include "render/FrameDriver.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
int upToEven(int v)
{
    return v + (v & 1);
}
} // namespace

FrameDriver::Turbo FrameDriver::turbo(const TurboInputs& in)
{
    // The order of the tests is the rule: forcing wins even where turbo is not allowed, and slow
    // frames count only during interaction.
    if (in.forced)
        return Turbo::On;
    if (!in.allowed || !in.reducible)
        return Turbo::Off;
    if (in.playing || in.sticky)
        return Turbo::On;
    if (in.frameSeconds >= kSlowFrameSeconds && in.interaction > 0.0f)
        return Turbo::StickFromNextFrame;
    return Turbo::Off;
}

void FrameDriver::addSceneTimes(float scene, float postEffects)
{
    // Each sample closes 0.3 of the gap, so from 0 a steady 0.1 s gives 0.03, then 0.051.
    sceneSeconds += (scene - sceneSeconds) * kTimeSmoothing;
    postEffectSeconds += (postEffects - postEffectSeconds) * kTimeSmoothing;
}

void FrameDriver::RegionRedraw::addCells(const QMath::Vec4& cells)
{
    if (!(cells.x < cells.z && cells.y < cells.w))
        return;
    takenCells = QMath::Vec4(std::min(takenCells.x, cells.x), std::min(takenCells.y, cells.y),
                             std::max(takenCells.z, cells.z), std::max(takenCells.w, cells.w));
}

void FrameDriver::addReport(DrawReport report)
{
    if (mReports.size() >= kMaxReports)
        mReports.erase(mReports.begin());
    mReports.push_back(std::move(report));
}

RenderData FrameDriver::atPostZoom(RenderData render)
{
    // Needs a pixelSnapScale above 0. With zoom 8, post zoom 4 and snap scale 2, the zoom becomes
    // 2 and the border 2; a width of 800 becomes 203, then 204, and a padding of 30 becomes 8.
    const float pz = render.postZoom;
    render.zoom /= pz;
    const float border = 2.0f * render.zoom / render.pixelSnapScale;
    render.width = upToEven(int(std::ceil(float(render.width) / pz + 1.0f) + border));
    render.height = upToEven(int(std::ceil(float(render.height) / pz + 1.0f) + border));
    const float padding = std::trunc(float(render.paddingX) / pz);
    render.paddingX = upToEven(int(render.zoom * std::ceil(padding / render.zoom)));
    render.exactPan = true;
    render.snapToPixel();
    return render;
}
