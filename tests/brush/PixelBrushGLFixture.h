#pragma once
// The pixel tool fixture in a real GL context: the shipped shaders installed, the
// pixel tool shaders read from the source tree and linked, fresh framebuffers, and
// the context set up as the program sets up its own (a stroke buffer, the presets'
// previews).
#include "PixelBrushFixture.h"

#include "render/GLResources.h"
#include "render/ShippedShaders.h"
#include "render/TykShader.h"
#include "support/GLFixture.h"

#include <QDir>

#include <memory>

class PixelBrushGLFixture : public PixelBrushFixture {
protected:
    void SetUp() override
    {
        PixelBrushFixture::SetUp();
        mGL = std::make_unique<testsupport::GLContext>();
        ASSERT_EQ(mGL->problem(), "");
        installShippedShaders();
        readPixelToolShaders();
        app().getGLResources() = GLResources();
        PixelBrush::initGL();
    }

    void TearDown() override
    {
        PixelBrush::releaseGL();
        app().getGLResources() = GLResources();
        mGL.reset();
        PixelBrushFixture::TearDown();
    }

    // The pixel tool shaders read from the source tree (the application, started
    // in the build folder, found their names but not their files) and linked in
    // the test's context.
    static void readPixelToolShaders()
    {
        const QString saved = QDir::currentPath();
        QDir::setCurrent(FAVELS_SOURCE_DIR);
        for (TykShader* shader : app().getShaderCatalogue().mPixelToolShaders) {
            shader->reload();
            shader->glInit();
        }
        QDir::setCurrent(saved);
    }

    std::unique_ptr<testsupport::GLContext> mGL;
};
