// Glow passes draw one quad over the glow buffer; unit 0 coordinates address it.
void main()
{
    gl_Position = ftransform();
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
}
