// The redraw after an edit limited to the edited cells gives the picture of the
// whole redraw, byte for byte, frame after frame: a run of consecutive edits
// (strokes, an erase, a fill, a selection nudge, a change of layer and strokes on
// a layer with cached layers above and below it) is drawn once with limited
// redraws and once with every redraw whole, on a glowing four-layer document, and
// each frame's kept picture is compared; so are edits after renders of other
// pictures, scrolls and zooms, with the glow reaching far. Edits that the
// limit refuses (floating
// cells, a new current layer, a post effect on the current layer) draw the whole
// picture; the cell edits are limited. With the grid on, the kept picture under the
// overlays (drawn again only inside the region) is compared too, in a plain and a
// mirrored view; and a limited redraw makes no framebuffer anew.
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/KeyFrame.h"
#include "document/Layer.h"
#include "files/UndoField.h"
#include "foundation/Prefs.h"
#include "render/GLResources.h"
#include "render/RenderPipeline.h"
#include "render/TykFBO.h"
#include "render/TykShader.h"
#include "support/EmptyDocument.h"
#include "support/StartedApp.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kLayers = 4;
constexpr int kPatch = 14;

class RegionRedrawGLTest : public testsupport::StartedApp {
protected:
    struct Edit {
        const char* name;
        std::function<void(FavelApp&)> apply;
        // Whether the frame after it may be limited to the edited cells.
        bool limited;
    };
    struct Frame {
        std::vector<unsigned char> pixels;
        // The picture under the overlays, kept while the grid is on.
        std::vector<unsigned char> underOverlays;
        bool limited = false;
    };

    void TearDown() override
    {
        app().frameDriver() = FrameDriver();
        app().setFlipViewportH(false);
        app().setFlipViewportV(false);
        app().setSelectionArea({}, true);
        app().setTool(FavelApp::PAINT);
    }

    static ZizIndex cell(int x, int y)
    {
        ZizIndex z(x + y * FavelApp::FAVEL_WIDTH);
        z.weight = 1.0f;
        return z;
    }

    static std::vector<ZizIndex> row(int x0, int x1, int y)
    {
        std::vector<ZizIndex> cells;
        for (int x = x0; x < x1; ++x)
            cells.push_back(cell(x, y));
        return cells;
    }

    static void stroke(FavelApp& a, const std::vector<ZizIndex>& cells, QMath::Vec4 colour)
    {
        a.mForegroundColor = colour;
        a.modifyFavels(cells, true);
        a.finishStroke();
    }

    // Four overlapping painted patches, each a root layer; the top one current; the
    // whole grid in a 160 x 120 view at 4 pixels a cell, the glow on.
    static void makeDocument()
    {
        FavelApp& a = testsupport::clearedUnrecordedDocument();
        DocData& doc = a.getDocData();
        doc.setCanvasRect(0, 0, 40, 30);
        doc.glowOff = 0;
        doc.gridDisabled = 1;
        doc.showPixelGrid = 0;
        doc.canvasMode = 0;
        for (int n = 0; n < kLayers; ++n) {
            Layer* layer = new Layer(Layer::LayerPlain);
            a.adoptLayer(layer);
            a.getLayer(-1)->mChildren.push_back(layer->mNumber);
            Cel* cel = new Cel(Cel::FavelCel);
            cel->allocate(false);
            cel->mProperties.layer = layer->mNumber;
            a.adoptCel(cel);
            layer->mCels.push_back(cel);
            a.getKeyFrame(0).celInLayer[size_t(layer->mNumber)] = cel->mIndex;
            for (int y = 4 + 3 * n; y < 4 + 3 * n + kPatch; ++y) {
                for (int x = 4 + 5 * n; x < 4 + 5 * n + kPatch; ++x) {
                    Favel& f = cel->favels()[x + y * FavelApp::FAVEL_WIDTH];
                    f.color[0] = uint8_t(x * 9 + n * 60);
                    f.color[1] = uint8_t(y * 7);
                    f.color[2] = uint8_t(n * 70);
                    f.color[3] = uint8_t(120 + n * 40);
                }
            }
            cel->recalcBounds();
        }
        a.rebuildFramesAndLayers();
        a.setLayerAndFrameDirectly(kLayers - 1, 0);
        a.setWindowSize(160, 120);
        a.setTargetZoom(4.0f);
        doc.zoom = 4.0f;
        const QMath::Vec3 middle = a.getPosForFavel(20, 15);
        doc.viewPanX = -middle.x;
        doc.viewPanY = -middle.y;
        a.setTool(FavelApp::PAINT);
        a.mBrushOpacity = a.mEraserOpacity = 1.0f;
        a.mBrushScatter = a.mEraserScatter = 0.0f;
        a.mPaintBlendMode = 0;
        a.setBrushSize(1, true);
        a.setSelectionArea({}, true);
        // The edits are recorded, so that undo and redo can be redrawn too.
        a.setUndoSuspended(false);
        a.addUndoState(UndoField::Stroke, "Baseline");
        a.finishUndoState();
    }

    static std::vector<unsigned char> keptPicture(int slot = GLResources::kCombined)
    {
        TykFBO* combined = app().getGLResources().targets[size_t(slot)].get();
        if (!combined)
            return {};
        const ImageData image = combined->toData(0);
        return std::vector<unsigned char>(image.pixels,
                                          image.pixels + size_t(image.width) * size_t(image.height) * 4);
    }

    // How many pixels differ, and the first (its place and both values); empty when none.
    static std::string differingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
    {
        if (a.size() != b.size())
            return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
        const int width = app().getGLResources().targets[GLResources::kCombined]->mWidth;
        size_t count = 0, first = a.size();
        for (size_t i = 0; i < a.size(); i += 4) {
            if (std::equal(a.begin() + long(i), a.begin() + long(i) + 4, b.begin() + long(i)))
                continue;
            first = std::min(first, i);
            ++count;
        }
        if (count == 0)
            return "";
        const size_t p = first / 4;
        auto word = [&](const std::vector<unsigned char>& v) {
            return std::to_string(v[first]) + "," + std::to_string(v[first + 1]) + "," + std::to_string(v[first + 2]) +
                   "," + std::to_string(v[first + 3]);
        };
        return std::to_string(count) + " pixels, the first at (" + std::to_string(p % size_t(width)) + ", " +
               std::to_string(p / size_t(width)) + "): " + word(a) + " against " + word(b);
    }

    static void blurTopLayer(FavelApp& a)
    {
        TykShader* blur = a.getPostShader("Blur");
        EXPECT_NE(blur, nullptr);
        if (blur)
            a.getLayer(kLayers - 1)->addPostShader(ShaderProperties(blur));
    }

    // setUp changes the document (or the view) before its first frame.
    static std::vector<Frame> run(const std::vector<Edit>& edits, bool limit,
                                  const std::function<void(FavelApp&)>& setUp = {})
    {
        makeDocument();
        FavelApp& a = app();
        if (setUp)
            setUp(a);
        a.frameDriver().region.enabled = limit;
        // Nothing that follows the clock: no turbo, no grid lighting up.
        Prefs::instance().AllowTurboMode = false;
        a.mLightupAmount = 0.0f;
        a.clearCache();
        a.postRedraw("start", false);
        a.draw();
        std::vector<Frame> frames;
        for (const Edit& edit : edits) {
            const int before = a.frameDriver().region.limitedRedraws;
            edit.apply(a);
            a.postRedraw(edit.name, false);
            a.draw();
            frames.push_back(Frame{keptPicture(), keptPicture(GLResources::kGridBase),
                                   a.frameDriver().region.limitedRedraws != before});
        }
        return frames;
    }
    // The edits' frames drawn with the redraw limited and drawn whole, after a first run
    // that leaves the tools as every later one finds them.
    static std::pair<std::vector<Frame>, std::vector<Frame>> limitedAndWhole(const std::vector<Edit>& edits,
                                                                           const std::function<void(FavelApp&)>& setUp = {})
    {
        run(edits, false, setUp);
        std::vector<Frame> limited = run(edits, true, setUp);
        return {std::move(limited), run(edits, false, setUp)};
    }
};

TEST_F(RegionRedrawGLTest, ConsecutiveEditsGiveTheWholeRedrawsPictureByteForByte)
{
    const QMath::Vec4 red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0.2f, 0.3f, 1, 1);
    const std::vector<Edit> edits = {
        // The first frame fills the caches below and above the current layer: the
        // first stroke on it, which takes them from the caches, is drawn whole.
        {"stroke", [&](FavelApp& a) { stroke(a, row(10, 30, 18), red); }, false},
        {"stroke across it", [&](FavelApp& a) { stroke(a, row(14, 24, 19), green); }, true},
        {"stroke past the patches", [&](FavelApp& a) { stroke(a, row(2, 9, 3), blue); }, true},
        // Where the oversampling's tiles meet (the middle of the view) and at the
        // canvas's corner, where the glow's reach runs past the canvas.
        {"stroke across the tiles' seam", [&](FavelApp& a) { stroke(a, row(16, 25, 15), green); }, true},
        {"stroke at the corner", [&](FavelApp& a) { stroke(a, row(0, 4, 0), red); }, true},
        {"erase",
         [&](FavelApp& a) {
             a.setTool(FavelApp::ERASE);
             stroke(a, row(12, 20, 18), red);
             a.setTool(FavelApp::PAINT);
         },
         true},
        {"fill",
         [&](FavelApp& a) {
             std::vector<ZizIndex> block;
             for (int y = 20; y < 26; ++y)
                 for (const ZizIndex& z : row(20, 27, y))
                     block.push_back(z);
             a.mForegroundColor = blue;
             a.setSelectionArea(block, true);
             a.fillSelection();
             a.setSelectionArea({}, true);
         },
         false},
        {"selection nudge",
         [&](FavelApp& a) {
             a.setSelectionArea(row(10, 16, 18), true);
             a.moveSelection(1, 0, true, true);
         },
         false},
        {"second nudge", [&](FavelApp& a) { a.moveSelection(1, 0, true, true); }, false},
        {"drop", [&](FavelApp& a) {
             a.moveSelection(0, 0, false, true);
             a.setSelectionArea({}, true);
         },
         false},
        {"stroke after the drop", [&](FavelApp& a) { stroke(a, row(16, 26, 12), red); }, false},
        {"second stroke after the drop", [&](FavelApp& a) { stroke(a, row(18, 24, 13), green); }, true},
        // A new current layer fills the caches below and above it.
        {"layer change", [&](FavelApp& a) { a.setLayerAndFrameDirectly(1, 0); }, false},
        {"stroke under the upper layers", [&](FavelApp& a) { stroke(a, row(8, 28, 14), green); }, false},
        {"second stroke under them", [&](FavelApp& a) { stroke(a, row(9, 22, 15), red); }, true},
        {"erase under them",
         [&](FavelApp& a) {
             a.setTool(FavelApp::ERASE);
             stroke(a, row(10, 18, 14), red);
             a.setTool(FavelApp::PAINT);
         },
         true},
        // Undo and redo write the cells back in place: the picture still follows them.
        {"undo the erase", [&](FavelApp& a) { a.undo(true); }, false},
        {"undo a stroke", [&](FavelApp& a) { a.undo(true); }, false},
        {"redo it", [&](FavelApp& a) { a.redo(true); }, false},
        {"stroke after the redo", [&](FavelApp& a) { stroke(a, row(11, 19, 16), blue); }, false},
        {"second stroke after the redo", [&](FavelApp& a) { stroke(a, row(12, 18, 17), green); }, true},
    };
    // With the glow off the region reaches only a few pixels past the cells.
    const std::pair<const char*, std::function<void(FavelApp&)>> glows[] = {
        {"glow on", {}},
        {"glow off", [](FavelApp& a) { a.getDocData().glowOff = 1; }},
    };
    for (const auto& [glow, setUp] : glows) {
        SCOPED_TRACE(glow);
        const auto [limited, whole] = limitedAndWhole(edits, setUp);
        ASSERT_EQ(limited.size(), edits.size());
        ASSERT_EQ(whole.size(), edits.size());
        for (size_t i = 0; i < edits.size(); ++i) {
            EXPECT_FALSE(limited[i].pixels.empty()) << edits[i].name;
            EXPECT_EQ(differingPixels(limited[i].pixels, whole[i].pixels), "")
                << edits[i].name << ": the limited redraw's picture";
            EXPECT_FALSE(whole[i].limited) << edits[i].name;
            const std::string name = edits[i].name;
            const bool step = name.rfind("undo", 0) == 0 || name.rfind("redo", 0) == 0;
            if (step)
                EXPECT_FALSE(whole[i].pixels == whole[i - 1].pixels) << edits[i].name << ": the step shows nothing";
            if (!edits[i].limited)
                continue;
            EXPECT_TRUE(limited[i].limited) << edits[i].name << ": drawn whole";
            if (i > 0)
                EXPECT_FALSE(whole[i].pixels == whole[i - 1].pixels) << edits[i].name << ": the edit shows nothing";
        }
    }
}

// The view's picture is kept between frames and a limited redraw draws only the
// edited cells' box onto it: a render of another picture in between leaves it
// alone, and a frame drawn whole, a scroll or a zoom in between draws it whole
// again (and the stroke after it, whose scene takes the layers from the caches
// that frame filled); strokes past the view's edges and two strokes in one frame, with the
// glow as it is and reaching far, each give the whole redraw's picture.
TEST_F(RegionRedrawGLTest, TheKeptPictureFollowsWhatHappensBetweenEdits)
{
    struct Case {
        const char* name;
        std::function<void(FavelApp&)> setUp;
    };
    const Case cases[] = {
        {"glow on", [](FavelApp&) {}},
        {"far glow", [](FavelApp& a) { a.getDocData().glowRadius = 15.0f; }},
        {"glow off", [](FavelApp& a) { a.getDocData().glowOff = 1; }},
    };
    const QMath::Vec4 red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0.2f, 0.3f, 1, 1);
    const auto renderElsewhere = [](FavelApp& a) {
        RenderData from = a.getCurrentRenderData();
        from.name = "another picture";
        EXPECT_TRUE(a.drawPreview(48, from, false).hasPixels());
    };
    const std::vector<Edit> edits = {
        // A frame that fills the caches is followed by a stroke drawn whole.
        {"stroke", [&](FavelApp& a) { stroke(a, row(10, 30, 18), red); }, false},
        {"another picture, then a stroke",
         [&](FavelApp& a) {
             renderElsewhere(a);
             stroke(a, row(12, 22, 17), green);
         },
         true},
        {"a frame drawn whole", [](FavelApp&) {}, false},
        {"stroke after it", [&](FavelApp& a) { stroke(a, row(14, 24, 16), blue); }, true},
        {"scroll", [](FavelApp& a) { a.getDocData().viewPanX += 2.5f; }, false},
        {"stroke after the scroll", [&](FavelApp& a) { stroke(a, row(8, 20, 12), red); }, false},
        {"second stroke after the scroll", [&](FavelApp& a) { stroke(a, row(9, 19, 13), blue); }, true},
        {"zoom", [](FavelApp& a) {
             a.setTargetZoom(5.0f);
             a.getDocData().zoom = 5.0f;
         },
         false},
        {"stroke after the zoom", [&](FavelApp& a) { stroke(a, row(16, 26, 20), green); }, false},
        {"stroke past the view's edges", [&](FavelApp& a) { stroke(a, row(0, 40, 27), blue); }, true},
        {"two strokes in one frame",
         [&](FavelApp& a) {
             stroke(a, row(6, 10, 8), red);
             stroke(a, row(28, 34, 22), green);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [limited, whole] = limitedAndWhole(edits, c.setUp);
        ASSERT_EQ(limited.size(), edits.size());
        ASSERT_EQ(whole.size(), edits.size());
        for (size_t i = 0; i < edits.size(); ++i) {
            EXPECT_EQ(differingPixels(limited[i].pixels, whole[i].pixels), "") << edits[i].name;
            if (edits[i].limited)
                EXPECT_TRUE(limited[i].limited) << edits[i].name << ": drawn whole";
            else
                EXPECT_FALSE(limited[i].limited) << edits[i].name << ": drawn onto a picture of another view";
            if (edits[i].limited && i > 0)
                EXPECT_FALSE(whole[i].pixels == whole[i - 1].pixels) << edits[i].name << ": the edit shows nothing";
        }
    }
}

// A post effect reads pixels as far as it likes: a scene with one on a layer it
// draws is drawn whole, and still gives the picture of the whole redraw.
TEST_F(RegionRedrawGLTest, AnEffectOnTheCurrentLayerDrawsEveryRedrawWhole)
{
    const std::vector<Edit> edits = {
        {"stroke", [](FavelApp& a) { stroke(a, row(10, 30, 18), QMath::Vec4(1, 0, 0, 1)); }, false},
        {"second stroke", [](FavelApp& a) { stroke(a, row(12, 20, 19), QMath::Vec4(0, 1, 0, 1)); }, false},
    };
    const auto [limited, whole] = limitedAndWhole(edits, blurTopLayer);
    ASSERT_EQ(limited.size(), edits.size());
    ASSERT_EQ(whole.size(), edits.size());
    for (size_t i = 0; i < edits.size(); ++i) {
        EXPECT_FALSE(limited[i].limited) << edits[i].name;
        EXPECT_EQ(differingPixels(limited[i].pixels, whole[i].pixels), "") << edits[i].name;
    }
}

// The grid's kept picture is drawn again only inside the redrawn region; in a
// mirrored view that region lies mirrored on the window.
TEST_F(RegionRedrawGLTest, WithTheGridOnThePictureUnderTheOverlaysIsTheWholeRedrawsToo)
{
    struct Case {
        const char* name;
        bool flipH, flipV;
    };
    const Case cases[] = {{"plain", false, false}, {"mirrored", true, true}};
    const std::vector<Edit> edits = {
        // The first frame fills the caches: the first stroke is drawn whole.
        {"stroke", [](FavelApp& a) { stroke(a, row(10, 30, 18), QMath::Vec4(1, 0, 0, 1)); }, false},
        {"stroke near the edge", [](FavelApp& a) { stroke(a, row(30, 38, 6), QMath::Vec4(0, 1, 0, 1)); }, true},
        {"stroke across the seam", [](FavelApp& a) { stroke(a, row(16, 25, 15), QMath::Vec4(0, 0, 1, 1)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto setUp = [&](FavelApp& a) {
            a.getDocData().gridDisabled = 0;
            a.setFlipViewportH(c.flipH);
            a.setFlipViewportV(c.flipV);
        };
        const auto [limited, whole] = limitedAndWhole(edits, setUp);
        ASSERT_EQ(limited.size(), edits.size());
        ASSERT_EQ(whole.size(), edits.size());
        for (size_t i = 0; i < edits.size(); ++i) {
            EXPECT_EQ(limited[i].limited, edits[i].limited) << edits[i].name;
            EXPECT_FALSE(limited[i].underOverlays.empty()) << edits[i].name << ": no picture under the overlays kept";
            EXPECT_EQ(differingPixels(limited[i].pixels, whole[i].pixels), "") << edits[i].name;
            EXPECT_EQ(differingPixels(limited[i].underOverlays, whole[i].underOverlays), "")
                << edits[i].name << ": the picture under the overlays";
            if (i > 0)
                EXPECT_FALSE(whole[i].underOverlays == whole[i - 1].underOverlays) << edits[i].name;
        }
    }
}

// A buffer made again costs an allocation the size of the window: the scene, its
// glow and the final picture each keep buffers of their own sizes.
TEST_F(RegionRedrawGLTest, ALimitedRedrawMakesNoFramebufferAnew)
{
    auto resizes = [] {
        int total = 0;
        for (const TykFBO* fbo : app().getGLResources().framebuffers())
            total += fbo->resizes();
        return total;
    };
    int before = 0;
    const std::vector<Edit> edits = {
        // After the first frame, which fills the caches, the first stroke is drawn whole.
        {"stroke", [](FavelApp& a) { stroke(a, row(10, 30, 18), QMath::Vec4(1, 0, 0, 1)); }, false},
        {"second stroke",
         [&](FavelApp& a) {
             before = resizes();
             stroke(a, row(12, 20, 19), QMath::Vec4(0, 1, 0, 1));
         },
         true},
        {"third stroke", [](FavelApp& a) { stroke(a, row(2, 9, 3), QMath::Vec4(0, 0, 1, 1)); }, true},
    };
    run(edits, false);
    const std::vector<Frame> frames = run(edits, true);
    ASSERT_EQ(frames.size(), edits.size());
    for (size_t i = 0; i < edits.size(); ++i)
        EXPECT_EQ(frames[i].limited, edits[i].limited) << edits[i].name;
    EXPECT_EQ(resizes(), before);
}

} // namespace
