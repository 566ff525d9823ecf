// Draws a texture with unit 0 coordinates (the draw shaders that copy a buffer).
void main()
{
    gl_Position = ftransform();
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
}
