// Canvas text drawn with a painter into a framebuffer: pixels appear where the text
// is, and a draw that leaves a GL error holds the next 19 draws back.
#include "foundation/UtilCanvasText.h"
#include "support/GLFixture.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGLFramebufferObject>
#include <QImage>
#include <QPainter>

#include <memory>

namespace {

class CanvasTextGL : public testsupport::GLFixture {
protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        // The hold-back counter is global and outlives a test, so a failed draw in one test would
        // otherwise swallow the first draws of the next.
        Util::gTextTryAgain = 0;
        fbo = std::make_unique<QGLFramebufferObject>(64, 64);
        ASSERT_TRUE(fbo->isValid());
    }
    void TearDown() override
    {
        // The framebuffer is a GL object, so it goes before the fixture takes down what its own
        // SetUp built.
        fbo.reset();
        GLFixture::TearDown();
    }

    void clear()
    {
        QPainter painter(fbo.get());
        // Source mode replaces the pixels; with the default blending, a transparent fill would
        // leave the old text in place.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(0, 0, 64, 64, Qt::transparent);
    }

    // Lit pixels inside and outside the rectangle.
    std::pair<int, int> litPixels(const QRect& where) const
    {
        const QImage image = fbo->toImage();
        int inside = 0, outside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    ++(where.contains(x, y) ? inside : outside);
        return {inside, outside};
    }

    bool drawLabel()
    {
        QPainter painter(fbo.get());
        painter.setPen(Qt::white);
        // The font's box is relative to the baseline origin, hence the move to (8, 40); two more
        // pixels a side allow for antialiased edges.
        textBox = QFontMetrics(painter.font()).boundingRect("Hi%d").translated(8, 40).adjusted(-2, -2, 2, 2);
        return Util::drawText(&painter, 8, 40, "%s", "Hi%d");
    }

    std::unique_ptr<QGLFramebufferObject> fbo;
    QRect textBox;
};

TEST_F(CanvasTextGL, TextLightsPixelsWhereItIsDrawn)
{
    clear();
    ASSERT_TRUE(drawLabel());
    const auto [inside, outside] = litPixels(textBox);
    EXPECT_GT(inside, 10);
    EXPECT_EQ(outside, 0);
}

TEST_F(CanvasTextGL, InterfaceTextIsCentredOnItsPoint)
{
    clear();
    {
        QPainter painter(fbo.get());
        ASSERT_TRUE(Util::drawGUIText(32, 32, QMath::Vec4(1, 1, 0, 1), "Ab", 20.0f, &painter));
    }
    // The box runs from 16 up to 48 across and from 18 up to 46 down, so it is centred on (32,
    // 32).
    const auto [inside, outside] = litPixels(QRect(32 - 16, 32 - 14, 32, 28));
    EXPECT_GT(inside, 10);
    EXPECT_EQ(outside, 0);
}

TEST_F(CanvasTextGL, AGLErrorHoldsTheNext19DrawsBack)
{
    clear();
    {
        QPainter painter(fbo.get());
        painter.beginNativePainting();
        // GL_INVALID_ENUM is no capability, so glEnable fails and the error stays recorded until
        // someone reads it.
        glEnable(GL_INVALID_ENUM); // leaves an error for the draw to find
        painter.endNativePainting();
    }
    EXPECT_FALSE(drawLabel());
    // Wipes whatever the failing draw left, so that the zero count below speaks for the 19 held
    // draws alone.
    clear();
    // A held draw still returns true, so the pixels, not the result, show that nothing was drawn.
    for (int i = 0; i < 19; ++i)
        EXPECT_TRUE(drawLabel()) << i;
    EXPECT_EQ(litPixels(textBox).first, 0);
    EXPECT_TRUE(drawLabel());
    EXPECT_GT(litPixels(textBox).first, 10);
}

} // namespace
