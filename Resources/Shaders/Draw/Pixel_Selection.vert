// The pixel selection's mask over the image: unit 0 carries the mask coordinate
// (x, y) and the pixel position in the paintable area (z, w).
void main()
{
    gl_Position = ftransform();
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
}
