// The composite of the stroke buffer over the cel image: one quad, unit 0
// coordinates on the stroke buffer, unit 1 coordinates on the image.
void main()
{
    gl_Position = ftransform();
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_TexCoord[1] = gl_MultiTexCoord1;
    gl_FrontColor = gl_Color;
}
