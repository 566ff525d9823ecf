//Description: Keeps the darker of the two colours, channel by channel.
#define BLEND_SHADER

vec3 blendColors(vec3 cb, vec3 cs)
{
    return min(cb, cs);
}

BLEND_MODE_MAIN
