//Description: Softens the layer; each pass blurs once more, across on even passes and up on odd ones.
#define CATEGORY Blur

UI_Uniform_Float(Radius, 0.0, 16.0, 1.0) // canvas units between the outer taps and the centre
UI_Uniform_Float(Render_Passes, 0.0, 8.0, 2.0) // a fraction blurs the last pass partly

// Five taps 1 4 6 4 1 / 16, Radius / 2 apart, averaging colour weighted by alpha so
// transparent pixels bring no black; the pass is mixed in by _EffectStrength.
void main()
{
    vec2 along = mod(float(_RenderPass), 2.0) < 0.5 ? vec2(1.0, 0.0) : vec2(0.0, 1.0);
    vec2 step = along * Radius * 0.5 * _Zoom / _BufferSize;
    vec4 sum = vec4(0.0);
    float w[5];
    w[0] = 1.0; w[1] = 4.0; w[2] = 6.0; w[3] = 4.0; w[4] = 1.0;
    for (int i = 0; i < 5; ++i) {
        vec4 t = texture2D(_Layer, bufferCoord() + float(i - 2) * step);
        sum += w[i] * vec4(t.rgb * t.a, t.a);
    }
    sum /= 16.0;
    vec4 blurred = sum.a > 0.0 ? vec4(sum.rgb / sum.a, sum.a) : vec4(0.0);
    gl_FragData[0] = mix(layerPixel(), blurred, _EffectStrength);
}
