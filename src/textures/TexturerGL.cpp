// What the slots' modes mean in GL: texture parameters, blend and texture
// environment for drawing cells with a slot, and the mode names.
#include "textures/Texturer.h"

#include "foundation/Loggin.h"
#include "render/GLCaps.h"
#include "render/GLDiagnostics.h"
#include "textures/TextureHost.h"

#include <GL/glew.h>

namespace {

// Translates a slot's stored modes into fixed-function GL state. setParametersForFavture sets
// filtering and wrapping on the texture bound at the time, while setupStateForTexture sets
// blending, binds the slot's texture and picks the texture environment. On-top slots get their
// overlay and subtract effects from framebuffer blending; other slots get them by combining the
// texture with the fragment's colour in the environment. resetTextureState restores plain blending
// and turns texturing off.
const char* const gMappingModeNames[] = {"Local", "Global", "On Top", "On Top (Hide Favel)"};
const char* const gWrapModeNames[] = {"Tile", "Mirrored Tile", "Stretch Border", "No Repeat"};
const char* const gBlendModeNames[] = {"Multiply", "Overlay", "Decal", "Subtract"};
const char* const gSampleModeNames[] = {"Linear", "Nearest Neighbor"};

// The mode is taken as unsigned, so a negative one becomes large and gets the invalid text like
// one past the end. Each table's order must follow its enum.
template <size_t N> const char* nameIn(const char* const (&names)[N], unsigned mode, const char* invalid)
{
    return mode < N ? names[mode] : invalid;
}

// The primary colour of the incoming fragment as a combiner source.
constexpr GLint kPrimaryColor = 0x8577;

bool isOnTop(uint8_t mapping)
{
    return mapping == Texturer::TILE_ON_TOP || mapping == Texturer::TILE_ON_TOP_HIDE_FAVEL;
}

void setBlendEquations(GLenum colour, GLenum alpha)
{
    // A null entry point means the driver lacks the function; with neither present the blend
    // equation stays as it was.
    if (glBlendEquationSeparate)
        glBlendEquationSeparate(colour, alpha);
    else if (glBlendEquationSeparateEXT)
        glBlendEquationSeparateEXT(colour, alpha);
}

GLint wrapFor(uint8_t mode)
{
    switch (mode) {
    case Texturer::WRAP_MIRRORED:
        return GL_MIRRORED_REPEAT;
    case Texturer::WRAP_STRETCH_BORDER:
        return GL_CLAMP_TO_EDGE;
    case Texturer::WRAP_NO_REPEAT:
        // Samples past the edge take the border colour, which setParametersForFavture makes fully
        // transparent.
        return GL_CLAMP_TO_BORDER;
    default:
        return GL_REPEAT;
    }
}

void setEnv(GLenum name, GLint value)
{
    // Checking on both sides of the call keeps an error left by earlier GL work apart from one
    // this call raises.
    CHECK_GL_ERRORS("setupStateForTexture");
    glTexEnvi(GL_TEXTURE_ENV, name, value);
    CHECK_GL_ERRORS("setupStateForTexture");
}

} // namespace

const char* Texturer::nameForDefaultMappingMode(TileMode mode)
{
    return nameIn(gMappingModeNames, mode, "Invalid Tile Mode Requested");
}

const char* Texturer::nameForWrapMode(WrapMode mode)
{
    return nameIn(gWrapModeNames, mode, "Invalid Wrap Mode Requested");
}

const char* Texturer::nameForBlendMode(BlendMode mode)
{
    return nameIn(gBlendModeNames, mode, "Invalid Blend Mode Requested");
}

const char* Texturer::nameForSamplingMode(SampleMode mode)
{
    return nameIn(gSampleModeNames, mode, "Invalid Sample Mode Requested");
}

bool Texturer::canUseBlendMode(BlendMode mode)
{
    // The combine environment that does the subtraction came into core GL with 1.3.
    if (mode == BLEND_SUBTRACT)
        return GLCaps::glVersion() >= 1.3f;
    return mode < BLEND_SUBTRACT;
}

void Texturer::setParametersForFavture(int index)
{
    if (!validIndex(index))
        return;
    const Favture& slot = favtures[size_t(index)];
    static const GLfloat kTransparent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Minification stays nearest whatever the sampling mode; this filter needs no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, slot.samplingMode == SAMPLE_NEAREST ? GL_NEAREST : GL_LINEAR);
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, kTransparent);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapFor(slot.wrapMode));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapFor(slot.wrapMode));
}

void Texturer::setupStateForTexture(int index)
{
    ScopedBlock block("setupStateForTexture");
    if (!slotHasPixels(index)) {
        resetTextureState();
        return;
    }
    const Favture& slot = favtures[size_t(index)];
    const bool onTop = isOnTop(slot.mappingMode);
    // Reverse subtract takes the incoming colour from what is already drawn: 0.8 on screen and 0.5
    // incoming at alpha 0.4 leave 0.8 - 0.2 = 0.6. Alpha keeps the larger of the two values.
    if (onTop && slot.blendMode == BLEND_SUBTRACT)
        setBlendEquations(GL_FUNC_REVERSE_SUBTRACT, GL_MAX);
    else
        setBlendEquations(GL_FUNC_ADD, GL_MAX);
    const bool additive = onTop && (slot.blendMode == BLEND_SUBTRACT || slot.blendMode == BLEND_OVERLAY);
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    if (const unsigned texture = mHost.glTextureFor(index))
        glBindTexture(GL_TEXTURE_2D, texture);
    GLint environment = GL_MODULATE;
    if (slot.blendMode == BLEND_DECAL)
        environment = GL_DECAL;
    else if (slot.blendMode == BLEND_OVERLAY)
        environment = onTop ? GL_MODULATE : GL_ADD;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, environment);
    // For slots not on top the subtraction happens per fragment as primary colour minus texture,
    // so 0.7 and 0.2 give 0.5. Below GL 1.3 the modulate environment set above stays in force.
    if (slot.blendMode == BLEND_SUBTRACT && !onTop && canUseBlendMode(BLEND_SUBTRACT)) {
        setEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE);
        setEnv(GL_SOURCE0_RGB, kPrimaryColor);
        setEnv(GL_SOURCE1_RGB, GL_TEXTURE);
        setEnv(GL_COMBINE_RGB, GL_SUBTRACT);
    }
}

void Texturer::resetTextureState()
{
    setBlendEquations(GL_FUNC_ADD, GL_MAX);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

float Texturer::getMaxOnTopFavtureSize() const
{
    // Stays 0 when no slot is on top.
    float largest = 0.0f;
    for (const Favture& slot : favtures) {
        if (isOnTop(slot.mappingMode) && slot.scale > largest)
            largest = slot.scale;
    }
    return largest;
}
