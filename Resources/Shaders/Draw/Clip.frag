// A layer clipped to the layer below (clipMode 0: the clip buffer holds that
// layer's picture, its alpha is the coverage) or masked by a mask layer (clipMode
// 1: the mask's grey times its alpha). maskOpacity fades the clip in: coverage
// 1 - maskOpacity + maskOpacity * k. The colour stays straight; only alpha changes.
// The buffer below (lowerLayer, used when useClipTexture is 1) is not read.
uniform sampler2D inputTexture;
uniform sampler2D clipTexture;
uniform sampler2D lowerLayer;
uniform int clipMode;
uniform int useClipTexture;
uniform float maskOpacity;

void main()
{
    vec4 layer = texture2D(inputTexture, gl_TexCoord[0].xy);
    vec4 clip = texture2D(clipTexture, gl_TexCoord[0].xy);
    float k = clipMode == 1 ? dot(clamp(clip.rgb, 0.0, 1.0), vec3(0.299, 0.587, 0.114)) * clip.a : clip.a;
    k = 1.0 - maskOpacity + maskOpacity * clamp(k, 0.0, 1.0);
    gl_FragColor = vec4(layer.rgb, layer.a * k);
}
