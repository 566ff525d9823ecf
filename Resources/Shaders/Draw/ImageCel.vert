// Image cels and cels drawn as one texel per cell: one quad with unit 0 coordinates.
void main()
{
    gl_Position = ftransform();
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
}
