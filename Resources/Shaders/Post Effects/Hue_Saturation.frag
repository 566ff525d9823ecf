//Description: Turns the hue and scales the saturation and brightness of the layer, as the colour adjustment of cells does.
#define CATEGORY Color
#define ATOMIC

UI_Uniform_Angle(Hue, -180.0, 180.0, 0.0) // degrees around the colour wheel
UI_Uniform_Float(Saturation, 0.0, 200.0, 100.0) // per cent of the saturation
UI_Uniform_Float(Brightness, 0.0, 200.0, 100.0) // per cent of the value

void main()
{
    vec4 c = layerPixel();
    vec3 hsv = toHSV(c.rgb);
    vec3 adjusted = fromHSV(vec3(hsv.x + Hue, hsv.y * Saturation / 100.0, hsv.z * Brightness / 100.0));
    gl_FragData[0] = vec4(mix(c.rgb, adjusted, _EffectStrength), c.a);
}
