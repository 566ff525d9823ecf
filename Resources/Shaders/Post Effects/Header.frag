// Shared first fragment file of every blend mode and post effect. The program puts
// "#version 120" in front of it and pads it to 1000 lines, so compiler messages about
// the effect file that follows carry line numbers 1000 higher. See ../README.md.

// Parameter annotations. Each expands to the declaration of the uniform that the
// program sets from the layer's parameters; the program reads the arguments itself.
#define UI_Uniform_Int(name, minimum, maximum, value) uniform int name;
#define UI_Uniform_Float(name, minimum, maximum, value) uniform float name;
#define UI_Uniform_Angle(name, minimum, maximum, value) uniform float name;
#define UI_Uniform_Integral(name, minimum, maximum, value) uniform float name;
#define UI_Uniform_Checkbox(name, value) uniform int name;
#define UI_Uniform_Const_Int(name, value) const int name = int(value);
#define UI_Uniform_Color4(name, r, g, b, a) uniform vec4 name;
#define UI_Uniform_Color3(name, r, g, b) uniform vec4 name;
#define UI_Uniform_Vec4(name, x, y, z, w) uniform vec4 name;
#define UI_Uniform_Range(name, minimum, maximum, low, high) uniform vec2 name;
#define UI_Uniform_Texture(name) uniform sampler2D name;
// GLSL 1.20 has no variadic macros, so an enum is written with its words after the
// name in a comment: UI_Uniform_Enum Mode; /* (Mode, Soft, Hard_Edge) */
#define UI_Uniform_Enum uniform int
#define PADDING_CANVAS(amount)
#define PADDING_PIXEL(amount)

// Buffers. Unit 0 texture coordinates address every buffer; unit 1 coordinates
// carry the canvas position of the fragment (y negated).
uniform sampler2D _LowerLayer;
uniform sampler2D _Layer;
uniform sampler2D _UpperLayer;
uniform sampler2D _TempBuffer;
uniform sampler2D _Texture0;
uniform sampler2D _Texture1;
uniform sampler2D _Texture2;
uniform sampler2D _Texture3;
uniform int _MipmapsAvailable;

// Canvas and view.
uniform vec2 _CanvasSize;
uniform vec2 _CanvasOrigin;
uniform vec2 _BufferSize;
uniform int _Tiled;
uniform int _EffectivePadding;
uniform float _Zoom;
uniform int _Oversampling;
uniform float _ConstantPixelSize;
uniform int _PixelScaling;
uniform vec2 _MousePos;
uniform int _DrawOverlay;
uniform float notTurboDraw;
uniform float notPreviewDraw;
uniform float _PreviewDraw;

// Layer and time.
uniform mat4 _Xform;
uniform mat4 _Inverse;
uniform mat4 _Prexform;
uniform mat4 _Postxform;
uniform float _LayerOpacity;
uniform float _EffectStrength;
uniform int _LayerNum;
uniform float _Time;
uniform float _Frame;
uniform int _NumFrames;
uniform int _RenderPass;

// Document palette.
uniform vec3 _Palette[32];
uniform int _PaletteColors;

vec2 bufferCoord()
{
    return gl_TexCoord[0].xy;
}

vec2 canvasPosition()
{
    return gl_TexCoord[1].xy;
}

vec4 layerPixel()
{
    return texture2D(_Layer, bufferCoord());
}

vec4 lowerPixel()
{
    return texture2D(_LowerLayer, bufferCoord());
}

// Blend modes. Colours in the buffers are straight (not premultiplied). A mode
// gives the mixed colour B(backdrop, source); the layer then covers the backdrop
// as in source-over, with B where both are present.
vec4 compositeBlend(vec4 backdrop, vec4 source, vec3 mixed)
{
    float ab = clamp(backdrop.a, 0.0, 1.0);
    float as = clamp(source.a * _LayerOpacity, 0.0, 1.0);
    vec3 cs = mix(source.rgb, mixed, ab);
    float ao = as + ab * (1.0 - as);
    vec3 co = as * cs + ab * (1.0 - as) * backdrop.rgb;
    return ao > 0.0 ? vec4(co / ao, ao) : vec4(0.0);
}

// A blend mode defines vec3 blendColors(vec3 cb, vec3 cs), which sees both colours
// clamped to 0..1, and then writes BLEND_MODE_MAIN.
#define BLEND_MODE_MAIN void main() { vec4 backdrop = lowerPixel(); vec4 source = layerPixel(); gl_FragData[0] = compositeBlend(backdrop, source, blendColors(clamp(backdrop.rgb, 0.0, 1.0), clamp(source.rgb, 0.0, 1.0))); }

float blendLum(vec3 c)
{
    return dot(c, vec3(0.3, 0.59, 0.11));
}

vec3 blendClipColor(vec3 c)
{
    float l = blendLum(c);
    float n = min(c.r, min(c.g, c.b));
    float x = max(c.r, max(c.g, c.b));
    if (n < 0.0)
        c = l + (c - l) * l / (l - n);
    if (x > 1.0)
        c = l + (c - l) * (1.0 - l) / (x - l);
    return c;
}

vec3 blendSetLum(vec3 c, float l)
{
    return blendClipColor(c + (l - blendLum(c)));
}

float blendSat(vec3 c)
{
    return max(c.r, max(c.g, c.b)) - min(c.r, min(c.g, c.b));
}

vec3 blendSetSat(vec3 c, float s)
{
    float n = min(c.r, min(c.g, c.b));
    float x = max(c.r, max(c.g, c.b));
    return x > n ? (c - n) * s / (x - n) : vec3(0.0);
}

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

// A tone curve: eight points (x, y pairs packed two to a vec4, x ascending) and the
// slope at each point; between two points the cubic of their values and slopes,
// flat outside the first and last, clamped to 0..1.
float toneCurve(float x, vec4 p12, vec4 p34, vec4 p56, vec4 p78, vec4 k1, vec4 k2)
{
    vec2 p[8];
    p[0] = p12.xy; p[1] = p12.zw; p[2] = p34.xy; p[3] = p34.zw;
    p[4] = p56.xy; p[5] = p56.zw; p[6] = p78.xy; p[7] = p78.zw;
    float k[8];
    k[0] = k1.x; k[1] = k1.y; k[2] = k1.z; k[3] = k1.w;
    k[4] = k2.x; k[5] = k2.y; k[6] = k2.z; k[7] = k2.w;
    if (x <= p[0].x)
        return clamp(p[0].y, 0.0, 1.0);
    if (x >= p[7].x)
        return clamp(p[7].y, 0.0, 1.0);
    float y = p[7].y;
    for (int i = 6; i >= 0; --i) {
        if (x <= p[i + 1].x) {
            float dx = p[i + 1].x - p[i].x;
            float dy = p[i + 1].y - p[i].y;
            float t = dx > 0.0 ? (x - p[i].x) / dx : 0.0;
            float a = k[i] * dx - dy;
            float b = -k[i + 1] * dx + dy;
            y = (1.0 - t) * p[i].y + t * p[i + 1].y + t * (1.0 - t) * (a * (1.0 - t) + b * t);
        }
    }
    return clamp(y, 0.0, 1.0);
}
