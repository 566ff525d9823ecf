// Cell bodies in straight colour: the cell's colour, its texture blended in by
// favtureBlend, grey on a mask layer; attachment 1 receives the glow light.
uniform float layerOpacity;
uniform float favelOpacity;
uniform float halftone;
uniform float overallOpacity;
uniform int evilBlend;
uniform float glowStrength;
uniform sampler2D favtureID;
uniform float isMask;
uniform int favtureBlend;
uniform float favturesOn;

varying vec2 favtureCoord;

// B(cell, texture) of each texture blend mode.
vec3 blendTexture(vec3 cell, vec3 texel)
{
    if (favtureBlend == 1)
        return mix(2.0 * cell * texel, 1.0 - 2.0 * (1.0 - cell) * (1.0 - texel), step(0.5, cell));
    if (favtureBlend == 2)
        return texel;
    if (favtureBlend == 3)
        return max(cell - texel, 0.0);
    return cell * texel;
}

void main()
{
    vec4 cell = gl_Color;
    vec4 texel = texture2D(favtureID, favtureCoord);
    vec3 colour = mix(cell.rgb, blendTexture(cell.rgb, texel.rgb), favturesOn * texel.a);
    if (isMask > 0.5)
        colour = vec3(dot(colour, vec3(0.299, 0.587, 0.114)));
    float alpha = mix(cell.a, 1.0, halftone) * favelOpacity * overallOpacity;
    vec3 light = evilBlend != 0 ? 1.0 - colour : colour;
    gl_FragData[0] = vec4(colour, alpha);
    gl_FragData[1] = vec4(light * glowStrength * layerOpacity, alpha);
}
