//Description: Darkens the colours below to reflect the layer.
#define BLEND_SHADER

float burn(float cb, float cs)
{
    if (cb >= 1.0)
        return 1.0;
    if (cs <= 0.0)
        return 0.0;
    return 1.0 - min(1.0, (1.0 - cb) / cs);
}

vec3 blendColors(vec3 cb, vec3 cs)
{
    return vec3(burn(cb.r, cs.r), burn(cb.g, cs.g), burn(cb.b, cs.b));
}

BLEND_MODE_MAIN
