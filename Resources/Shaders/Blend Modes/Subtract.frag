//Description: Subtracts the layer's colours from those below, down to black.
#define BLEND_SHADER

vec3 blendColors(vec3 cb, vec3 cs)
{
    return max(cb - cs, 0.0);
}

BLEND_MODE_MAIN
