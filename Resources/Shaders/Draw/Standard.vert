// Cell bodies: each vertex is a corner offset from its cell's centre, and texture
// coordinate 1 carries that centre. With halftone the corners shrink with the
// cell's alpha. The cell texture is read through favtureMat at the corner offset
// (local mapping) or at the world position (every other mapping).
uniform float halftone;
uniform mat4 favtureMat;
uniform float favtureLocality;

varying vec2 favtureCoord;

void main()
{
    vec2 corner = gl_Vertex.xy * mix(1.0, gl_Color.a, halftone);
    vec4 world = vec4(corner + gl_MultiTexCoord1.xy, gl_Vertex.z, 1.0);
    gl_Position = gl_ModelViewProjectionMatrix * world;
    vec4 mapped = vec4(mix(world.xy, corner, favtureLocality), 0.0, 1.0);
    favtureCoord = (favtureMat * mapped).xy;
    gl_FrontColor = gl_Color;
}
