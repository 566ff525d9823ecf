//Description: Adds the colours, up to white.
#define BLEND_SHADER

vec3 blendColors(vec3 cb, vec3 cs)
{
    return min(cb + cs, 1.0);
}

BLEND_MODE_MAIN
