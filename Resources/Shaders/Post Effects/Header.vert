// Shared vertex stage of every blend mode and post effect: unit 0 coordinates
// address the buffers, unit 1 coordinates carry the canvas position.
void main()
{
    gl_Position = ftransform();
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_TexCoord[1] = gl_MultiTexCoord1;
    gl_FrontColor = gl_Color;
}
