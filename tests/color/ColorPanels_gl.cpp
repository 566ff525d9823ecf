// The colour controls on a real display: the saturation/value field's corners, the
// wheel's hue ring, and the screen sampler taking a window's colour.
#include "color/CircleColorPicker.h"
#include "color/ColorPicker.h"
#include "color/GradientWidget.h"
#include "color/PaintingColor.h"
#include "color/ScreenPickWidget.h"
#include "foundation/Settings.h"
#include "render/GLResources.h"
#include "render/TykFBO.h"
#include "support/GLFixture.h"
#include "support/SmallDocument.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

#include <cmath>
#include <memory>

using QMath::Vec3;
using QMath::Vec4;

namespace {

// Brings the 0..255 channels to 0..1 before comparing; opacity is left out.
void expectColour(QRgb pixel, Vec4 expected, float tolerance, const char* where)
{
    EXPECT_NEAR(qRed(pixel) / 255.0f, expected.x, tolerance) << where;
    EXPECT_NEAR(qGreen(pixel) / 255.0f, expected.y, tolerance) << where;
    EXPECT_NEAR(qBlue(pixel) / 255.0f, expected.z, tolerance) << where;
}

} // namespace

class ColorPanelsGL : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        Settings::load(std::string(FAVELS_SOURCE_DIR) + "/Resources/defaults.txt");
        mGL = std::make_unique<testsupport::GLContext>();
        // A fatal failure in SetUp keeps the test body from running, so no test draws without a
        // context.
        ASSERT_EQ(mGL->problem(), "");
        // Names of GL objects belong to the context that made them, so each test starts with empty
        // resources and an empty cache for its new context.
        app().getGLResources() = GLResources();
        app().clearCache();
    }
    void TearDown() override
    {
        // The resources are replaced while the context still exists, and the context goes before
        // the document does.
        app().getGLResources() = GLResources();
        mGL.reset();
        SmallDocument::TearDown();
    }
    std::unique_ptr<testsupport::GLContext> mGL;
};

TEST_F(ColorPanelsGL, TheFieldsCornersAreItsHuesExtremes)
{
    GradientWidget field;
    field.resize(64, 64);
    field.mHue = 200;
    // The current colour lies in the middle of the field, away from the probed corners.
    field.mSaturation = 0.5f;
    field.mValue = 0.5f;
    // Painted directly, without showing the widget; the result is read from its pixmap.
    field.paintGL();
    const QImage shown = field.pixmap(Qt::ReturnByValue).toImage();
    // The corner coordinates hold only if the picture is exactly 64 pixels a side, one per unit.
    ASSERT_EQ(shown.size(), QSize(64, 64));
    // Saturation runs from left to right and value from bottom to top. One pixel in from the edge
    // both are about 0.02 off their extremes, which the tolerance of 0.06 allows for.
    struct Corner {
        int x, y;
        float s, v;
        const char* name;
    } corners[] = {
        {1, 1, 0, 1, "top left: white"},
        {62, 1, 1, 1, "top right: the pure hue"},
        {1, 62, 0, 0, "bottom left: black"},
        {62, 62, 1, 0, "bottom right: black"},
    };
    for (const Corner& c : corners)
        expectColour(shown.pixel(c.x, c.y), PaintingColor::hsv(200, c.s, c.v), 0.06f, c.name);
}

TEST_F(ColorPanelsGL, TheWheelsRingShowsEachHueAtItsAngle)
{
    TykFBO target(800, 800, false, 1);
    ASSERT_TRUE(target.glInit());
    target.enable();
    ASSERT_TRUE(target.capture());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel with y upwards, so the wheel shown at (400, 400) has its centre on
    // that pixel.
    glOrtho(0, 800, 0, 800, -5, 5);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    CircleColorPicker wheel;
    wheel.show(Vec3(400, 400, 0), false);
    wheel.mouseMove(Vec3(400 + 130, 400, 0));
    wheel.draw();
    // Drawing into the target ends before its pixels are read back.
    target.disable();
    const ImageData image = target.toData(0);
    ASSERT_NE(image.pixels, nullptr);
    for (const float hue : {0.0f, 120.0f, 240.0f}) {
        // Radius 130 lies within the ring. Hue 120 is probed near (336, 512), up and to the left
        // of the centre.
        const float a = hue * 3.14159f / 180;
        const int x = 400 + int(130 * std::cos(a)), y = 400 + int(130 * std::sin(a));
        // Four bytes a pixel, with row 0 at the bottom as in the projection above. Counting rows
        // from the top would swap hues 120 and 240.
        const unsigned char* p = image.pixels + (int64_t(y) * image.width + x) * 4;
        // The mouse is over the ring, so the wheel is drawn opaque.
        expectColour(qRgb(p[0], p[1], p[2]), PaintingColor::hsv(hue, 1, 1), 0.1f, "ring");
    }
}

TEST_F(ColorPanelsGL, TheSamplerTakesAWindowsColour)
{
    // Whether the screen can be read depends on the display, so this is a skip and not a failure.
    if (!ScreenPickWidget::screenGrabAvailable())
        GTEST_SKIP() << "this display does not let windows read the screen";
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setStyleSheet("background: rgb(200, 40, 90);");
    window.setAutoFillBackground(true);
    // The style sheet and the palette name the same colour, so the window shows it whichever of
    // them paints the background.
    QPalette colours = window.palette();
    colours.setColor(QPalette::Window, QColor(200, 40, 90));
    window.setPalette(colours);
    window.setGeometry(300, 300, 200, 200);
    window.show();
    // show() returns before the window is on the screen, and sampling earlier would read what lies
    // behind it.
    ASSERT_TRUE(testsupport::waitUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
    // The sampled square starts 8 pixels right of and below the mouse.
    QCursor::setPos(350, 350);
    ColorPicker picker(nullptr);
    picker.setShowAlphaChannel(false);
    picker.setRGB(Vec4(0, 0, 0, 1));
    // Opens the sampler, refreshes the preview until green reads 40 / 255 or three seconds pass,
    // then presses the key.
    const auto sampleWith = [&](int key) {
        picker.showScreenPicker();
        testsupport::waitUntil([&] {
            picker.updateScreenPreview();
            return std::abs(picker.mScreenPicker->mColor.y - 40 / 255.0f) < 0.02f;
        }, 3000);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // Sent straight to the sampler, so the window needs no keyboard focus; sendEvent returns
        // after the key is handled, so the caller can check at once.
        QCoreApplication::sendEvent(picker.mScreenPicker, &press);
    };
    sampleWith(Qt::Key_Escape);
    EXPECT_FALSE(picker.mScreenPicker->isVisible());
    EXPECT_EQ(picker.mColor, Vec4(0, 0, 0, 1)) << "Escape takes nothing";
    sampleWith(Qt::Key_Space);
    EXPECT_TRUE(picker.mScreenPicker->isVisible()) << "Space keeps sampling";
    EXPECT_NEAR(picker.mColor.x, 200 / 255.0f, 0.02f);
    EXPECT_NEAR(picker.mColor.y, 40 / 255.0f, 0.02f);
    EXPECT_NEAR(picker.mColor.z, 90 / 255.0f, 0.02f);
    // Back to black, or the colour taken by Space would still be there and Return would prove
    // nothing.
    picker.setRGB(Vec4(0, 0, 0, 1));
    sampleWith(Qt::Key_Return);
    EXPECT_FALSE(picker.mScreenPicker->isVisible());
    EXPECT_NEAR(picker.mColor.x, 200 / 255.0f, 0.02f);
}
