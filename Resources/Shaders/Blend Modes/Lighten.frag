//Description: Keeps the lighter of the two colours, channel by channel.
#define BLEND_SHADER

vec3 blendColors(vec3 cb, vec3 cs)
{
    return max(cb, cs);
}

BLEND_MODE_MAIN
