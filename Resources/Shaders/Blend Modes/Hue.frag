//Description: The hue of the layer with the saturation and luminosity below.
#define BLEND_SHADER

vec3 blendColors(vec3 cb, vec3 cs)
{
    return blendSetLum(blendSetSat(cs, blendSat(cb)), blendLum(cb));
}

BLEND_MODE_MAIN
