//Description: The luminosity of the layer with the hue and saturation below.
#define BLEND_SHADER

vec3 blendColors(vec3 cb, vec3 cs)
{
    return blendSetLum(cb, blendLum(cs));
}

BLEND_MODE_MAIN
