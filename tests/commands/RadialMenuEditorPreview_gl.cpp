// The radial menu editor's preview: the menu drawn off screen with the canvas's
// context current and shown as a picture, the canvas's GL state given back.
#include "commands/PrefsWidget.h"
#include "commands/RadialMenu.h"
#include "commands/RadialMenuEditor.h"
#include "document/Favels.h"
#include "foundation/Settings.h"
#include "render/GLResources.h"
#include "support/GLFixture.h"

#include <QDir>
#include <QColor>
#include <QImage>
#include <QPixmap>

#include <cmath>

namespace {

class RadialMenuEditorPreview : public testsupport::GLFixture {
protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        Settings::load(std::string(FAVELS_SOURCE_DIR) + "/Resources/defaults.txt");
        FavelApp::instance().getGLResources() = GLResources();
    }
};

TEST_F(RadialMenuEditorPreview, ThePictureShowsTheMenuAndTheCanvasKeepsItsClearColour)
{
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(FAVELS_SOURCE_DIR));
    FavelApp& app = FavelApp::instance();
    app.mActiveOverlay = nullptr;
    app.mRadialMenu.reset();
    {
        PrefsWidget dialog;
        auto* editor = dialog.findChild<RadialMenuEditor*>("mEditor");
        ASSERT_NE(editor, nullptr);
        RadialMenu::instance()->setEditorPreviewMode(true);
        glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
        editor->paintGL();
        GLfloat clear[4] = {};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        EXPECT_FLOAT_EQ(clear[2], 0.3f);
        const QPixmap picture = editor->pixmap(Qt::ReturnByValue);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.height(), editor->height());
        // The colour ring's background between radii 65 and 110, half way from the
        // black-and-white button to the colour picker's (pictures run top down).
        const QImage image = picture.toImage();
        const float scale = float(image.height()) / (2.0f * RadialMenu::instance()->getMaxRadius());
        const float between = 3.14159f / 11.0f;
        const QColor ring = image.pixelColor(int(image.width() / 2 + 88 * scale * std::cos(between)),
                                             int(image.height() / 2 - 88 * scale * std::sin(between)));
        const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
        EXPECT_EQ(centre, QColor(0, 0, 0));
        EXPECT_NEAR(ring.red(), 0.15 * 0.75 * 255, 3) << "the ring's grey";
        EXPECT_EQ(ring.red(), ring.blue());
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        RadialMenu::instance()->setEditorPreviewMode(false);
    }
    app.mRadialMenu.reset();
    QDir::setCurrent(previous);
}

} // namespace
