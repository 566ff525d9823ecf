// The consistency check finds each kind of break in the cel, layer and frame tables.
#include "support/SmallDocument.h"

#include <functional>

namespace {

// Damages a sound document in one way per case and expects verifyCels() to turn from true to
// false. ThreeCels builds the document, each Break carries a function that spoils it, and
// VerifyCels runs the two together. A separate test holds that damage to a frame table is passed
// over while FavelApp::gDontRebuildFrames is raised.
struct Break {
    const char* what;
    std::function<void(FavelApp&)> apply;
};

const Break kBreaks[] = {
    {"a stored index that is not the cel's position", [](FavelApp& a) { a.getCelAtIndex(1)->mIndex = 7; }},
    {"two cels with one layer and key frame", [](FavelApp& a) { a.getCelAtIndex(1)->mProperties.firstFrame = 0; }},
    {"an instance whose target is gone",
     [](FavelApp& a) {
         Cel* instance = new Cel(Cel::InstanceCel);
         instance->mProperties.instanceTarget = 12345;
         instance->mProperties.layer = 1;
         a.adoptCel(instance);
     }},
    {"a frame table that names another cel", [](FavelApp& a) { a.getKeyFrame(3).celInLayer[0] = 0; }},
    {"a layer without data for every frame", [](FavelApp& a) { a.getLayer(1)->mFrames.resize(2); }},
    {"a cel on a layer the document lacks", [](FavelApp& a) { a.getCelAtIndex(0)->mProperties.layer = 5; }},
    {"a cel after the last frame", [](FavelApp& a) { a.getCelAtIndex(0)->mProperties.firstFrame = 9; }},
    {"a selected cell outside the grid", [](FavelApp& a) { a.setSelectionArea({ZizIndex(1 << 20)}, true); }},
};

class ThreeCels : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        // Two layers and four frames: layer 0 gets cels at frames 0 and 2, layer 1 one at frame 1,
        // so moving cel 1 to frame 0 collides with cel 0.
        makeDocument(2, 4);
        app().justAddCel(0, 0, Cel::FavelCel);
        app().justAddCel(0, 2, Cel::FavelCel);
        app().justAddCel(1, 1, Cel::ImageCel);
    }

    void TearDown() override
    {
        // The selection case leaves a cell outside the grid selected, so the selection is emptied
        // before the base class tears down.
        app().setSelectionArea({}, true);
        SmallDocument::TearDown();
    }
};

class VerifyCels : public ThreeCels, public ::testing::WithParamInterface<Break> {};

TEST_P(VerifyCels, FindsTheBreak)
{
    ASSERT_TRUE(app().verifyCels());
    GetParam().apply(app());
    EXPECT_FALSE(app().verifyCels()) << GetParam().what;
}

TEST_F(ThreeCels, SkipsTheFrameTablesWhileTheyAreRebuiltInBulk)
{
    // The checks below are EXPECTs, which do not end the test, so the static counter comes down
    // again even if one fails.
    ++FavelApp::gDontRebuildFrames;
    app().getKeyFrame(3).celInLayer[0] = -1;
    EXPECT_TRUE(app().verifyCels());
    --FavelApp::gDontRebuildFrames;
    EXPECT_FALSE(app().verifyCels());
}

// Cases are named by index because gtest names cannot hold the spaces in what.
INSTANTIATE_TEST_SUITE_P(Breaks, VerifyCels, ::testing::ValuesIn(kBreaks),
                         [](const ::testing::TestParamInfo<Break>& info) { return std::to_string(info.index); });

} // namespace
