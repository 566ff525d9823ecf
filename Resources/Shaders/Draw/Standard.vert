// Cell bodies: each vertex is a corner offset from its cell's centre, and texture
// coordinate 1 carries that centre (xy) and the point the corners shrink toward
// with halftone (zw, relative to the centre): the cell's own centre in most modes,
// the super-shape's centre for shards. The cell texture is read through favtureMat
// at the corner offset (local mapping) or at the world position (every other
// mapping). A radially normalized texture reads a cell's rim on the circle of
// radius 0.5 around the texture's centre, its centre at that centre.
uniform float halftone;
uniform mat4 favtureMat;
uniform float favtureLocality;
uniform float voronoiRadialNormalizing;

varying vec2 favtureCoord;

void main()
{
    vec2 toward = gl_MultiTexCoord1.zw;
    vec2 corner = toward + (gl_Vertex.xy - toward) * mix(1.0, gl_Color.a, halftone);
    vec4 world = vec4(corner + gl_MultiTexCoord1.xy, gl_Vertex.z, 1.0);
    gl_Position = gl_ModelViewProjectionMatrix * world;
    float reach = length(gl_Vertex.xy);
    vec2 radial = reach > 0.0 ? gl_Vertex.xy / reach * 0.5 : vec2(0.0);
    vec2 local = mix(corner, radial, voronoiRadialNormalizing);
    vec4 mapped = vec4(mix(world.xy, local, favtureLocality), 0.0, 1.0);
    favtureCoord = (favtureMat * mapped).xy;
    gl_FrontColor = gl_Color;
}
