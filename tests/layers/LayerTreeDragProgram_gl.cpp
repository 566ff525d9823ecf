// Dragging and deleting in the built program's layer tree, on a display of its own:
// the top layer's row dragged below the bottom one lands there, and Delete on it
// answered OK removes it while a second Delete answered Cancel keeps the rest; in the
// timeline view a cel dragged two frames right moves there. The autosaved document,
// read back in this process and, apart from the program's reader, from its bytes
// alone, holds exactly those changes.
#include "layers/CurrentRowFrame.h"
#include "support/CanvasScreen.h"
#include "support/DocumentBlocks.h"
#include "support/PlayheadLine.h"
#include "support/ProgramDocument.h"
#include "support/WaitUntil.h"

#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"

#include <QColor>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::celsShownIn;
using testsupport::DocumentBlocks;
using testsupport::frameOf;
using testsupport::rootLayerOrder;
using testsupport::rootOrderOf;
using testsupport::tailBlocks;

DocumentBlocks blocksOfFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return tailBlocks(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}

// The blocks that hold the layer tree and the frames' cels.
DocumentBlocks treeAndFrames(const DocumentBlocks& blocks)
{
    DocumentBlocks kept;
    for (const auto& block : blocks)
        if (block.first == "RootLayer" || block.first.rfind("Track ", 0) == 0 || block.first.rfind("Frame ", 0) == 0)
            kept.push_back(block);
    return kept;
}

class LayerTreeDragProgram : public testsupport::AutosavedProgramTest {
protected:
    // "Bottom" (current), "Middle" and "Top" under the root; the timeline docks.
    void makeDocument()
    {
        FavelApp& app = testsupport::setUpProgramDocument(8, {});
        app.getLayer(0)->mStatic.name = "Bottom";
        app.justAddLayer(Layer::LayerPlain, true)->mStatic.name = "Middle";
        app.justAddLayer(Layer::LayerPlain, true)->mStatic.name = "Top";
        app.rebuildFramesAndLayers();
        app.setCel(0, 0);
        saveDocument(app, "rows.fvd");
        testsupport::ProgramOnDisplay::useLayout(testsupport::ProgramOnDisplay::closedPanels({}, {}, true));
    }

    // One plain layer whose only cel is its key at frame 0, current, in the timeline
    // view over six frames.
    void makeCelDocument()
    {
        FavelApp& app = testsupport::setUpProgramDocument(8, {{2, 2, {255, 0, 0}}});
        app.setNumAnimationFrames(6);
        app.getDocData().showTimeline = 1;
        app.rebuildFramesAndLayers();
        app.setCel(0, 0);
        saveDocument(app, "cels.fvd");
        testsupport::ProgramOnDisplay::useLayout(testsupport::ProgramOnDisplay::closedPanels({}, {}, true));
    }
    // The frames holding a key cel of the first layer, as "0 2".
    static std::string keyFrames(FavelApp& app)
    {
        std::string out;
        for (int f = 0; f < app.getNumAnimationFrames(); ++f)
            if (app.getLayer(0)->getKeyCelAtFrame(f))
                out += (out.empty() ? "" : " ") + std::to_string(f);
        return out;
    }
    // The playhead's x once it stands anywhere but at x.
    int playheadOtherThan(int x)
    {
        const QImage screen = mDisplay.screenshotShowing([x](const QImage& s) {
            const std::optional<testsupport::PlayheadLine> line = testsupport::playheadLine(s);
            return line && line->x != x;
        });
        const std::optional<testsupport::PlayheadLine> line = testsupport::playheadLine(screen);
        return line ? line->x : -1;
    }

    // Whether any cel of the document has a painted cell.
    static bool painted(FavelApp& app)
    {
        for (int c = 0; c < app.getCelCount(); ++c)
            if (FavelCells cells = app.getCelAtIndex(c) ? app.getCelAtIndex(c)->favels() : nullptr)
                for (int64_t i = 0; i < cells->cellCount(); ++i)
                    if (cells->cell(i).isPainted())
                        return true;
        return false;
    }

    void press(QPoint p, bool down)
    {
        x().moveTo(p.x(), p.y());
        x().button(1, down);
    }
    // Moves through the points with the button held, paced so that each is a motion of
    // its own, then goes on moving over the last until the tree reports the drag there:
    // a loaded machine may start the drag late, and a release before it would be a click.
    void dragThrough(const std::vector<QPoint>& points)
    {
        for (const QPoint& p : points) {
            x().moveTo(p.x(), p.y());
            mDisplay.readFor(40);
        }
        const QPoint last = points.back();
        bool dragging = false;
        for (int wiggle = 1; wiggle <= 40 && !dragging; ++wiggle) {
            const int from = int(mDisplay.output().size());
            x().moveTo(last.x() + wiggle % 2, last.y());
            dragging = mDisplay.waitForOutput("ZwLayerTree dragmove", 250, from);
        }
        ASSERT_TRUE(dragging) << "the tree takes the drag: " << output();
    }

    // Delete on the layer tree, whose question the program answers unattended.
    void pressDelete(const QString& answered)
    {
        x().key("Delete", true);
        x().key("Delete", false);
        ASSERT_TRUE(mDisplay.waitForOutput(answered + "  Delete the selected layer?", 20000, mAnswers)) << output();
        mAnswers = mDisplay.output().size();
    }

    int mAnswers = 0;
};

TEST_F(LayerTreeDragProgram, ARowDraggedBelowAnotherLandsThereAndDeleteAsksFirst)
{
    makeDocument();
    ASSERT_EQ(rootOrderOf(blocksOfFile(mPath)), "Bottom Middle Top") << "the saved document, read from its bytes";
    // The first question is answered OK, the next one Cancel.
    mDisplay.setEnvironment("FAVELS_UNATTENDED_OK", "Delete the selected layer?");
    ASSERT_TRUE(mDisplay.start({QString::fromStdString(mPath)})) << output();
    ASSERT_TRUE(mDisplay.waitForOutput("Loaded file.")) << output();
    const QImage screen = mDisplay.screenshotShowing([](const QImage& s) { return frameOf(s).has_value(); });
    const std::optional<QRect> frame = frameOf(screen);
    ASSERT_TRUE(frame) << "no framed row on the screen";
    // Rows above the current one: Middle, then Top.
    const int row = frame->height() + 1;
    const int x0 = frame->left() + 40;
    const QPoint top(x0, frame->center().y() - 2 * row);
    const int pressed = int(mDisplay.output().size());
    press(top, true);
    ASSERT_TRUE(mDisplay.waitForOutput("Timeline current index changed", 20000, pressed))
        << "Top is current: " << output();
    std::vector<QPoint> path;
    for (int y = top.y() + 4; y <= frame->bottom() - 4; y += 6)
        path.emplace_back(x0, y);
    path.emplace_back(x0, frame->bottom() - 4);
    ASSERT_NO_FATAL_FAILURE(dragThrough(path));
    press(path.back(), false);
    ASSERT_TRUE(autosavedWhere([](FavelApp& app) { return rootLayerOrder(app) == "Top Bottom Middle"; })) << output();
    const DocumentBlocks dragged = tailBlocks(autosavedBytes());
    EXPECT_EQ(rootOrderOf(dragged), "Top Bottom Middle");
    EXPECT_EQ(testsupport::countOf(dragged, "Track "), 3);

    // The dropped row is current: Delete asks, OK removes it; Cancel then keeps the rest.
    pressDelete("Unattended alert accepted:");
    ASSERT_TRUE(autosavedWhere([](FavelApp& app) { return rootLayerOrder(app) == "Bottom Middle"; })) << output();
    const DocumentBlocks deleted = tailBlocks(autosavedBytes());
    EXPECT_EQ(rootOrderOf(deleted), "Bottom Middle");
    EXPECT_EQ(testsupport::countOf(deleted, "Track "), 2);
    EXPECT_EQ(celsShownIn(deleted, 0), celsShownIn(dragged, 0)) << "Bottom's cels stay";
    pressDelete("Unattended dialog cancelled:");
    // Whatever the Cancel did is autosaved with the next edit: Bottom, now the row below
    // Middle, made current and stroked on the canvas.
    const int picked = int(mDisplay.output().size());
    click(QPoint(x0, frame->center().y() - row));
    ASSERT_TRUE(mDisplay.waitForOutput("Timeline current index changed", 20000, picked))
        << "Bottom is current: " << output();
    ASSERT_TRUE(mDisplay.pressUntil("b", "Used Akt shortcut for pressing B (Brush)")) << output();
    const QRect canvas = testsupport::findCanvas(x());
    ASSERT_FALSE(canvas.isNull()) << "no canvas window";
    const QPoint middle = testsupport::cellOnScreen(canvas, 8, 6);
    const int stroked = int(mDisplay.output().size());
    x().moveTo(middle.x() - 20, middle.y());
    x().button(1, true);
    for (int dx = -20; dx <= 20; dx += 5)
        x().moveTo(middle.x() + dx, middle.y());
    x().button(1, false);
    ASSERT_TRUE(mDisplay.waitForOutput("adding undo state (Paint)", 20000, stroked)) << output();
    ASSERT_TRUE(autosavedWhere([](FavelApp& app) { return painted(app) && rootLayerOrder(app) == "Bottom Middle"; }))
        << output();
    EXPECT_EQ(treeAndFrames(tailBlocks(autosavedBytes())), treeAndFrames(deleted)) << "Cancel changed nothing";
}

// The playhead runs through the middle of the current frame's column: at frame 0 it
// marks the cel, one Next Frame gives the column's width.
TEST_F(LayerTreeDragProgram, ACelDraggedTwoFramesRightMovesThere)
{
    makeCelDocument();
    ASSERT_EQ(celsShownIn(blocksOfFile(mPath), 0), "0 0 0 0 0 0") << "the saved document, read from its bytes";
    ASSERT_TRUE(mDisplay.start({QString::fromStdString(mPath)})) << output();
    ASSERT_TRUE(mDisplay.waitForOutput("Loaded file.")) << output();
    const QImage screen = mDisplay.screenshotShowing(
        [](const QImage& s) { return frameOf(s).has_value() && testsupport::playheadLine(s).has_value(); });
    const std::optional<QRect> frame = frameOf(screen);
    ASSERT_TRUE(frame) << "no framed row on the screen";
    const int first = testsupport::playheadLine(screen)->x;
    ASSERT_TRUE(mDisplay.pressUntil("period", "(Next Frame)")) << output();
    const int column = playheadOtherThan(first) - first;
    ASSERT_GT(column, 10) << output();
    ASSERT_TRUE(mDisplay.pressUntil("comma", "(Previous Frame)")) << output();
    ASSERT_EQ(playheadOtherThan(first + column), first) << output();

    const int y = frame->center().y();
    press(QPoint(first, y), true);
    std::vector<QPoint> path;
    for (int along = first + 4; along <= first + 2 * column; along += 6)
        path.emplace_back(along, y);
    path.emplace_back(first + 2 * column, y);
    ASSERT_NO_FATAL_FAILURE(dragThrough(path));
    press(path.back(), false);
    ASSERT_TRUE(autosavedWhere([](FavelApp& app) { return keyFrames(app) == "2"; })) << output();
    EXPECT_EQ(celsShownIn(tailBlocks(autosavedBytes()), 0), "-1 -1 0 0 0 0") << "the cel held from frame 2 on";
}

} // namespace
