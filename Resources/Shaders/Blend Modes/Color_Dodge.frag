//Description: Brightens the colours below to reflect the layer.
#define BLEND_SHADER

float dodge(float cb, float cs)
{
    if (cb <= 0.0)
        return 0.0;
    if (cs >= 1.0)
        return 1.0;
    return min(1.0, cb / (1.0 - cs));
}

vec3 blendColors(vec3 cb, vec3 cs)
{
    return vec3(dodge(cb.r, cs.r), dodge(cb.g, cs.g), dodge(cb.b, cs.b));
}

BLEND_MODE_MAIN
