// What cell edits mark: the grid upload rectangle, the cel, layer and frame previews;
// and the combined cel of the visible layers.
#include "support/SmallDocument.h"

namespace {

// Each test starts with three layers and three frames, and with one cel per layer at frame 0, kept
// in cels by layer number. The upload rectangle is emptied last, so a test sees only the marks
// that its own calls make.
class CelUpdates : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        makeDocument(3, 3);
        for (int l = 0; l < 3; ++l)
            cels[l] = app().justAddCel(l, 0, Cel::FavelCel);
        emptyUploadRect();
    }

    // Reporting the grid as uploaded is what empties the rectangle; no upload takes place here.
    static void emptyUploadRect() { app().document().markGridUploaded(); }

    static void setOpacity(int layer, float opacity)
    {
        Layer::DynamicProps props;
        props.opacityKey = true;
        props.opacity = opacity;
        app().getLayer(layer)->setTimeData(props, 0, true, false);
    }

    static uint32_t combined(int x, int y) { return app().getCombinedCel()->favels()[x + y * kSide].colorWord(); }

    Cel* cels[3] = {};
};

TEST_F(CelUpdates, MarkedCellsGrowTheUploadRectangleClampedToTheGrid)
{
    // The ranges are passed as x0, x1, y0, y1, but the rectangle reads x0, y0, x1, y1. Joining x
    // 3..5, y 4..6 with x 1..2, y 8..9 gives x 1..5, y 4..9, and the 9 is cut to the grid's side
    // of 8.
    app().updateCombinedCelForFavels(0, 3, 5, 4, 6, true, true);
    app().updateCombinedCelForFavels(0, 1, 2, 8, 9, true, true);
    EXPECT_EQ(app().document().gridUploadRect(), QMath::Vec4(1, 4, 5, 8));
    // A single cell off the left edge still counts: its x of -3 is clamped to 0, and its y of 2
    // lowers the top from 4.
    app().updateCombinedCelForFavel(0, -3, 2, true, true);
    EXPECT_EQ(app().document().gridUploadRect(), QMath::Vec4(0, 2, 5, 8));
}

TEST_F(CelUpdates, TheSameFrameIsMarkedAgainOnlyAfterACelUpdate)
{
    DocData& doc = app().getDocData();
    doc.x0 = 1;
    doc.y0 = 1;
    doc.x1 = 6;
    doc.y1 = 5;
    app().updateCombinedCel(0, false);
    EXPECT_EQ(app().document().gridUploadRect(), QMath::Vec4(1, 1, 6, 5));
    emptyUploadRect();
    app().updateCombinedCel(0, false);
    // This is the empty state: the minimum corner lies far beyond the maximum one, so the first
    // marked cell replaces both.
    EXPECT_EQ(app().document().gridUploadRect(), QMath::Vec4(99998, 99999, 0, 0));
    app().postCelUpdate();
    app().updateCombinedCel(0, false);
    EXPECT_EQ(app().document().gridUploadRect(), QMath::Vec4(1, 1, 6, 5));
    emptyUploadRect();
    // Frame 0 was marked just before with no cel update since, yet passing true marks again, and
    // the whole grid rather than the canvas rectangle.
    app().updateCombinedCel(0, true);
    EXPECT_EQ(app().document().gridUploadRect(), QMath::Vec4(0, 0, kSide, kSide));
}

TEST_F(CelUpdates, LayersCombineBottomUpAtTheirOpacityAndHiddenOnesNotAtAll)
{
    // Colour words hold red in the lowest byte and alpha in the highest.
    paint(cels[0], 1, 1, 0xFF0000FFu); // opaque red
    paint(cels[1], 1, 1, 0xFFFF0000u); // opaque blue at half opacity
    setOpacity(1, 0.5f);
    paint(cels[2], 1, 1, 0xFF00FF00u); // green, on a hidden layer
    app().getLayer(2)->mStatic.visible = false;
    // This cell gets a texture number but no colour, so its texture must not reach the result
    // although the layer above paints the same place.
    cels[0]->favels()[2].texID = 6;
    paint(cels[1], 2, 0, 0x80FFFFFFu);
    app().updateCombinedCelForFavels(0, 0, kSide, 0, kSide, false, true);
    const Favel& mixed = app().getCombinedCel()->favels()[1 + kSide];
    // Half of the blue layer covers the opaque red: 255 * 0.5 leaves about 127 of each, and alpha
    // stays 255.
    EXPECT_NEAR(mixed.color[0], 127, 1);
    EXPECT_EQ(mixed.color[1], 0);
    EXPECT_NEAR(mixed.color[2], 127, 1);
    EXPECT_EQ(mixed.color[3], 255);
    EXPECT_EQ(combined(0, 0), 0u);
    EXPECT_EQ(app().getCombinedCel()->favels()[2].texID, 0); // a transparent cell gives nothing
    // Alpha 0x80 is 128, and the layer's opacity of 0.5 halves it to 64.
    EXPECT_NEAR(app().getCombinedCel()->favels()[2].color[3], 64, 1);
}

TEST_F(CelUpdates, AChangedCelMarksTheFramesThatShowItOrItsInstances)
{
    app().justAddCel(0, 1, Cel::FavelCel); // cel 0 now shows frame 0 only
    Cel* instance = app().justAddCel(1, 2, Cel::InstanceCel);
    instance->mProperties.instanceTarget = cels[0]->mUID;
    ASSERT_TRUE(app().verifyCels());
    app().getDocData().tweening = 1;
    app().mTweenPreviews.assign(6, ImageData::blank(2, 2));
    cels[0]->mPreviewNote = "painted";
    // The instance is cel 4, after the three of the setup and the one added at frame 1. Passing
    // its index must also reach the cel it points to, so frame 0 is marked for cel 0 and frame 2
    // for cel 4.
    app().postUpdatesForFramesWithCel(instance->mIndex);
    EXPECT_EQ(app().getKeyFrame(0).previewStatus, "Cel 0 changed (painted)");
    EXPECT_NE(app().getKeyFrame(1).previewStatus.find("Cel"), 0u);
    EXPECT_EQ(app().getKeyFrame(2).previewStatus.find("Cel 4 changed"), 0u);
    // With one in-between, each frame owns two images: 0 and 1 for frame 0, 2 and 3 for frame 1, 4
    // and 5 for frame 2. Only the pair of the untouched frame 1 stays valid.
    const bool expectValid[6] = {false, false, true, true, false, false};
    for (int p = 0; p < 6; ++p)
        EXPECT_EQ(app().mTweenPreviews[size_t(p)].valid, expectValid[p]) << p;
}

TEST_F(CelUpdates, TheCurrentCelsEditMarksItsPreviewAndALayerEditAllItsCels)
{
    app().currentCelWasModified();
    EXPECT_EQ(cels[0]->mPreviewNote, "Current cel was modifed");
    EXPECT_EQ(app().getRedrawReason(), "Current cel was modified");
    app().postUpdatesForLayer(2);
    EXPECT_EQ(cels[2]->mPreviewNote, "Layer 2 changed");
    EXPECT_NE(cels[1]->mPreviewNote, "Layer 2 changed");
    app().updateAllFrames("Everything");
    EXPECT_EQ(cels[1]->mPreviewNote, "Everything");
}

TEST_F(CelUpdates, FramePreviewsAreReadWithTheirInBetweens)
{
    app().getDocData().tweening = 1;
    for (int i = 0; i < 5; ++i) {
        app().mTweenPreviews.push_back(ImageData::blank(1, 1));
        app().mTweenPreviews.back().name = std::to_string(i);
    }
    // The image number is the frame times (tweening + 1): 2.0 * 2 is 4, 0.5 * 2 is 1, and 2.5 * 2
    // is 5, one past the last.
    EXPECT_EQ(app().getPreviewForFramef(2.0f).name, "4");
    EXPECT_EQ(app().getPreviewForFramef(0.5f).name, "1");
    EXPECT_FALSE(app().getPreviewForFramef(2.5f).valid); // past the 5 images of 3 frames
    EXPECT_FALSE(app().getPreviewForFramef(-1.0f).valid);
}

} // namespace
