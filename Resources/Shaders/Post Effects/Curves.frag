//Description: Reshapes the tones of each channel with curves drawn over the histogram.
#define CATEGORY Color
#define ATOMIC

UI_Uniform_Vec4(RGB12, 0.000000, 0.000000, 0.142857, 0.142857) // points 1 and 2: x, y, x, y
UI_Uniform_Vec4(RGB34, 0.285714, 0.285714, 0.428571, 0.428571) // points 3 and 4: x, y, x, y
UI_Uniform_Vec4(RGB56, 0.571429, 0.571429, 0.714286, 0.714286) // points 5 and 6: x, y, x, y
UI_Uniform_Vec4(RGB78, 0.857143, 0.857143, 1.000000, 1.000000) // points 7 and 8: x, y, x, y
UI_Uniform_Vec4(RGBK1, 1.000000, 1.000000, 1.000000, 1.000000) // slopes at points 1 to 4
UI_Uniform_Vec4(RGBK2, 1.000000, 1.000000, 1.000000, 1.000000) // slopes at points 5 to 8
UI_Uniform_Vec4(RGB_MASK, 126.0, 0.0, 0.0, 0.0) // the editor's points placed on the curve
UI_Uniform_Vec4(RGB_Active, 0.0, 0.0, 0.0, 0.0) // 1 when the curve is applied

UI_Uniform_Vec4(R12, 0.000000, 0.000000, 0.142857, 0.142857) // points 1 and 2: x, y, x, y
UI_Uniform_Vec4(R34, 0.285714, 0.285714, 0.428571, 0.428571) // points 3 and 4: x, y, x, y
UI_Uniform_Vec4(R56, 0.571429, 0.571429, 0.714286, 0.714286) // points 5 and 6: x, y, x, y
UI_Uniform_Vec4(R78, 0.857143, 0.857143, 1.000000, 1.000000) // points 7 and 8: x, y, x, y
UI_Uniform_Vec4(RK1, 1.000000, 1.000000, 1.000000, 1.000000) // slopes at points 1 to 4
UI_Uniform_Vec4(RK2, 1.000000, 1.000000, 1.000000, 1.000000) // slopes at points 5 to 8
UI_Uniform_Vec4(R_MASK, 126.0, 0.0, 0.0, 0.0) // the editor's points placed on the curve
UI_Uniform_Vec4(R_Active, 0.0, 0.0, 0.0, 0.0) // 1 when the curve is applied

UI_Uniform_Vec4(G12, 0.000000, 0.000000, 0.142857, 0.142857) // points 1 and 2: x, y, x, y
UI_Uniform_Vec4(G34, 0.285714, 0.285714, 0.428571, 0.428571) // points 3 and 4: x, y, x, y
UI_Uniform_Vec4(G56, 0.571429, 0.571429, 0.714286, 0.714286) // points 5 and 6: x, y, x, y
UI_Uniform_Vec4(G78, 0.857143, 0.857143, 1.000000, 1.000000) // points 7 and 8: x, y, x, y
UI_Uniform_Vec4(GK1, 1.000000, 1.000000, 1.000000, 1.000000) // slopes at points 1 to 4
UI_Uniform_Vec4(GK2, 1.000000, 1.000000, 1.000000, 1.000000) // slopes at points 5 to 8
UI_Uniform_Vec4(G_MASK, 126.0, 0.0, 0.0, 0.0) // the editor's points placed on the curve
UI_Uniform_Vec4(G_Active, 0.0, 0.0, 0.0, 0.0) // 1 when the curve is applied

UI_Uniform_Vec4(B12, 0.000000, 0.000000, 0.142857, 0.142857) // points 1 and 2: x, y, x, y
UI_Uniform_Vec4(B34, 0.285714, 0.285714, 0.428571, 0.428571) // points 3 and 4: x, y, x, y
UI_Uniform_Vec4(B56, 0.571429, 0.571429, 0.714286, 0.714286) // points 5 and 6: x, y, x, y
UI_Uniform_Vec4(B78, 0.857143, 0.857143, 1.000000, 1.000000) // points 7 and 8: x, y, x, y
UI_Uniform_Vec4(BK1, 1.000000, 1.000000, 1.000000, 1.000000) // slopes at points 1 to 4
UI_Uniform_Vec4(BK2, 1.000000, 1.000000, 1.000000, 1.000000) // slopes at points 5 to 8
UI_Uniform_Vec4(B_MASK, 126.0, 0.0, 0.0, 0.0) // the editor's points placed on the curve
UI_Uniform_Vec4(B_Active, 0.0, 0.0, 0.0, 0.0) // 1 when the curve is applied

UI_Uniform_Vec4(A12, 0.000000, 0.000000, 0.142857, 0.142857) // points 1 and 2: x, y, x, y
UI_Uniform_Vec4(A34, 0.285714, 0.285714, 0.428571, 0.428571) // points 3 and 4: x, y, x, y
UI_Uniform_Vec4(A56, 0.571429, 0.571429, 0.714286, 0.714286) // points 5 and 6: x, y, x, y
UI_Uniform_Vec4(A78, 0.857143, 0.857143, 1.000000, 1.000000) // points 7 and 8: x, y, x, y
UI_Uniform_Vec4(AK1, 1.000000, 1.000000, 1.000000, 1.000000) // slopes at points 1 to 4
UI_Uniform_Vec4(AK2, 1.000000, 1.000000, 1.000000, 1.000000) // slopes at points 5 to 8
UI_Uniform_Vec4(A_MASK, 126.0, 0.0, 0.0, 0.0) // the editor's points placed on the curve
UI_Uniform_Vec4(A_Active, 0.0, 0.0, 0.0, 0.0) // 1 when the curve is applied

UI_Uniform_Vec4(VALUE12, 0.000000, 0.000000, 0.142857, 0.142857) // points 1 and 2: x, y, x, y
UI_Uniform_Vec4(VALUE34, 0.285714, 0.285714, 0.428571, 0.428571) // points 3 and 4: x, y, x, y
UI_Uniform_Vec4(VALUE56, 0.571429, 0.571429, 0.714286, 0.714286) // points 5 and 6: x, y, x, y
UI_Uniform_Vec4(VALUE78, 0.857143, 0.857143, 1.000000, 1.000000) // points 7 and 8: x, y, x, y
UI_Uniform_Vec4(VALUEK1, 1.000000, 1.000000, 1.000000, 1.000000) // slopes at points 1 to 4
UI_Uniform_Vec4(VALUEK2, 1.000000, 1.000000, 1.000000, 1.000000) // slopes at points 5 to 8
UI_Uniform_Vec4(VALUE_MASK, 126.0, 0.0, 0.0, 0.0) // the editor's points placed on the curve
UI_Uniform_Vec4(VALUE_Active, 0.0, 0.0, 0.0, 0.0) // 1 when the curve is applied

UI_Uniform_Vec4(HUE12, 0.000000, 0.000000, 0.142857, 0.142857) // points 1 and 2: x, y, x, y
UI_Uniform_Vec4(HUE34, 0.285714, 0.285714, 0.428571, 0.428571) // points 3 and 4: x, y, x, y
UI_Uniform_Vec4(HUE56, 0.571429, 0.571429, 0.714286, 0.714286) // points 5 and 6: x, y, x, y
UI_Uniform_Vec4(HUE78, 0.857143, 0.857143, 1.000000, 1.000000) // points 7 and 8: x, y, x, y
UI_Uniform_Vec4(HUEK1, 1.000000, 1.000000, 1.000000, 1.000000) // slopes at points 1 to 4
UI_Uniform_Vec4(HUEK2, 1.000000, 1.000000, 1.000000, 1.000000) // slopes at points 5 to 8
UI_Uniform_Vec4(HUE_MASK, 126.0, 0.0, 0.0, 0.0) // the editor's points placed on the curve
UI_Uniform_Vec4(HUE_Active, 0.0, 0.0, 0.0, 0.0) // 1 when the curve is applied

// A channel's curve where it is applied, else the value unchanged.
float applyCurve(float x, vec4 active, vec4 p12, vec4 p34, vec4 p56, vec4 p78, vec4 k1, vec4 k2)
{
    return active.x > 0.5 ? toneCurve(x, p12, p34, p56, p78, k1, k2) : x;
}

void main()
{
    vec4 c = layerPixel();
    vec4 v = clamp(c, 0.0, 1.0);
    v.r = applyCurve(v.r, R_Active, R12, R34, R56, R78, RK1, RK2);
    v.g = applyCurve(v.g, G_Active, G12, G34, G56, G78, GK1, GK2);
    v.b = applyCurve(v.b, B_Active, B12, B34, B56, B78, BK1, BK2);
    v.a = applyCurve(v.a, A_Active, A12, A34, A56, A78, AK1, AK2);
    v.r = applyCurve(v.r, RGB_Active, RGB12, RGB34, RGB56, RGB78, RGBK1, RGBK2);
    v.g = applyCurve(v.g, RGB_Active, RGB12, RGB34, RGB56, RGB78, RGBK1, RGBK2);
    v.b = applyCurve(v.b, RGB_Active, RGB12, RGB34, RGB56, RGB78, RGBK1, RGBK2);
    if (VALUE_Active.x > 0.5 || HUE_Active.x > 0.5) {
        vec3 hsv = toHSV(v.rgb);
        hsv.z = applyCurve(hsv.z, VALUE_Active, VALUE12, VALUE34, VALUE56, VALUE78, VALUEK1, VALUEK2);
        hsv.x = applyCurve(hsv.x / 360.0, HUE_Active, HUE12, HUE34, HUE56, HUE78, HUEK1, HUEK2) * 360.0;
        v.rgb = fromHSV(hsv);
    }
    gl_FragData[0] = mix(c, v, _EffectStrength);
}
