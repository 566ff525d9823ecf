#pragma once
// The small layer trees of RenderPathFixture drawn in a real context: the default
// settings, the shipped shaders linked in the context, and no buffers or caches left
// from an earlier test's context.
#include "RenderPathFixture.h"
#include "ShippedShaders.h"

#include "foundation/Settings.h"
#include "render/GLResources.h"
#include "support/GLFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class RenderPathGLFixture : public RenderPathFixture {
protected:
    void SetUp() override
    {
        RenderPathFixture::SetUp();
        // Whether float buffers are allowed is a default setting.
        Settings::load(std::string(FAVELS_SOURCE_DIR) + "/Resources/defaults.txt");
        mGL = std::make_unique<testsupport::GLContext>();
        ASSERT_EQ(mGL->problem(), "");
        installShippedShaders();
        // Buffers of an earlier test's context go with it.
        app().getGLResources() = GLResources();
        app().clearCache();
    }

    void TearDown() override
    {
        app().getGLResources() = GLResources();
        app().clearCache();
        mGL.reset();
        RenderPathFixture::TearDown();
    }

    std::unique_ptr<testsupport::GLContext> mGL;
};
