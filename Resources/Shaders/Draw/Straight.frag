// Copies the texture on unit 0 unchanged, HDR values and alpha included, times the
// vertex colour (white for a plain copy).
uniform sampler2D inputTexture;

void main()
{
    gl_FragColor = texture2D(inputTexture, gl_TexCoord[0].xy) * gl_Color;
}
