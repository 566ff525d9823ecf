// One effect or blend shader run over an image on the GPU: the image goes into a
// worker framebuffer, the passes ping-pong between workers 0 and 1 (worker 2 holds
// the auxiliary image) and the result is read back into the image.
#include "document/Favels.h"

#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "layers/ShaderProperties.h"
#include "render/TykFBO.h"
#include "render/TykShader.h"

#include <utility>

namespace {

// The effect's "Render_Passes": a constant as it is, a setting at frame 0; 1 without one.
int passesOf(const ShaderProperties& properties)
{
    const GUIUniform* passes = properties.getProperty("Render_Passes");
    if (!passes)
        return 1;
    if (passes->type == GUIUniform::Const_Int)
        return int(passes->defaultValue.x + 0.001f);
    return int(passes->getValue(0, &properties).x + 0.01f);
}

// Sizes the worker exactly; false when the GPU cannot hold that size.
bool sized(TykFBO* worker, int width, int height)
{
    if (worker && worker->setSize(width, height) && worker->mWidth == width && worker->mHeight == height)
        return true;
    Util::debuggerBreak("An image of %i x %i doesn't fit a framebuffer", width, height);
    return false;
}

bool upload(TykFBO* worker, const ImageData& image)
{
    if (!sized(worker, image.width, image.height))
        return false;
    worker->fromData(image, 0);
    return true;
}

float columnLength(const QMath::Matrix& m) { return QMath::Vec3(m[0], m[1], m[2]).length(); }

} // namespace

bool FavelApp::processImage(ImageData& image, const ShaderProperties& properties, QMath::Matrix imageToCanvas,
                            const ImageData& auxiliary)
{
    ScopedBlock block("processImage");
    if (!image.valid || !image.hasPixels())
        return false;
    TykShader* shader = getPostShader(properties.name);
    if (!shader) {
        // The blend lookup answers its first shader for an unknown name.
        shader = getBlendShader(properties.name);
        if (shader && shader->mShortName != properties.name)
            shader = nullptr;
    }
    if (!shader) {
        Util::debuggerBreak("Shader %s wasn't found!", properties.name.c_str());
        return false;
    }
    // The view is centred on the image's centre in canvas space, so that effects
    // reading canvas positions line up with the live render.
    RenderData render(image.width, image.height, 1.0f / columnLength(imageToCanvas), 0.0f, 0.0f);
    render.oversampling = 1;
    const QMath::Vec3 centre = (imageToCanvas.xformPt(QMath::Vec3(0, 0, 0)) +
                                imageToCanvas.xformPt(QMath::Vec3(float(image.width), float(image.height), 0))) *
                               0.5f;
    render.panX = -centre.x;
    render.panY = -centre.y;

    TykFBO* result = getFBO(0);
    TykFBO* other = getFBO(1);
    if (!upload(result, image))
        return false;
    TykFBO* lower = auxiliary.valid && auxiliary.hasPixels() ? getFBO(2) : nullptr;
    if (lower && !upload(lower, auxiliary))
        return false;
    const int lowerTexture = lower ? int(lower->getTexID(0)) : 0;
    for (int pass = 0; pass < passesOf(properties); ++pass) {
        if (!sized(other, image.width, image.height))
            return false;
        clearFBO(other, false);
        processLayer(render, nullptr, properties, shader, other, result, lowerTexture, pass, 0,
                     QMath::Vec4(0, 0, 0, 0), 1.0f);
        std::swap(result, other);
    }
    const ImageData processed = result->toData(0, true);
    if (processed.width != image.width || processed.height != image.height || !processed.hasPixels()) {
        Util::debuggerBreak("Read back %i x %i from an image of %i x %i", processed.width, processed.height,
                            image.width, image.height);
        return false;
    }
    const int offsetX = image.offsetX, offsetY = image.offsetY;
    image = processed;
    image.offsetX = offsetX;
    image.offsetY = offsetY;
    image.clearHash();
    return true;
}
