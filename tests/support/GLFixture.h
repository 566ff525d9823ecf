#pragma once
// A GL context for tests labelled "gl": a hidden QGLWidget with a compatibility
// context, made current, with GLEW initialised. Tests draw into their own framebuffers.
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <memory>

class QGLWidget;

namespace testsupport {

class GLFixture : public ::testing::Test {
protected:
    GLFixture();
    ~GLFixture() override;
    void SetUp() override;
    void TearDown() override;

    // The hidden widget whose context is current during the test.
    QGLWidget* glWidget() const { return mWidget.get(); }

private:
    std::unique_ptr<QGLWidget> mWidget;
};

} // namespace testsupport
