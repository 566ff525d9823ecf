//Description: Subtracts the darker from the lighter colour, channel by channel.
#define BLEND_SHADER

vec3 blendColors(vec3 cb, vec3 cs)
{
    return abs(cb - cs);
}

BLEND_MODE_MAIN
