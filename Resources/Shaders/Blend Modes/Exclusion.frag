//Description: Like Difference with lower contrast.
#define BLEND_SHADER

vec3 blendColors(vec3 cb, vec3 cs)
{
    return cb + cs - 2.0 * cb * cs;
}

BLEND_MODE_MAIN
