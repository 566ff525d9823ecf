// A glow contribution: the light of the texture on unit 0 (divided by its alpha
// when divideAlpha is 1), inverted by evilness (1 - L, so the glow darkens), times
// glowAmount, with the texture's alpha for the caller's blend factors.
uniform sampler2D inputTex;
uniform float evilness;
uniform float glowAmount;
uniform int divideAlpha;

void main()
{
    vec4 c = texture2D(inputTex, gl_TexCoord[0].xy);
    vec3 light = divideAlpha == 1 && c.a > 0.0 ? c.rgb / c.a : c.rgb;
    light = mix(light, vec3(1.0) - light, evilness);
    gl_FragColor = vec4(light * glowAmount, c.a);
}
