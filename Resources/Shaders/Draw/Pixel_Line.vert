// The splots as their centre pixels alone, to show where a stroke stamps: each
// quad covers the one pixel that holds the splot's centre.
void main()
{
    vec2 pixel = floor(gl_Vertex.xy) + gl_MultiTexCoord0.xy;
    gl_Position = gl_ModelViewProjectionMatrix * vec4(pixel, 0.0, 1.0);
    gl_TexCoord[1] = gl_MultiTexCoord1;
    gl_FrontColor = gl_Color;
}
