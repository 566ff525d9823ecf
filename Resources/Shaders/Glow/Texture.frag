// A user's glow pattern: the grey of the pattern on unit 3, laid over the disc.
float scatterWeight(vec2 d)
{
    vec4 p = texture2D(glowTex, d * 0.5 + 0.5);
    return dot(p.rgb, vec3(0.299, 0.587, 0.114)) * p.a;
}
