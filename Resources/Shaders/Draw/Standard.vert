// Cell bodies: each vertex is a corner offset from its cell's centre, and texture
// coordinate 1 carries that centre (xy) and the point the corners shrink toward
// with halftone (zw, relative to the centre): the cell's own centre in most modes,
// the super-shape's centre for shards. The cell texture is read through favtureMat at the corner offset
// (local mapping) or at the world position (every other mapping).
uniform float halftone;
uniform mat4 favtureMat;
uniform float favtureLocality;

varying vec2 favtureCoord;

void main()
{
    vec2 toward = gl_MultiTexCoord1.zw;
    vec2 corner = toward + (gl_Vertex.xy - toward) * mix(1.0, gl_Color.a, halftone);
    vec4 world = vec4(corner + gl_MultiTexCoord1.xy, gl_Vertex.z, 1.0);
    gl_Position = gl_ModelViewProjectionMatrix * world;
    vec4 mapped = vec4(mix(world.xy, corner, favtureLocality), 0.0, 1.0);
    favtureCoord = (favtureMat * mapped).xy;
    gl_FrontColor = gl_Color;
}
