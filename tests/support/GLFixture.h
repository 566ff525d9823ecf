#pragma once
// A GL context for tests labelled "gl": a hidden QGLWidget with a compatibility
// context, made current, with GLEW initialised. Tests draw into their own framebuffers.
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class QGLWidget;

namespace testsupport {

// The context itself, for fixtures that derive from another fixture.
class GLContext {
public:
    GLContext();
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // Empty when the context is usable, else what went wrong.
    const std::string& problem() const { return mProblem; }
    QGLWidget* widget() const { return mWidget.get(); }

private:
    std::unique_ptr<QGLWidget> mWidget;
    std::string mProblem;
};

class GLFixture : public ::testing::Test {
protected:
    GLFixture();
    ~GLFixture() override;
    void SetUp() override;
    void TearDown() override;

    // The hidden widget whose context is current during the test.
    QGLWidget* glWidget() const { return mContext ? mContext->widget() : nullptr; }

private:
    std::unique_ptr<GLContext> mContext;
};

} // namespace testsupport
