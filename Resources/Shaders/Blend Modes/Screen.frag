//Description: Multiplies the inverted colours: the result is never darker than either layer.
#define BLEND_SHADER

vec3 blendColors(vec3 cb, vec3 cs)
{
    return cb + cs - cb * cs;
}

BLEND_MODE_MAIN
