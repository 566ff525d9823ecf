// Marching ants along the border of the pixel selection: a selected pixel with an
// unselected 4-neighbour (or the area's edge) shows diagonal black and white dashes
// that move with time; every other pixel is left alone.
uniform sampler2D _SelectionMask;
uniform float _Time;
uniform ivec2 _BufferSize;

float selected(vec2 pixel)
{
    vec2 size = vec2(_BufferSize);
    if (pixel.x < 0.0 || pixel.y < 0.0 || pixel.x >= size.x || pixel.y >= size.y)
        return 0.0;
    return texture2D(_SelectionMask, (floor(pixel) + 0.5) / size).r > 0.0 ? 1.0 : 0.0;
}

void main()
{
    vec2 pixel = floor(gl_TexCoord[0].zw);
    if (selected(pixel) == 0.0)
        discard;
    float inside = selected(pixel + vec2(1.0, 0.0)) * selected(pixel - vec2(1.0, 0.0)) *
                   selected(pixel + vec2(0.0, 1.0)) * selected(pixel - vec2(0.0, 1.0));
    if (inside > 0.0)
        discard;
    float dash = mod(floor((pixel.x + pixel.y) / 4.0 + _Time * 8.0), 2.0);
    gl_FragColor = vec4(vec3(dash), 1.0) * gl_Color;
}
