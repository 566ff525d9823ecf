/*
 * Puts the application singleton into a small known document, draws cells into a float framebuffer
 * and lets a test compare single pixels with expected colours. Set-up makes the layer and cel, the
 * test then paints cells and adds textures, asks for a view of the canvas, renders it and samples
 * the pixels at world positions. The same RenderData has to serve for rendering and sampling,
 * because the pixel position is worked out from it. Directory, grid size, document and texture
 * names are shared with the whole process, so tear-down has to put them back whatever the test
 * did.
 */
#pragma once
// An 8 x 8 grid that is all canvas, one plain layer showing one cell cel, the
// shipped draw shaders, and renders of it into a float framebuffer read back for
// the cell drawing tests of the display modes; put back afterwards.
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "geometry/FavelDrawer.h"
#include "render/GLResources.h"
#include "render/ShaderCatalogue.h"
#include "render/TykFBO.h"
#include "render/TykShader.h"
#include "support/DrawShaders.h"
#include "support/GLFixture.h"
#include "support/GridSize.h"
#include "support/OneCelLayer.h"
#include "textures/Texturer.h"

#include <QDir>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 8;
constexpr float kW = FavelDrawer::kColumnWidth;
// One step of an 8-bit channel, since expected colours are bytes divided by 255.
constexpr float kTolerance = 1.0f / 255.0f;

struct RGBA {
    float r, g, b, a;
};
using RGBA8 = std::array<uint8_t, 4>;

class CellDrawingTest : public testsupport::GLFixture {
protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        // Saved ahead of the first assertion, because TearDown also runs when SetUp stops at a
        // fatal failure.
        mSavedDirectory = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(FAVELS_SOURCE_DIR));
        testsupport::installDrawShaders({"Standard", "ImageCel"});
        mGrid.set(kSide);
        resetDocument();
        testsupport::setCanvas(0, 0, kSide, kSide);
        testsupport::addOneCelLayer(layer, cel);
        app().rebuildFramesAndLayers();
        app().setWindowSize(kView, kView);
        // Taken last, so that messages logged during set-up do not count against the test.
        mLogStart = Loggin::instance().fullLog().size();
    }

    void TearDown() override
    {
        // Checked before the clean-up below makes GL calls of its own.
        EXPECT_EQ(Loggin::instance().fullLog().find("OpenGL error", mLogStart), std::string::npos)
            << "the passes leave no GL error";
        GLResources& gl = app().getGLResources();
        for (GLuint id : mTextures)
            glDeleteTextures(1, &id);
        // The names deleted above must not stay in the shared lists, or a later test could bind a
        // dead texture.
        gl.favtures.clear();
        gl.cellTexture = 0;
        app().getTexturer().favtures.clear();
        resetDocument();
        mGrid.restore();
        QDir::setCurrent(mSavedDirectory);
        GLFixture::TearDown();
    }

    static FavelApp& app() { return FavelApp::instance(); }
    static FavelDrawer& drawer() { return *app().getCurrentDrawer(); }

    static void resetDocument()
    {
        app().clearCels();
        app().clearLayers();
        app().resetDocumentSettings();
    }

    // A render of the whole canvas at zoom pixels per cell, centred, one sample.
    RenderData view(float zoom, int passMask) const
    {
        // Cell centres run from 0 to 7 columns rightwards and from 0 to -7 downwards, so the
        // middle is (3.5 kW, -3.5) and the pan is its negative. At zoom 14 the eight rows take
        // about 112 of the 128 pixels; at 24 only the middle of the canvas is in view.
        RenderData rd(kView, kView, zoom, -3.5f * kW, 3.5f);
        rd.oversampling = 1;
        rd.exactPan = true;
        rd.frame = 0;
        rd.layer = layer;
        rd.cel = cel;
        rd.drawFlags = passMask;
        // Copied when the view is made, so textures have to be added before view() is called.
        rd.Favturing = app().getDocData().Favturing;
        return rd;
    }

    void paint(int x, int y, RGBA8 c, uint8_t slot = 0)
    {
        // Rows of the cel are FAVEL_WIDTH apart, not kSide.
        Favel& f = cel->favels()[x + y * FavelApp::FAVEL_WIDTH];
        std::copy(c.begin(), c.end(), f.color);
        f.texID = slot;
        cel->recalcBounds();
    }

    // Every cell of the grid in its colour.
    void paintEvery(RGBA8 (*colour)(int x, int y))
    {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                paint(x, y, colour(x, y));
    }

    // The scene into a cleared float framebuffer, read back bottom row first.
    std::vector<float> render(const RenderData& rd, FavelDrawer* mode = nullptr, bool maskOnly = false)
    {
        FavelDrawer& d = mode ? *mode : drawer();
        TykFBO fbo(kView, kView, true, 1);
        EXPECT_TRUE(fbo.capture());
        fbo.enable();
        // Untouched pixels read as exactly zero, which several tests compare with.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (maskOnly) {
            // drawScene is not called on this path, so the view is set up here and mDrew keeps its
            // earlier value.
            d.setupView(rd);
            d.drawCanvasMask(rd);
        } else {
            mDrew = d.drawScene(rd);
        }
        std::vector<float> pixels(size_t(kView * kView * 4));
        // Has to come before fbo.disable(), as GL reads from the framebuffer that is bound.
        glReadPixels(0, 0, kView, kView, GL_RGBA, GL_FLOAT, pixels.data());
        fbo.disable();
        return pixels;
    }

    static RGBA at(const std::vector<float>& pixels, const RenderData& rd, QMath::Vec3 world)
    {
        const QMath::Vec3 p = rd.getLayerToPixelMatrix(true).xformPt(world);
        // A position outside the view is clamped and reads the nearest edge pixel instead of
        // running off the array.
        const int x = std::clamp(int(p.x), 0, kView - 1), y = std::clamp(int(p.y), 0, kView - 1);
        const float* v = &pixels[size_t((y * kView + x) * 4)];
        return {v[0], v[1], v[2], v[3]};
    }
    // Row 3 is odd, so cell (3, 3) lies at (3.5 kW, -3). Meant for rows from 0 up: the remainder
    // of a negative odd row would shift it left.
    static QMath::Vec3 centre(int x, int y) { return QMath::Vec3((float(x) + 0.5f * float(y % 2)) * kW, -float(y), 0); }

    // A texture of one colour, placed in the store's slot with the given modes.
    void addTextureSlot(int slot, RGBA8 texel, int mapping, int blend, float opacity)
    {
        GLuint id = 0;
        glGenTextures(1, &id);
        mTextures.push_back(id);
        glBindTexture(GL_TEXTURE_2D, id);
        const std::vector<uint8_t> bytes = {texel[0], texel[1], texel[2], texel[3], texel[0], texel[1], texel[2], texel[3],
                                            texel[0], texel[1], texel[2], texel[3], texel[0], texel[1], texel[2], texel[3]};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        // Only level 0 is uploaded, and GL's default minifying filter would need mipmaps.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        Texturer& store = app().getTexturer();
        if (int(store.favtures.size()) <= slot)
            store.favtures.resize(size_t(slot + 1));
        Texturer::Favture& f = store.favtures[size_t(slot)];
        f.image = ImageData(const_cast<uint8_t*>(bytes.data()), 2, 2, true);
        f.mappingMode = uint8_t(mapping);
        f.blendMode = uint8_t(blend);
        f.opacity = opacity;
        std::vector<GLuint>& ids = app().getGLResources().favtures;
        // Runs parallel to the store by slot, with 0 for slots that have no texture. Filling a
        // slot again replaces its name here, while the old one stays in mTextures for deletion.
        ids.resize(std::max(ids.size(), size_t(slot + 1)), 0);
        ids[size_t(slot)] = id;
        app().getDocData().Favturing = 1;
    }

    static void expectColour(RGBA got, RGBA want, const std::string& what)
    {
        EXPECT_NEAR(got.r, want.r, kTolerance) << what;
        EXPECT_NEAR(got.g, want.g, kTolerance) << what;
        EXPECT_NEAR(got.b, want.b, kTolerance) << what;
        EXPECT_NEAR(got.a, want.a, kTolerance) << what;
    }
    static RGBA unit(RGBA8 c) { return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f}; }

    static constexpr int kView = 128;
    Layer* layer = nullptr;
    Cel* cel = nullptr;
    // What the latest drawScene returned.
    bool mDrew = false;
    // Deleted in TearDown; a test that makes a texture by itself adds its name here.
    std::vector<GLuint> mTextures;

private:
    testsupport::GridSize mGrid;
    QString mSavedDirectory;
    size_t mLogStart = 0;
};

} // namespace
