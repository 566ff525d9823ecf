//Description: Turns the hue, and scales the saturation and lightness of the layer.
#define CATEGORY Color
#define ATOMIC

UI_Uniform_Angle(Hue, -180.0, 180.0, 0.0) // degrees around the colour wheel
UI_Uniform_Float(Saturation, -1.0, 1.0, 0.0) // -1 grey, 1 twice as saturated
UI_Uniform_Float(Lightness, -1.0, 1.0, 0.0) // -1 black, 1 white

// The hue turns about the grey axis (a rotation in RGB that keeps R + G + B),
// saturation scales the distance from the grey of the same luminance, lightness
// mixes towards black or white; the result is mixed in by _EffectStrength.
vec3 turnHue(vec3 c, float degrees)
{
    float a = radians(degrees);
    float k = (1.0 - cos(a)) / 3.0, s = sin(a) / sqrt(3.0);
    mat3 m = mat3(cos(a) + k, k + s, k - s, k - s, cos(a) + k, k + s, k + s, k - s, cos(a) + k);
    return m * c;
}

void main()
{
    vec4 c = layerPixel();
    vec3 turned = turnHue(c.rgb, Hue);
    float grey = dot(turned, vec3(0.299, 0.587, 0.114));
    vec3 saturated = max(vec3(0.0), mix(vec3(grey), turned, 1.0 + Saturation));
    vec3 lit = Lightness < 0.0 ? saturated * (1.0 + Lightness) : mix(saturated, vec3(1.0), Lightness);
    gl_FragData[0] = vec4(mix(c.rgb, lit, _EffectStrength), c.a);
}
