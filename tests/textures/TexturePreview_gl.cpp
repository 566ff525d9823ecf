// The Texture panel's preview on screen beside a canvas context: what each mapping
// shows, the dimmed look with texturing off, panning by dragging, and how the
// preview's texture is uploaded. Pixels are read back from the label's picture.
#include "TexturePanelFixture.h"

#include "render/ShippedShaders.h"
#include "support/GLFixture.h"
#include "support/WaitUntil.h"

#include <GL/glew.h>

#include <QApplication>
#include <QGLWidget>
#include <QMouseEvent>
#include <QWindow>

#include <functional>

namespace {

// Draws the preview with real OpenGL and judges it by counting pixels. SetUp opens a context,
// hands its widget to the panel as the canvas, waits until the window is exposed and puts a red
// texture in slot 1. A test then calls render, which changes that slot and paints at once, and
// reads the label's picture with shown. Exact pixel positions are not compared; count tallies the
// pixels that near or red accept. Mouse events go straight to the panel, so their effect can be
// checked on the next line.
class TexturePreview : public TexturePanel {
protected:
    void SetUp() override
    {
        TexturePanel::SetUp();
        mGL = std::make_unique<testsupport::GLContext>();
        // A fatal failure in SetUp skips the test body but not TearDown, which therefore has to
        // cope with a context or panel that was never finished.
        ASSERT_EQ(mGL->problem(), "");
        installShippedShaders();
        panel->setCanvas(mGL->widget());
        ui().mAdvancedBox->setChecked(true);
        panel->show();
        ASSERT_TRUE(
            testsupport::waitUntil([&] { return panel->windowHandle() && panel->windowHandle()->isExposed(); }));
        // A red texture, one repeat per cell-position unit, with the document textured.
        store().addImage(writeImage("red.png", 8, 8, Qt::red));
        store().favtures[1].scale = 1.0f;
        // The transforms are derived from the slot's values, so they are computed again after each
        // direct change to a slot.
        store().calcXforms();
        app().getDocData().Favturing = 1;
        panel->updateTextures();
        app().createTextureUndoState();
        app().clearUndo();
    }
    void TearDown() override
    {
        // The panel goes before the context, since it holds a texture and the canvas widget that
        // belong to it. The base TearDown resets the panel again, which does nothing on an empty
        // pointer.
        panel.reset();
        mGL.reset();
        TexturePanel::TearDown();
    }

    void render(uint8_t mapping)
    {
        store().favtures[1].mappingMode = mapping;
        store().calcXforms();
        // The slot was written behind the panel's back, so the preview is marked stale by hand
        // before painting.
        panel->mNeedsRefresh = true;
        panel->paintToBuffer();
    }
    QImage shown() const
    {
        // One fixed pixel format lets two pictures be compared directly, as the drag test does.
        return ui().mPreview->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_RGBA8888);
    }
    // How many of the picture's pixels pass the test.
    static int count(const QImage& image, const std::function<bool(QColor)>& test)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += test(image.pixelColor(x, y)) ? 1 : 0;
        return n;
    }
    static bool near(QColor c, int r, int g, int b, int slack = 6)
    {
        return std::abs(c.red() - r) <= slack && std::abs(c.green() - g) <= slack && std::abs(c.blue() - b) <= slack;
    }
    // The bounds leave room for filtering but not for dimming: the halved red of 191 fails the
    // test for more than 200.
    static bool red(QColor c) { return c.red() > 200 && c.green() < 40 && c.blue() < 40; }

    // A mouse event at a point of the preview label, sent to the panel.
    void mouse(QEvent::Type type, QPoint inPreview)
    {
        // The panel expects positions in its own coordinates, so the label's point goes through
        // global ones.
        const QPoint global = ui().mPreview->mapToGlobal(inPreview);
        const QPoint local = panel->mapFromGlobal(global);
        // On release, Qt's set of held buttons no longer includes the one let go.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, global, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(panel.get(), &event);
    }

    std::unique_ptr<testsupport::GLContext> mGL;
};

TEST_F(TexturePreview, OnTopHidingTheCellsShowsOnlyTheTextureQuad)
{
    render(Texturer::TILE_ON_TOP_HIDE_FAVEL);
    const QImage image = shown();
    ASSERT_EQ(image.size(), ui().mPreview->size());
    const int total = image.width() * image.height();
    const int texture = count(image, red), background = count(image, [](QColor c) { return near(c, 0, 0, 0); });
    EXPECT_GT(texture, 0);
    EXPECT_GT(background, 0);
    // Both counts together must cover the whole picture, so a single pixel of cell or line colour
    // fails this.
    EXPECT_EQ(texture + background, total) << "no cells and no cell lines";
}

TEST_F(TexturePreview, OnTopShowsWhiteCellsTheirLinesAndTheQuad)
{
    render(Texturer::TILE_ON_TOP);
    const QImage image = shown();
    EXPECT_GT(count(image, red), 0);
    EXPECT_GT(count(image, [](QColor c) { return near(c, 255, 255, 255, 3); }), 0) << "untextured white cells";
    EXPECT_GT(count(image, [](QColor c) { return near(c, 64, 64, 64, 8); }), 0) << "the grey cell lines";
}

TEST_F(TexturePreview, TexturingOffDimsTheTextureOnAGreyBackground)
{
    app().getDocData().Favturing = 0;
    render(Texturer::TILE_ON_TOP_HIDE_FAVEL);
    const QImage image = shown();
    // 0.4 grey under half of 0.5 grey, and the red texture halved towards that grey.
    EXPECT_GT(count(image, [](QColor c) { return near(c, 115, 115, 115); }), 0);
    // The background works out as 0.5 * 0.4 + 0.5 * 0.5 = 0.45, or 115 of 255, so nothing near
    // black may remain.
    EXPECT_EQ(count(image, [](QColor c) { return near(c, 0, 0, 0); }), 0);
    EXPECT_EQ(count(image, red), 0);
    // Red is 0.5 * 255 + 0.5 * 127.5 = 191, while green and blue get only the grey's half, 64.
    EXPECT_GT(count(image, [](QColor c) { return near(c, 191, 64, 64, 8); }), 0);
}

TEST_F(TexturePreview, ADragPansAndRecordsOneStateWhileAnEdgePressStartsNone)
{
    // Half red, half blue, so that a pan shows.
    QImage halves(8, 8, QImage::Format_RGBA8888);
    halves.fill(Qt::red);
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x)
            halves.setPixelColor(x, y, Qt::blue);
    const std::string path = testfiles::inHome("halves.png");
    ASSERT_TRUE(halves.save(QString::fromStdString(path), "PNG"));
    store().replaceImage(1, path);
    store().favtures[1].samplingMode = Texturer::SAMPLE_NEAREST;
    // Takes the new image into the baseline and empties the history, so that a record found later
    // comes from the drag.
    app().createTextureUndoState();
    app().clearUndo();
    render(Texturer::TILE_GLOBAL);
    const Texturer::Favture& slot = store().favtures[1];
    const float startX = slot.panX, startY = slot.panY;

    // A press at x = 0 starts no pan, even though the pointer then moves well inside the label.
    mouse(QEvent::MouseButtonPress, QPoint(0, 40));
    mouse(QEvent::MouseMove, QPoint(60, 40));
    mouse(QEvent::MouseButtonRelease, QPoint(60, 40));
    EXPECT_EQ(slot.panX, startX);
    EXPECT_TRUE(undoNames().empty());

    const QImage before = shown();
    mouse(QEvent::MouseButtonPress, QPoint(20, 40));
    mouse(QEvent::MouseMove, QPoint(50, 40));
    // Compared after 30 pixels, a pan of 0.3. After the full 100 the pan is one whole repeat, and
    // a repeating texture would look the same as before.
    EXPECT_NE(shown(), before) << "the preview follows the drag";
    mouse(QEvent::MouseMove, QPoint(120, 40));
    EXPECT_NEAR(slot.panX, startX - 1.0f, 1e-4) << "100 pixels at scale 1";
    EXPECT_NEAR(slot.panY, startY, 1e-4);
    EXPECT_TRUE(undoNames().empty()) << "nothing is recorded while the button is held";
    mouse(QEvent::MouseButtonRelease, QPoint(120, 40));
    // Two moves and one release leave a single record.
    EXPECT_EQ(undoNames(), std::vector<std::string>{"Modify Textures"});
}

TEST_F(TexturePreview, ANearestSampledSlotIsUploadedWithoutMipmaps)
{
    // The second number is the width of mipmap level 1: half of 8 when mipmaps exist, and 0 for a
    // level that was never defined.
    const std::pair<uint8_t, GLint> cases[] = {{Texturer::SAMPLE_NEAREST, 0}, {Texturer::SAMPLE_LINEAR, 4}};
    for (auto [sampling, secondLevel] : cases) {
        SCOPED_TRACE(int(sampling));
        store().favtures[1].samplingMode = sampling;
        render(Texturer::TILE_GLOBAL);
        // The direct GL calls below need the canvas context current.
        mGL->widget()->makeCurrent();
        glBindTexture(GL_TEXTURE_2D, panel->mPreviewTexture);
        // Starts at -1, so that a query that writes nothing is not taken for a missing level.
        GLint width = -1;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &width);
        EXPECT_EQ(width, secondLevel);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        // Level 0 has its full width in both cases, so the 0 above means no mipmaps and not an
        // empty texture.
        EXPECT_EQ(width, 8);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

} // namespace
