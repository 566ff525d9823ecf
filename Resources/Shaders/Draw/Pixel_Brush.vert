// One brush tip per quad: the four corners of a splot's quad all arrive at the
// splot's centre (area pixels) and are spread here over a square that holds the
// tip whatever its rotation and aspect, one pixel of margin around it.
// Texture coordinate 0 names the corner, 1 carries (radius, hardness, pressure,
// distance) and 2 (direction x, y, first splot, seconds since the last splot).
uniform float rotation; // degrees
uniform float aspectRatio;
uniform int directional;
uniform int pencilMode;

// The fragment's offset from the splot's centre in the tip's own frame, pixels.
varying vec2 tipPosition;

void main()
{
    float radius = gl_MultiTexCoord1.x;
    float aspect = max(aspectRatio, 0.01);
    vec2 centre = gl_Vertex.xy;
    if (pencilMode != 0)
        centre = floor(centre) + 0.5;
    float angle = radians(rotation);
    vec2 direction = gl_MultiTexCoord2.xy;
    if (directional != 0 && dot(direction, direction) > 0.0)
        angle += atan(direction.y, direction.x);
    float extent = radius * max(1.0, 1.0 / aspect) * 1.415 + 1.0;
    vec2 offset = (gl_MultiTexCoord0.xy * 2.0 - 1.0) * extent;
    float c = cos(angle), s = sin(angle);
    tipPosition = vec2(c * offset.x + s * offset.y, (-s * offset.x + c * offset.y) * aspect);
    gl_Position = gl_ModelViewProjectionMatrix * vec4(centre + offset, 0.0, 1.0);
    gl_TexCoord[1] = gl_MultiTexCoord1;
    gl_TexCoord[2] = gl_MultiTexCoord2;
    gl_FrontColor = gl_Color;
}
