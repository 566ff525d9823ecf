// The canvas's first frame of a new document, in a real context after the
// program's own start-up: the GL work it does is what its picture needs. Under a
// software driver every program and every buffer costs start-up time and memory.
#include "document/Favels.h"
#include "render/GLResources.h"
#include "render/RenderStep.h"
#include "render/TykFBO.h"
#include "render/TykShader.h"
#include "support/StartedApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FirstFrameGLTest : public testsupport::StartedApp {
protected:
    // The short names of the catalogue's shaders that have a linked program.
    static std::vector<std::string> linkedPrograms()
    {
        const ShaderCatalogue& c = app().mShaders;
        std::vector<TykShader*> all{c.mFinalShader, c.mGlowBlurShader};
        for (const auto* list : {&c.mBlendShaders, &c.mPostShaders, &c.mDrawShaders, &c.mGlowShaders,
                                 &c.mPixelToolShaders})
            all.insert(all.end(), list->begin(), list->end());
        std::vector<std::string> linked;
        for (const TykShader* shader : all) {
            if (shader && shader->mProgram)
                linked.push_back(shader->mShortName);
        }
        return linked;
    }

    static void drawFirstFrame()
    {
        app().setWindowSize(96, 64);
        app().postRedraw("first frame", false);
        app().draw();
    }
};

// The start-up links the output program (its first shader test) and, for the brush
// presets' previews, the pixel brush's stamp program alone; the first frame of a new
// document links nothing more.
TEST_F(FirstFrameGLTest, TheStartUpAndANewDocumentsFirstFrameLinkOnlyTheOutputAndStampPrograms)
{
    ASSERT_FALSE(app().mShaders.mBlendShaders.empty());
    const std::vector<std::string> atStart{app().mShaders.mFinalShader->mShortName, "Pixel Brush"};
    EXPECT_EQ(linkedPrograms(), atStart);
    drawFirstFrame();
    EXPECT_EQ(linkedPrograms(), atStart);
}

// A frame rendered at half the view's size is enlarged into a worker, which then
// holds one picture; passes that are off make no buffer.
TEST_F(FirstFrameGLTest, AnEnlargedFirstFrameMakesOneTextureForThePictureAndNoneForPassesThatAreOff)
{
    DocData& doc = app().getDocData();
    doc.glowOff = 1;
    doc.pixelsPerCell = 4;
    doc.pixelScale = 1;
    doc.zoom = 8.0f;
    const GLResources& gl = app().getGLResources();
    // The presets' previews made the effect cache at the start-up, at their stroke's size.
    const TykFBO* previews = gl.targets[size_t(GLResources::kPfxCache)].get();
    ASSERT_NE(previews, nullptr);
    drawFirstFrame();
    const TykFBO* enlarged = gl.targets[size_t(RenderStep::kPoolSize - 1)].get();
    ASSERT_NE(enlarged, nullptr);
    EXPECT_EQ(QMath::IVec2(enlarged->mWidth, enlarged->mHeight), QMath::IVec2(96, 64));
    EXPECT_EQ(enlarged->mNumTextures, 2);
    EXPECT_EQ(enlarged->texturesMade(), 1);
    for (const int off : {int(GLResources::kGlow), int(GLResources::kUpperCache)})
        EXPECT_EQ(gl.targets[size_t(off)], nullptr) << "slot " << off;
    EXPECT_EQ(gl.targets[size_t(GLResources::kPfxCache)].get(), previews);
    EXPECT_EQ(QMath::IVec2(previews->mWidth, previews->mHeight), QMath::IVec2(512, 512)) << "not resized by the frame";
}

} // namespace
