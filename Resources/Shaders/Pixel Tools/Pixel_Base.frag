// Shared first file of the pixel tool shaders. It reads the stroke at the
// fragment (colour, and strength = coverage x the splots' opacity x the selection
// weight) and the image's pixel, and hands them to the linked file's pixelTool,
// whose straight colour it writes.
uniform sampler2D _Brush;          // unit 0: colour x coverage, coverage
uniform sampler2D _ExistingPixels; // unit 1: the cel image, straight colour
uniform sampler2D _SelectionMask;  // unit 2: the selection weight in red
uniform sampler2D _BrushPlus;      // unit 3: direction, radius x 0.01
uniform sampler2D _BrushPlusPlus;  // unit 4: opacity x coverage, pressure x coverage, 0, coverage
uniform vec4 _FGColor;
uniform vec4 _BGColor;
uniform int _UseSelection;
uniform int _UseEffect;
uniform ivec2 _BufferSize;
uniform ivec2 _ExistingBufferSize;
uniform float _OverallOpacity;
uniform int _IsMask;
uniform int _IsPreview;

// The new pixel from the image's pixel, the stroke's colour and its strength (0..1).
vec4 pixelTool(vec4 existing, vec3 colour, float strength);

void main()
{
    vec2 at = gl_TexCoord[0].xy;
    vec4 stroke = texture2D(_Brush, at);
    vec3 colour = vec3(0.0);
    float strength = 0.0;
    // Most of an image lies outside the stroke: the rest is read only under it.
    if (stroke.a > 0.0) {
        vec4 extra = texture2D(_BrushPlusPlus, at);
        colour = stroke.rgb / stroke.a;
        strength = clamp(stroke.a * (extra.a > 0.0 ? extra.r / extra.a : 0.0), 0.0, 1.0);
        if (_UseSelection != 0)
            strength *= clamp(texture2D(_SelectionMask, at).r, 0.0, 1.0);
    }
    vec4 result = pixelTool(texture2D(_ExistingPixels, gl_TexCoord[1].xy), colour, strength);
    if (_IsPreview != 0)
        result.a *= _OverallOpacity;
    gl_FragData[0] = result;
    gl_FragData[1] = vec4(0.0);
}
