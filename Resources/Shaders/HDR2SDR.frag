// Final output: the scene (straight colour, above 1 in float buffers) lit by the glow
// image, brought into 0..1 for the screen or an exported image. See README.md.
uniform sampler2D inputTex;       // unit 0: the scene, padding included
uniform sampler2D glowTex;        // unit 1: the glow image; its colour adds light
uniform float testMode;           // 1: show where colours ran past white
uniform int premultOutput;        // 1: write premultiplied colour
uniform ivec2 viewportSize;       // the scene buffer in pixels, padding included
uniform int glowSizeFactor;       // scene pixels per glow pixel
uniform float favelOpacity;
uniform float SDRConversionAmount; // 1 while rendering in HDR
uniform float glowMult;           // -1 when the glow darkens

// The glow image is coarser than the scene; four taps half a glow pixel apart
// smooth its grid away.
vec3 glowAt(vec2 uv)
{
    vec2 d = 0.5 * float(glowSizeFactor) / max(vec2(viewportSize), vec2(1.0));
    vec3 sum = texture2D(glowTex, uv + vec2(-d.x, -d.y)).rgb + texture2D(glowTex, uv + vec2(d.x, -d.y)).rgb
        + texture2D(glowTex, uv + vec2(-d.x, d.y)).rgb + texture2D(glowTex, uv + vec2(d.x, d.y)).rgb;
    return 0.25 * sum;
}

float peakOf(vec3 c)
{
    return max(c.r, max(c.g, c.b));
}

void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    vec4 scene = texture2D(inputTex, uv);
    float alpha = clamp(scene.a * favelOpacity, 0.0, 1.0);
    vec3 glow = glowAt(uv) * glowMult;
#ifdef DEBUG_MODE
    vec3 light = abs(glow);
    alpha = 1.0;
#else
    vec3 light = max(scene.rgb * alpha + glow, 0.0);
#endif
    // In HDR the overflow of the brightest channel spreads to the others, so very
    // bright colours turn white instead of shifting hue; otherwise they clip.
    float overflow = max(peakOf(light) - 1.0, 0.0);
    vec3 mapped = clamp(light + SDRConversionAmount * overflow, 0.0, 1.0);
    if (testMode > 0.5 && overflow > 0.0)
        mapped = vec3(1.0, 0.0, 1.0);
    // Glow shows on transparent parts too: the coverage is at least its brightness.
    float coverage = max(alpha, peakOf(mapped));
    if (premultOutput == 1)
        gl_FragColor = vec4(mapped, coverage);
    else
        gl_FragColor = coverage > 0.0 ? vec4(mapped / coverage, coverage) : vec4(0.0);
}
