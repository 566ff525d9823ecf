/*
 * Doubles or halves the level by the glow's absolute time and its share of the frame, and turns
 * the level into a step.
 */
#include "render/GlowSampling.h"

#include "document/RenderData.h"

int GlowSampling::step(const RenderData& render, bool stickyTurbo, float glowRadius) const
{
    return !render.fullRender && stickyTurbo && render.zoom * glowRadius > 200.0f && level > 4 ? 8 : 4;
}

GlowSampling::Change GlowSampling::update(bool turbo)
{
    const float G = glowSeconds, total = renderSeconds + glowSeconds;
    const float r = total > 0.0f ? G / total : 0.0f;
    const float t = turbo ? 0.035f : 0.07f, small = turbo ? 0.0025f : 0.005f;
    // With G 0.02 and renderSeconds 0.03 the share is 0.4, so level 4 becomes 8 and glowSeconds
    // 0.01.
    if (G > 0.1f || (r > 0.3f && G > 0.015f)) {
        if (level <= 7) {
            level *= 2;
            glowSeconds = G * 0.5f;
            return Change::Sparser;
        }
    }
    if ((r < t || G < small) && level >= 3) {
        level /= 2;
        glowSeconds = G * 2.0f;
        return Change::Denser;
    }
    return Change::None;
}
