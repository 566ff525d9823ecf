// Flat shard bodies in straight colour: grey on a mask layer; attachment 1
// receives the glow light, as the body shader writes it.
uniform float layerOpacity;
uniform float favelOpacity;
uniform float overallOpacity;
uniform int evilBlend;
uniform float glowStrength;
uniform float isMask;

void main()
{
    vec3 colour = gl_Color.rgb;
    if (isMask > 0.5)
        colour = vec3(dot(colour, vec3(0.299, 0.587, 0.114)));
    float alpha = gl_Color.a * favelOpacity * overallOpacity;
    vec3 light = evilBlend != 0 ? 1.0 - colour : colour;
    gl_FragData[0] = vec4(colour, alpha);
    gl_FragData[1] = vec4(light * glowStrength * layerOpacity, alpha);
}
