//Description: Paints the stroke's colour by the paint blend mode, or erases
// The blend modes of the CPU strokes, on straight colour: 0 normal (source
// over), 1 replace, 2 multiply, 3 add; erasing scales alpha by 1 - strength.
// Pixels the stroke does not reach keep their value.
#define ALLOW_ERASER
uniform int _Erasing;
uniform int _BlendMode;

vec4 pixelTool(vec4 existing, vec3 colour, float strength)
{
    if (strength <= 0.0)
        return existing;
    if (_Erasing != 0)
        return vec4(existing.rgb, existing.a * (1.0 - strength));
    if (_BlendMode == 1)
        return vec4(colour, strength);
    if (_BlendMode == 2)
        return vec4(existing.rgb * (colour * strength + 1.0 - strength), existing.a);
    if (_BlendMode == 3)
        return vec4(existing.rgb + colour * strength, strength * (1.0 - existing.a) + existing.a);
    if (existing.a == 0.0 || strength >= 1.0)
        return vec4(colour, strength);
    float kept = (1.0 - strength) * existing.a;
    float alpha = clamp(strength * (1.0 - existing.a) + existing.a, 0.0, 1.0);
    return vec4((existing.rgb * kept + colour * strength) / alpha, alpha);
}
