// The timeline's buttons in the built program, on a display of its own: clicks on the
// add-layer, add-group, mask and trash buttons, a lower frame count whose question is
// answered, and a post effect's row copied with Ctrl+C and pasted onto another layer
// with Ctrl+V. The document saved from the File menu, read here from its bytes alone,
// holds the layers, effects and frames those made; the screen shows the new rows.
#include "layers/CurrentRowFrame.h"
#include "support/DocumentBlocks.h"
#include "support/ProgramDocument.h"
#include "support/WaitUntil.h"

#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "layers/ShaderProperties.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::blockOf;
using testsupport::countOf;
using testsupport::frameOf;
using testsupport::tailBlocks;

// The pictures of a row of buttons in the band around y between left and right: the
// middles of the runs of columns holding light pixels, runs less than 8 pixels apart
// taken as one picture.
std::vector<QPoint> picturesInBand(const QImage& screen, int y, int left, int right)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = std::max(0, left); x <= right && x < screen.width(); ++x) {
        bool light = false;
        for (int dy = -7; dy <= 7 && !light; ++dy)
            light = y + dy >= 0 && y + dy < screen.height() && qGray(screen.pixel(x, y + dy)) > 120;
        if (!light)
            continue;
        if (!runs.empty() && x - runs.back().second < 8)
            runs.back().second = x;
        else
            runs.emplace_back(x, x);
    }
    std::vector<QPoint> middles;
    for (const auto& [first, last] : runs)
        middles.emplace_back((first + last) / 2, y);
    return middles;
}

// The layer column's buttons along the window's bottom edge: mask, clip, copy,
// adjustment, group, pixel layer, layer, trash and options, left to right, under the
// framed row and its expander.
std::vector<QPoint> layerButtons(const QImage& screen, const QRect& row)
{
    for (int y = screen.height() - 8; y > screen.height() - 40; --y) {
        // The frame leaves out the row's expander column.
        const std::vector<QPoint> found = picturesInBand(screen, y, row.left() - 40, row.right() - 4);
        if (found.size() == 9)
            return found;
    }
    return {};
}

// A white box on the line right of from (the frame-count box, a mask's cel): the
// first 30 pixels of which 24 are white, a digit or a grid line crossing it.
std::optional<QPoint> whiteBoxRightOf(const QImage& screen, QPoint from)
{
    for (int x = std::max(0, from.x()); x + 30 <= screen.width(); ++x) {
        int white = 0;
        for (int dx = 0; dx < 30; ++dx)
            white += qGray(screen.pixel(x + dx, from.y())) > 235 ? 1 : 0;
        if (white >= 24)
            return QPoint(x + 15, from.y());
    }
    return std::nullopt;
}

class TimelineButtonsProgram : public testsupport::AutosavedProgramTest {
protected:
    // "Base" with the Blur post effect and its rows open, "Top" above it; six frames,
    // Base keyed again at frame 4; the timeline docked in its view.
    void makeDocument()
    {
        FavelApp& app = testsupport::setUpProgramDocument(8, {{2, 2, {255, 0, 0}}});
        app.setNumAnimationFrames(6);
        Layer& base = *app.getLayer(0);
        base.mStatic.name = "Base";
        ShaderProperties blur;
        blur.name = "Blur";
        base.addPostShader(blur);
        base.expanded = true;
        app.justAddLayer(Layer::LayerPlain, true)->mStatic.name = "Top";
        app.addCel(0, 4, Cel::FavelCel);
        app.getDocData().showTimeline = 1;
        app.rebuildFramesAndLayers();
        app.setCel(0, 0);
        saveDocument(app, "buttons.fvd");
        testsupport::ProgramOnDisplay::useLayout(testsupport::ProgramOnDisplay::closedPanels({}, {}, true));
    }
    // Clicks and waits until the program reports the text after the click.
    void clickFor(QPoint at, const QString& report)
    {
        const int from = mDisplay.output().size();
        click(at);
        ASSERT_TRUE(mDisplay.waitForOutput(report, testsupport::ProgramOnDisplay::kTimeoutMs, from))
            << report.toStdString() << "\n" << output();
    }
    // Presses the chord once into the main window, the keyboard's focus set first,
    // and waits for the report after it.
    void chord(std::initializer_list<const char*> keys, const QString& report)
    {
        x().focusWindowOf(mDisplay.processId());
        const int from = mDisplay.output().size();
        pressChord(keys);
        ASSERT_TRUE(mDisplay.waitForOutput(report, testsupport::ProgramOnDisplay::kTimeoutMs, from))
            << report.toStdString() << "\n" << output();
    }
};

TEST_F(TimelineButtonsProgram, ButtonsAFrameCountAndAPastedEffectLandInTheSavedDocument)
{
    makeDocument();
    mDisplay.setEnvironment("FAVELS_UNATTENDED_OK", "Deleting these frames will remove 1 cel. Continue?\n"
                                                    "Delete the selected layer?");
    ASSERT_TRUE(mDisplay.start({QString::fromStdString(mPath)})) << output();
    ASSERT_TRUE(mDisplay.waitForOutput("Loaded file.")) << output();
    const QImage screen = mDisplay.screenshotShowing([](const QImage& s) { return frameOf(s).has_value(); });
    const std::optional<QRect> base = frameOf(screen);
    ASSERT_TRUE(base) << output();
    const std::vector<QPoint> buttons = layerButtons(screen, *base);
    ASSERT_EQ(buttons.size(), 9u) << "the layer buttons under the layer rows";
    const std::optional<QPoint> frameCount = whiteBoxRightOf(screen, buttons.back());
    ASSERT_TRUE(frameCount) << "the frame-count box";

    // Base's fourth property row is Blur; Top's row lies above Base's.
    const int propertyRow = 20;
    const QPoint blurRow(base->left() + 120, base->bottom() + 4 * propertyRow - propertyRow / 2);
    const QPoint topRow(base->left() + 60, base->top() - base->height() / 2);
    clickFor(blurRow, "Timeline current index changed");
    chord({"Control_L", "c"}, "bytes of locator data to the clipboard");
    clickFor(topRow, "Timeline current index changed");
    chord({"Control_L", "v"}, "Paste:  locator data size:");

    const QPoint& mask = buttons[0];
    const QPoint& group = buttons[4];
    const QPoint& layer = buttons[6];
    const QPoint& trash = buttons[7];
    clickFor(layer, "adding undo state (Add Layer)");
    clickFor(layer, "adding undo state (Add Layer)");
    const QImage added = mDisplay.screenshotShowing([](const QImage& s) { return frameOf(s).has_value(); });
    ASSERT_TRUE(frameOf(added)) << output();
    // A click on the current row gives the layer tree the focus that the trash deletes from.
    click(frameOf(added)->center() - QPoint(frameOf(added)->width() / 4, 0));
    clickFor(trash, "Hit delete on the timeline");
    ASSERT_TRUE(mDisplay.waitForOutput("Unattended alert accepted:  Delete the selected layer?")) << output();
    clickFor(mask, "adding undo state (");
    clickFor(group, "Creating group from");

    // The box takes the focus from the click before the keys behind it come in.
    click(*frameCount);
    pressChord({"Control_L", "a"});
    pressKeys({"4", "Tab"});
    ASSERT_TRUE(mDisplay.waitForOutput("Frame count adjusted from 6 to 4")) << output();

    // The tree shows the group's folder above the current row, Layer 3, and the mask's
    // white cel in the row below it (its thumbnail comes with a later tick than the rows).
    const auto maskCel = [](const QImage& s, const QRect& row) {
        return whiteBoxRightOf(s, QPoint(row.right(), row.bottom() + row.height() / 2 + 2)).has_value();
    };
    const QImage rows = mDisplay.screenshotShowing([&](const QImage& s) {
        const std::optional<QRect> row = frameOf(s);
        return row && testsupport::showsFolderAbove(s, *row) && maskCel(s, *row);
    });
    const std::optional<QRect> current = frameOf(rows);
    ASSERT_TRUE(current) << output();
    EXPECT_TRUE(testsupport::showsFolderAbove(rows, *current));
    EXPECT_TRUE(maskCel(rows, *current)) << "the mask's cel";

    // File > Save: New, Open, Open Recent, Import Image, Save.
    const int saved = mDisplay.output().size();
    walkMenus({"Down", "Down", "Down", "Down", "Down", "Return"});
    ASSERT_TRUE(mDisplay.waitForOutput("Menu item:  actionSave", testsupport::ProgramOnDisplay::kTimeoutMs, saved))
        << output();
    QFile file(QString::fromStdString(mPath));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        file.close();
        return file.open(QIODevice::ReadOnly) && countOf(tailBlocks(file.readAll()), "Frame ") == 4;
    }, 30000)) << output();
    file.seek(0);
    const QByteArray bytes = file.readAll();
    const auto blocks = tailBlocks(bytes);
    std::vector<std::string> names;
    std::vector<bool> blurred;
    for (const auto& [tag, record] : blocks) {
        if (tag.rfind("Track ", 0) != 0)
            continue;
        names.push_back(record.mid(1, record.indexOf('\0', 1) - 1).toStdString());
        blurred.push_back(record.contains("Blur"));
    }
    // The second new layer went to the trash; the mask and the group came after the first.
    EXPECT_EQ(names, (std::vector<std::string>{"Base", "Top", "Layer 3", "Mask 1", "Group 1"}));
    EXPECT_EQ(blurred, (std::vector<bool>{true, true, false, false, false})) << "the effect pasted onto Top";
    // The mask's number, 5 bytes after the blend mode's name ends.
    const QByteArray layer3 = blockOf(blocks, "Track 2");
    const int blend = layer3.indexOf(QByteArray("Normal\0", 7));
    ASSERT_GE(blend, 0);
    EXPECT_EQ(uint8_t(layer3[blend + 7 + 5]) | uint8_t(layer3[blend + 7 + 6]) << 8, 3) << "Layer 3's mask is Mask 1";
    EXPECT_EQ(countOf(blocks, "Frame "), 4) << "the frame count lowered from 6";
    // Base's, Layer 3's and the mask's; Base's cel at frame 4 went with its frame.
    EXPECT_EQ(bytes.count(QByteArray("LayerCompressed ")), 3);
}

} // namespace
