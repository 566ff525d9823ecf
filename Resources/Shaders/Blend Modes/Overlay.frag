//Description: Multiplies the dark and screens the light colours below, keeping their highlights and shadows.
#define BLEND_SHADER

vec3 blendColors(vec3 cb, vec3 cs)
{
    vec3 low = 2.0 * cb * cs;
    vec3 high = 1.0 - 2.0 * (1.0 - cb) * (1.0 - cs);
    return mix(low, high, step(0.5, cb));
}

BLEND_MODE_MAIN
