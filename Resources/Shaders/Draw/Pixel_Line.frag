// Full strength in the attachments' layout of Pixel Brush.
void main()
{
    gl_FragData[0] = vec4(gl_Color.rgb, 1.0);
    gl_FragData[1] = vec4(0.5, 0.5, gl_TexCoord[1].x * 0.01, 1.0);
    gl_FragData[2] = vec4(gl_Color.a, gl_TexCoord[1].z, 0.0, 1.0);
}
