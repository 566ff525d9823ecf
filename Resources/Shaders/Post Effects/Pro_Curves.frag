//Description: Changes one channel by a curve over another: flat at the middle leaves it, higher raises it, lower lowers it.
#define CATEGORY Color
#define ATOMIC

UI_Uniform_Enum InputChannel; /* (InputChannel, Hue, Saturation, Value, Red, Green, Blue, Alpha) */ // the channel read along the curve
UI_Uniform_Enum OutputChannel; /* (OutputChannel, Hue, Saturation, Value, Red, Green, Blue, Alpha) */ // the channel the curve changes
UI_Uniform_Vec4(RGB12, 0.000000, 0.500000, 0.142857, 0.500000) // points 1 and 2: x, y, x, y
UI_Uniform_Vec4(RGB34, 0.285714, 0.500000, 0.428571, 0.500000) // points 3 and 4: x, y, x, y
UI_Uniform_Vec4(RGB56, 0.571429, 0.500000, 0.714286, 0.500000) // points 5 and 6: x, y, x, y
UI_Uniform_Vec4(RGB78, 0.857143, 0.500000, 1.000000, 0.500000) // points 7 and 8: x, y, x, y
UI_Uniform_Vec4(RGBK1, 0.000000, 0.000000, 0.000000, 0.000000) // slopes at points 1 to 4
UI_Uniform_Vec4(RGBK2, 0.000000, 0.000000, 0.000000, 0.000000) // slopes at points 5 to 8
UI_Uniform_Vec4(RGB_MASK, 126.0, 0.0, 0.0, 0.0) // the editor's points placed on the curve
UI_Uniform_Vec4(RGB_Active, 0.0, 0.0, 0.0, 0.0) // 1 when the curve is applied

// Channels in the order of the choices: hue (0..1 of a turn), saturation, value, red, green, blue, alpha.
float channelOf(int i, vec3 hsv, vec4 c)
{
    if (i == 0)
        return hsv.x / 360.0;
    if (i == 1)
        return hsv.y;
    if (i == 2)
        return hsv.z;
    return i == 3 ? c.r : i == 4 ? c.g : i == 5 ? c.b : c.a;
}

void main()
{
    vec4 c = layerPixel();
    vec4 v = clamp(c, 0.0, 1.0);
    if (RGB_Active.x > 0.5) {
        vec3 hsv = toHSV(v.rgb);
        float f = toneCurve(channelOf(InputChannel, hsv, v), RGB12, RGB34, RGB56, RGB78, RGBK1, RGBK2);
        if (OutputChannel == 0)
            hsv.x += (f - 0.5) * 360.0;
        else if (OutputChannel == 1)
            hsv.y = clamp(hsv.y * 2.0 * f, 0.0, 1.0);
        else if (OutputChannel == 2)
            hsv.z = clamp(hsv.z * 2.0 * f, 0.0, 1.0);
        if (OutputChannel <= 2)
            v.rgb = fromHSV(hsv);
        else if (OutputChannel == 3)
            v.r = clamp(v.r * 2.0 * f, 0.0, 1.0);
        else if (OutputChannel == 4)
            v.g = clamp(v.g * 2.0 * f, 0.0, 1.0);
        else if (OutputChannel == 5)
            v.b = clamp(v.b * 2.0 * f, 0.0, 1.0);
        else
            v.a = clamp(v.a * 2.0 * f, 0.0, 1.0);
    }
    gl_FragData[0] = mix(c, v, _EffectStrength);
}
