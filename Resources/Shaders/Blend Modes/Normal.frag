//Description: The layer covers what lies below it by its opacity.
#define BLEND_SHADER

// Normal mixes nothing, so colours above 1 pass through unclamped.
void main()
{
    vec4 source = layerPixel();
    gl_FragData[0] = compositeBlend(lowerPixel(), source, source.rgb);
}
