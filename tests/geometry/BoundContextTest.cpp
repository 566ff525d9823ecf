// A display mode bound to a context reads that context's document, not the
// program's: the selection's rings and outline of a plain Document, which the
// application never sees, come out as the application's own would.
#include "GeometryFixture.h"

#include "document/Document.h"
#include "geometry/DrawerContext.h"
#include "modes/ClassicDrawer.h"

#include <cstdlib>
#include <vector>

namespace {

// A plain document in place of the program's; the rest is the installed context's.
class DocumentContext final : public DrawerContext {
public:
    explicit DocumentContext(Document& document) : mDocument(document), mProgram(drawerContext()) {}

    Document& document() override { return mDocument; }
    const ViewState& view() const override { return mProgram.view(); }
    Texturer& texturer() override { return mProgram.texturer(); }
    bool hasGLContext() const override { return mProgram.hasGLContext(); }
    GLResources& glResources() override { return mProgram.glResources(); }
    TykShader* drawShader(const std::string& name) const override { return mProgram.drawShader(name); }
    bool shadersLoaded() const override { return mProgram.shadersLoaded(); }
    QMath::Vec4 visibleCanvasArea() override { return mProgram.visibleCanvasArea(); }
    QMath::Vec4 croppedExportArea() override { return mProgram.croppedExportArea(); }
    QMath::Vec4 canvasMaskColor() const override { return mProgram.canvasMaskColor(); }
    float selectionAnimationTime() const override { return mProgram.selectionAnimationTime(); }
    const QMath::Matrix& currentLayerTransform() const override { return mProgram.currentLayerTransform(); }
    bool imageCelSelected() override { return mProgram.imageCelSelected(); }
    MoveBuffer& floatingCells() override { return mProgram.floatingCells(); }
    const StrokeMask& strokeMask() override { return mProgram.strokeMask(); }
    int brushSizeAt(float t) override { return mProgram.brushSizeAt(t); }
    FavelList* footprintAt(QMath::Vec3 p, int radius) override { return mProgram.footprintAt(p, radius); }
    void renderModeChanged() override { mProgram.renderModeChanged(); }
    void cellShapesChanged() override { mProgram.cellShapesChanged(); }
    void modeSettingsMoved(const std::string& reason) override { mProgram.modeSettingsMoved(reason); }
    void recordModeSettings(const std::string& undoName) override { mProgram.recordModeSettings(undoName); }

private:
    Document& mDocument;
    DrawerContext& mProgram;
};

// A plain document on the program's canvas, so that the outline is held to the same box.
class CanvasDocument final : public Document {
public:
    QMath::Vec3 getCanvasSize() override { return drawerContext().document().getCanvasSize(); }
};

std::vector<int> indices(const std::vector<ZizIndex>& cells)
{
    std::vector<int> out;
    for (const ZizIndex& cell : cells)
        out.push_back(cell.index);
    return out;
}

// A blob of 13 cells around (12, 12) with a notch, so that rings and outline are not trivial.
std::vector<ZizIndex> blob(int side)
{
    std::vector<ZizIndex> cells;
    for (int y = 10; y <= 14; ++y)
        for (int x = 10; x <= 14; ++x)
            if (std::abs(x - 12) + std::abs(y - 12) <= 2 && !(x == 14 && y == 12))
                cells.emplace_back(x + y * side);
    return cells;
}

struct Answers {
    std::vector<int> contracted, expanded;
    std::vector<QMath::Vec3> outline;
};

Answers answersOf(FavelDrawer& mode)
{
    mode.calcSelectionOutline();
    return {indices(mode.contractedSelection()), indices(mode.expandedSelection()), mode.selectionOutline()};
}

} // namespace

class BoundContextTest : public GeometryTest {};

TEST_F(BoundContextTest, aBoundModeAnswersForItsOwnDocument)
{
    app().setSelectionArea(blob(kSide), false);
    ClassicDrawer programs;
    const Answers expected = answersOf(programs);
    ASSERT_FALSE(expected.contracted.empty());
    ASSERT_FALSE(expected.outline.empty());
    app().setSelectionArea({}, false);

    CanvasDocument plain;
    DocData& doc = plain.docData();
    doc.x0 = 0, doc.y0 = 0, doc.x1 = kSide, doc.y1 = kSide;
    plain.setSelectionArea(blob(kSide), false);
    DocumentContext context(plain);
    ClassicDrawer bound;
    bound.bind(context);
    const Answers answers = answersOf(bound);

    EXPECT_EQ(answers.contracted, expected.contracted);
    EXPECT_EQ(answers.expanded, expected.expanded);
    ASSERT_EQ(answers.outline.size(), expected.outline.size());
    for (size_t i = 0; i < expected.outline.size(); ++i)
        EXPECT_EQ(answers.outline[i], expected.outline[i]) << "outline point " << i;
    // The program's document, which has no selection now, is not what the bound mode read.
    EXPECT_TRUE(answersOf(programs).contracted.empty());
    EXPECT_TRUE(answersOf(programs).outline.empty());
}
