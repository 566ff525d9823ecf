// Shared first file of the glow scatter shaders: the glow source on unit 1
// (_Layer) is spread over a disc of Range canvas units, the weights given by the
// linked file's scatterWeight, normalised, so the image holds glowMultiplier times
// the source's light. 13 x 13 taps cover the disc whatever its size.
uniform sampler2D _Layer;
uniform sampler2D glowTex;
uniform vec2 _BufferSize;
uniform float _Zoom;
uniform int glowSampling;
uniform float glowMultiplier;
uniform float Range;

// The weight of a tap at d (the disc's radius is 1).
float scatterWeight(vec2 d);

const int kTaps = 6;

void main()
{
    float radius = max(Range * _Zoom / float(glowSampling), 1.0);
    vec2 texel = vec2(1.0) / _BufferSize;
    vec3 sum = vec3(0.0);
    float weights = 0.0;
    for (int i = -kTaps; i <= kTaps; ++i) {
        for (int j = -kTaps; j <= kTaps; ++j) {
            vec2 d = vec2(float(i), float(j)) / float(kTaps);
            float w = scatterWeight(d);
            sum += w * texture2D(_Layer, gl_TexCoord[0].xy + d * radius * texel).rgb;
            weights += w;
        }
    }
    gl_FragData[0] = vec4(weights > 0.0 ? sum / weights * glowMultiplier : vec3(0.0), 1.0);
}
