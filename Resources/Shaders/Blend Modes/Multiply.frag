//Description: Multiplies the colours: the result is never lighter than either layer.
#define BLEND_SHADER

vec3 blendColors(vec3 cb, vec3 cs)
{
    return cb * cs;
}

BLEND_MODE_MAIN
