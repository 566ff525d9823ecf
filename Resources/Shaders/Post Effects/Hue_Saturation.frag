//Description: Turns the hue and scales the saturation and brightness of the layer, as the colour adjustment of cells does.
#define CATEGORY Color
#define ATOMIC

UI_Uniform_Angle(Hue, -180.0, 180.0, 0.0) // degrees around the colour wheel
UI_Uniform_Float(Saturation, 0.0, 200.0, 100.0) // per cent of the saturation
UI_Uniform_Float(Brightness, 0.0, 200.0, 100.0) // per cent of the value

// Hue in degrees, saturation and value, as the program's own colour maths has them.
vec3 toHSV(vec3 c)
{
    float top = max(c.r, max(c.g, c.b));
    float range = top - min(c.r, min(c.g, c.b));
    float h = 0.0;
    if (range > 0.0) {
        if (top == c.r)
            h = mod((c.g - c.b) / range, 6.0);
        else if (top == c.g)
            h = (c.b - c.r) / range + 2.0;
        else
            h = (c.r - c.g) / range + 4.0;
    }
    return vec3(h * 60.0, top > 0.0 ? range / top : 0.0, top);
}

vec3 fromHSV(vec3 hsv)
{
    float h = mod(hsv.x, 360.0) / 60.0;
    vec3 ramp = clamp(vec3(abs(h - 3.0) - 1.0, 2.0 - abs(h - 2.0), 2.0 - abs(h - 4.0)), 0.0, 1.0);
    return (ramp + (1.0 - ramp) * (1.0 - hsv.y)) * hsv.z;
}

void main()
{
    vec4 c = layerPixel();
    vec3 hsv = toHSV(c.rgb);
    vec3 adjusted = fromHSV(vec3(hsv.x + Hue, hsv.y * Saturation / 100.0, hsv.z * Brightness / 100.0));
    gl_FragData[0] = vec4(mix(c.rgb, adjusted, _EffectStrength), c.a);
}
