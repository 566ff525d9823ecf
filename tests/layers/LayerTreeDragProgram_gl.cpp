// Dragging and deleting in the built program's layer tree, on a display of its own:
// the top layer's row dragged below the bottom one lands there, and Delete on it
// answered OK removes it while a second Delete answered Cancel keeps the rest; the
// autosaved document, read back in this process, holds exactly those changes.
#include "layers/CurrentRowFrame.h"
#include "support/ProgramDocument.h"
#include "support/WaitUntil.h"

#include "document/Favels.h"
#include "document/Layer.h"

#include <QColor>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using testsupport::frameOf;

// The names of the root's children, bottom first.
std::string order(FavelApp& app)
{
    std::string out;
    for (int child : app.getLayer(-1)->mChildren)
        out += (out.empty() ? "" : " ") + app.getLayer(child)->mStatic.name;
    return out;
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

    void press(QPoint p, bool down)
    {
        x().moveTo(p.x(), p.y());
        mDisplay.readFor(100);
        x().button(1, down);
        mDisplay.readFor(150);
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
    press(top, true);
    for (int y = top.y() + 4; y <= frame->bottom() - 4; y += 6) {
        x().moveTo(x0, y);
        mDisplay.readFor(40);
    }
    mDisplay.readFor(300);
    press(QPoint(x0, frame->bottom() - 4), false);
    ASSERT_TRUE(autosavedWhere([](FavelApp& app) { return order(app) == "Top Bottom Middle"; })) << output();

    // The dropped row is current: Delete asks, OK removes it; Cancel then keeps the rest.
    pressDelete("Unattended alert accepted:");
    ASSERT_TRUE(autosavedWhere([](FavelApp& app) { return order(app) == "Bottom Middle"; })) << output();
    pressDelete("Unattended dialog cancelled:");
    mDisplay.readFor(3000);
    ASSERT_TRUE(autosavedWhere([](FavelApp& app) { return order(app) == "Bottom Middle"; })) << output();
}

} // namespace
