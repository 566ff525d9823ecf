// Cube faces: the vertex rules of Draw/Standard, and each face shaded for its
// normal by GL lights 0 to 2 as the Cubes mode's SVG shades it: 0.2 plus, per
// light, its diffuse colour times the cell colour times the cosine between the
// face normal and the way from the cell centre to the light. The light positions
// are taken back out of eye space; a directional light (w 0) lies far along its
// direction. Fragments follow Draw/Standard.frag.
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
    favtureCoord = (favtureMat * vec4(mix(world.xy, corner, favtureLocality), 0.0, 1.0)).xy;
    vec3 centre = vec3(gl_MultiTexCoord1.xy, 0.0);
    vec3 shade = vec3(0.2);
    for (int i = 0; i < 3; ++i) {
        vec4 light = gl_ModelViewMatrixInverse * gl_LightSource[i].position;
        vec3 way = light.xyz / (light.w + 0.001) - centre;
        float k = dot(way, gl_Normal) / max(length(way), 1e-20);
        shade += gl_LightSource[i].diffuse.rgb * gl_Color.rgb * max(k, 0.0);
    }
    gl_FrontColor = vec4(shade, gl_Color.a);
}
