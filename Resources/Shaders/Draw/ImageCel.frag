// The image's straight colour, grey on a mask layer; attachment 1 receives the glow light.
uniform sampler2D imageTex;
uniform float glowStrength;
uniform float isMask;
uniform float layerOpacity;
uniform float overallOpacity;

void main()
{
    vec4 texel = texture2D(imageTex, gl_TexCoord[0].xy);
    vec3 colour = texel.rgb;
    if (isMask > 0.5)
        colour = vec3(dot(colour, vec3(0.299, 0.587, 0.114)));
    float alpha = texel.a * overallOpacity;
    gl_FragData[0] = vec4(colour, alpha);
    gl_FragData[1] = vec4(colour * glowStrength * layerOpacity, alpha);
}
