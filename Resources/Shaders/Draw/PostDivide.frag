// A tile drawn by the display mode holds colour times coverage (it was blended by
// source alpha onto transparent black); dividing by the filtered coverage gives
// straight colour again, and alpha scales the coverage.
uniform sampler2D inputTexture;
uniform float alpha;

void main()
{
    vec4 c = texture2D(inputTexture, gl_TexCoord[0].xy);
    vec3 straight = c.a > 0.0 ? c.rgb / c.a : vec3(0.0);
    gl_FragColor = vec4(straight, c.a * alpha);
}
