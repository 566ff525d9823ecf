//Description: Leaves the layer as it is; a starting point for an effect of your own.
#define CATEGORY My Effects

// Parameters are declared with the UI_Uniform_ annotations, for example:
// UI_Uniform_Float(Amount, 0.0, 1.0, 0.5) // shown as a slider
void main()
{
    gl_FragData[0] = layerPixel();
}
