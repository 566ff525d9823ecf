// The GL state the store sets for drawing cells with a slot, read back from GL.
#include "TextureFixture.h"

#include "render/GLCaps.h"
#include "support/GLFixture.h"

namespace {

// Gives each test a store whose slot 0 has no pixels, whose slot 1 holds a blank 2 x 2 image, and
// a real GL texture name in the host for the store to bind. The host is declared before the store
// that is built on it, so it is also destroyed after it.
class TextureGLState : public testsupport::GLFixture {
protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        wasVersion = GLCaps::glVersion();
        glGenTextures(1, &host.texture);
        store.addImage("");
        // A new store has one slot, so slot 1 exists only after the addImage call above. Its
        // pixels are what let setupStateForTexture(1) turn texturing on.
        store.favtures[1].image = ImageData::blank(2, 2);
    }
    void TearDown() override
    {
        // The GL version in GLCaps outlives this object, so it is put back here, and the base
        // class goes last, in the reverse of SetUp.
        Texturer::resetTextureState();
        glDeleteTextures(1, &host.texture);
        GLCaps::setGLVersion(wasVersion);
        GLFixture::TearDown();
    }
    static GLint get(GLenum name)
    {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    }
    static GLint env(GLenum name)
    {
        GLint value = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, name, &value);
        return value;
    }
    static GLint parameter(GLenum name)
    {
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        return value;
    }
    // Colour and alpha are checked apart because the default itself differs between them:
    // GL_FUNC_ADD for colour, GL_MAX for alpha.
    static void expectDefaultState()
    {
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_EQ(get(GL_BLEND_EQUATION_RGB), GL_FUNC_ADD);
        EXPECT_EQ(get(GL_BLEND_EQUATION_ALPHA), GL_MAX);
        EXPECT_EQ(get(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
        EXPECT_EQ(get(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
        EXPECT_EQ(env(GL_TEXTURE_ENV_MODE), GL_MODULATE);
    }

    RecordingHost host;
    Texturer store{host};
    float wasVersion = 1.1f;
};

TEST_F(TextureGLState, EachSlotModeSetsItsBlendAndEnvironment)
{
    // Subtract has three outcomes: a reversed blend equation when on top and hiding, GL_COMBINE
    // with GL_SUBTRACT when local on 2.1, and plain GL_MODULATE when local on 1.2. The unknown
    // modes 129 and 200 end like local multiply. A combine of 0 means the combiner must not be
    // touched.
    struct Case {
        uint8_t mapping, blend;
        float glVersion;
        GLint equation, destination, environment, combine;
    } cases[] = {
        {Texturer::TILE_LOCAL, Texturer::BLEND_MULTIPLY, 2.1f, GL_FUNC_ADD, GL_ONE_MINUS_SRC_ALPHA, GL_MODULATE, 0},
        {Texturer::TILE_LOCAL, Texturer::BLEND_OVERLAY, 2.1f, GL_FUNC_ADD, GL_ONE_MINUS_SRC_ALPHA, GL_ADD, 0},
        {Texturer::TILE_ON_TOP, Texturer::BLEND_OVERLAY, 2.1f, GL_FUNC_ADD, GL_ONE, GL_MODULATE, 0},
        {Texturer::TILE_GLOBAL, Texturer::BLEND_DECAL, 2.1f, GL_FUNC_ADD, GL_ONE_MINUS_SRC_ALPHA, GL_DECAL, 0},
        {Texturer::TILE_ON_TOP_HIDE_FAVEL, Texturer::BLEND_SUBTRACT, 2.1f, GL_FUNC_REVERSE_SUBTRACT, GL_ONE,
         GL_MODULATE, 0},
        {Texturer::TILE_LOCAL, Texturer::BLEND_SUBTRACT, 2.1f, GL_FUNC_ADD, GL_ONE_MINUS_SRC_ALPHA, GL_COMBINE,
         GL_SUBTRACT},
        {Texturer::TILE_LOCAL, Texturer::BLEND_SUBTRACT, 1.2f, GL_FUNC_ADD, GL_ONE_MINUS_SRC_ALPHA, GL_MODULATE, 0},
        {129, 200, 2.1f, GL_FUNC_ADD, GL_ONE_MINUS_SRC_ALPHA, GL_MODULATE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mapping " << int(c.mapping) << ", blend " << int(c.blend) << ", GL "
                                        << c.glVersion);
        GLCaps::setGLVersion(c.glVersion);
        Texturer::resetTextureState();
        // Seeds the combiner so the "left alone" check has a known value to find. Otherwise the
        // GL_SUBTRACT of the sixth case could still be there when the seventh, which expects no
        // combiner, reads it.
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
        store.favtures[1].mappingMode = c.mapping;
        store.favtures[1].blendMode = c.blend;
        store.setupStateForTexture(1);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_EQ(get(GL_TEXTURE_BINDING_2D), GLint(host.texture));
        EXPECT_EQ(get(GL_BLEND_EQUATION_RGB), c.equation);
        EXPECT_EQ(get(GL_BLEND_EQUATION_ALPHA), GL_MAX);
        EXPECT_EQ(get(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
        EXPECT_EQ(get(GL_BLEND_DST_RGB), c.destination);
        EXPECT_EQ(env(GL_TEXTURE_ENV_MODE), c.environment);
        if (c.combine) {
            EXPECT_EQ(env(GL_COMBINE_RGB), c.combine);
            EXPECT_EQ(env(GL_SOURCE0_RGB), 0x8577);
            EXPECT_EQ(env(GL_SOURCE1_RGB), GL_TEXTURE);
        } else {
            EXPECT_EQ(env(GL_COMBINE_RGB), GL_MODULATE) << "left alone";
        }
        Texturer::resetTextureState();
        expectDefaultState();
    }
    // GL holds an error flag until it is read, so one check after the loop still catches an error
    // raised in any case.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureGLState, NoSlotOrNoPixelsDrawsUntextured)
{
    for (int index : {-1, 0, 2}) {
        SCOPED_TRACE(index);
        // Texturing and an additive blend are switched on first, so the default state passes only
        // if the call really sets it and not because nothing had changed.
        glEnable(GL_TEXTURE_2D);
        glBlendFunc(GL_ONE, GL_ONE);
        store.setupStateForTexture(index);
        expectDefaultState();
    }
}

TEST_F(TextureGLState, SamplingAndWrapSetTheTextureParameters)
{
    struct Case {
        uint8_t sampling, wrap;
        GLint magnification, wrapping;
    } cases[] = {
        {0, 0, GL_LINEAR, GL_REPEAT},          {1, 1, GL_NEAREST, GL_MIRRORED_REPEAT},
        {0, 2, GL_LINEAR, GL_CLAMP_TO_EDGE},   {1, 3, GL_NEAREST, GL_CLAMP_TO_BORDER},
        {200, 200, GL_LINEAR, GL_REPEAT},
    };
    // parameter() reads whichever texture is bound, so the binding has to stay in place for the
    // whole test.
    glBindTexture(GL_TEXTURE_2D, host.texture);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sampling " << int(c.sampling) << ", wrap " << int(c.wrap));
        store.favtures[1].samplingMode = c.sampling;
        store.favtures[1].wrapMode = c.wrap;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        store.setParametersForFavture(1);
        EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
        EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), c.magnification);
        EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), c.wrapping);
        EXPECT_EQ(parameter(GL_TEXTURE_WRAP_T), c.wrapping);
        // Starting from ones, a query that wrote nothing would sum to 4 and fail.
        GLfloat border[4] = {1, 1, 1, 1};
        glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
        EXPECT_EQ(border[0] + border[1] + border[2] + border[3], 0.0f);
    }
    // The last case left GL_REPEAT, so a different value is set here to show whether the call for
    // slot 7 writes anything.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    store.setParametersForFavture(7);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE) << "no slot 7: nothing set";
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace
