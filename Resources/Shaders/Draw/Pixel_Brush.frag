// The coverage of one brush tip at the fragment, written into the stroke
// buffer's three attachments (blended as source-over, so attachment 0 holds the
// stroke's colour times its coverage and its coverage):
//   0: (splot colour, strength)
//   1: (direction x, y as 0..1, radius x 0.01, strength)
//   2: (splot opacity, pressure, 0, strength)
// strength = tip coverage, times flow with build-up, times the share of a tenth of
// a second since the last splot for the airbrush.
uniform int brushShape;  // 0 circle, 1 square, 2 texture
uniform int useBuildup;
uniform float flow;
uniform int airbrush;
uniform int useHardness;
uniform float textureAspect;
uniform sampler2D brushTex;

varying vec2 tipPosition;

const float kPi = 3.141592653589793;

// The footprint of the CPU strokes: a disc of radius r x hardness at full
// coverage falling along half a sine period to 0 at r; squares, and tips of one
// pixel or less, are full out to r in each axis.
float tipCoverage(vec2 p, float r, float hardness)
{
    if (brushShape == 2) {
        vec2 q = vec2(p.x / max(textureAspect, 0.01), p.y);
        if (max(abs(q.x), abs(q.y)) > r)
            return 0.0;
        vec4 texel = texture2D(brushTex, q / (2.0 * r) + 0.5);
        return texel.a * dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    }
    if (brushShape == 1 || r <= 0.5)
        return max(abs(p.x), abs(p.y)) <= r ? 1.0 : 0.0;
    float soft = (1.0 - hardness) * r;
    float hard = r - soft;
    float d = length(p);
    if (d <= hard)
        return 1.0;
    float q = max(0.0, 1.0 - min(1.0, (d - hard) / max(soft, 0.0001)));
    return (sin(q * kPi - kPi / 2.0) + 1.0) / 2.0;
}

void main()
{
    float r = gl_TexCoord[1].x;
    float hardness = useHardness != 0 ? clamp(gl_TexCoord[1].y, 0.0, 1.0) : 1.0;
    float strength = tipCoverage(tipPosition, r, hardness);
    if (useBuildup != 0)
        strength *= flow;
    if (airbrush != 0)
        strength *= clamp(gl_TexCoord[2].w * 10.0, 0.0, 1.0);
    if (strength <= 0.0 || r <= 0.0)
        discard;
    vec2 direction = gl_TexCoord[2].xy;
    if (dot(direction, direction) > 0.0)
        direction = normalize(direction);
    gl_FragData[0] = vec4(gl_Color.rgb, strength);
    gl_FragData[1] = vec4(direction * 0.5 + 0.5, r * 0.01, strength);
    gl_FragData[2] = vec4(gl_Color.a, gl_TexCoord[1].z, 0.0, strength);
}
