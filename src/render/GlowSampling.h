#pragma once
// How sparsely the glow shaders sample: a level of 2, 4 or 8 that follows the
// measured cost of the glow against the rest of the render, and the sampling step
// a render gets from it.
struct RenderData;

class GlowSampling {
public:
    enum class Change { None, Sparser, Denser };

    // The step the glow shaders get: 8 only for quick redraws of large glows
    // while the level is sparse, else 4.
    int step(const RenderData& render, bool stickyTurbo, float glowRadius) const;
    // Moves the level once per scene from the smoothed times; turbo lowers the
    // thresholds. A sparser level halves the glow time, a denser one doubles it.
    Change update(bool turbo);
    // Smooths the time one glow build took into the glow time.
    void addGlowTime(float seconds) { glowSeconds += (seconds - glowSeconds) * 0.1f; }

    int level = 4;
    // Seconds per frame spent building the glow and in the rest of the render.
    float glowSeconds = 0.0f;
    float renderSeconds = 0.0f;
};
