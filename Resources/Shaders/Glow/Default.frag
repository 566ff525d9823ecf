// The default glow: a cone, 1 at the centre falling to 0 at the disc's edge.
float scatterWeight(vec2 d)
{
    return max(0.0, 1.0 - length(d));
}
