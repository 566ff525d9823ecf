// Shard bodies of the fast passes: each vertex is a corner in its tile, and texture
// coordinate 1 carries the tile's offset; there is no halftone and no cell texture.
void main()
{
    gl_Position = gl_ModelViewProjectionMatrix * vec4(gl_Vertex.xy + gl_MultiTexCoord1.xy, gl_Vertex.z, 1.0);
    gl_FrontColor = gl_Color;
}
