// The brush cursor: white where the dab's coverage crosses one half, nothing
// elsewhere, so that the inverting logic operation outlines the dab's shape.
uniform sampler2D _BrushTex;

void main()
{
    if (texture2D(_BrushTex, gl_TexCoord[0].xy).r < 0.5)
        discard;
    gl_FragColor = vec4(1.0, 1.0, 1.0, 1.0);
}
