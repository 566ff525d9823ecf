// Smooths the scattered glow: even passes across, odd passes up (the pass number
// counts on from the scatter passes), weights 1 4 6 4 1 / 16 one glow pixel apart;
// the light's total stays as it was.
#define UI_Uniform_Const_Int(name, value) const int name = int(value);
UI_Uniform_Const_Int(Render_Passes, 2)

uniform sampler2D _Layer;
uniform vec2 _BufferSize;
uniform int _RenderPass;

void main()
{
    vec2 step = (mod(float(_RenderPass), 2.0) < 0.5 ? vec2(1.0, 0.0) : vec2(0.0, 1.0)) / _BufferSize;
    vec2 at = gl_TexCoord[0].xy;
    vec3 sum = 6.0 * texture2D(_Layer, at).rgb;
    sum += 4.0 * (texture2D(_Layer, at + step).rgb + texture2D(_Layer, at - step).rgb);
    sum += texture2D(_Layer, at + 2.0 * step).rgb + texture2D(_Layer, at - 2.0 * step).rgb;
    gl_FragData[0] = vec4(sum / 16.0, 1.0);
}
