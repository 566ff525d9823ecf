//Description: The saturation of the layer with the hue and luminosity below.
#define BLEND_SHADER

vec3 blendColors(vec3 cb, vec3 cs)
{
    return blendSetLum(blendSetSat(cb, blendSat(cs)), blendLum(cb));
}

BLEND_MODE_MAIN
