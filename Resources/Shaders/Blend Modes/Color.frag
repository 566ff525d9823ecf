//Description: The hue and saturation of the layer with the luminosity below.
#define BLEND_SHADER

vec3 blendColors(vec3 cb, vec3 cs)
{
    return blendSetLum(cs, blendLum(cb));
}

BLEND_MODE_MAIN
