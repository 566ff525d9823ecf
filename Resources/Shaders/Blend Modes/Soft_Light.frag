//Description: Darkens or lightens the colours below, as if lit by a diffuse spotlight.
#define BLEND_SHADER

float softLight(float cb, float cs)
{
    if (cs <= 0.5)
        return cb - (1.0 - 2.0 * cs) * cb * (1.0 - cb);
    float d = cb <= 0.25 ? ((16.0 * cb - 12.0) * cb + 4.0) * cb : sqrt(cb);
    return cb + (2.0 * cs - 1.0) * (d - cb);
}

vec3 blendColors(vec3 cb, vec3 cs)
{
    return vec3(softLight(cb.r, cs.r), softLight(cb.g, cs.g), softLight(cb.b, cs.b));
}

BLEND_MODE_MAIN
