// The layer tree in the built program, on a display of its own: the timeline panel
// shows the document's rows with the current row framed; a double click on a layer's
// name opens the rename box, a name in other scripts typed into it and confirmed is
// what the autosaved file holds for that layer, read here from its bytes alone.
#include "layers/CurrentRowFrame.h"
#include "support/CanvasScreen.h"
#include "support/ProgramDocument.h"
#include "support/WaitUntil.h"

#include "document/Favels.h"
#include "document/Layer.h"

#include <QColor>
#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

using testsupport::frameOf;
using testsupport::showsFolderAbove;

const QString kName = QString::fromUtf8("Ébauche ✓ 草稿");

// Each layer record's block ("Track <n>") of a document file, by layer number: the
// tag, a zero, a 4-byte little-endian length, then the record.
std::map<int, QByteArray> layerBlocks(const QByteArray& file)
{
    std::map<int, QByteArray> blocks;
    for (int at = file.indexOf("Track "); at >= 0; at = file.indexOf("Track ", at + 1)) {
        const int end = file.indexOf('\0', at);
        if (end < 0 || end + 5 > file.size())
            break;
        bool number = false;
        const int layer = file.mid(at + 6, end - at - 6).toInt(&number);
        const auto* p = reinterpret_cast<const unsigned char*>(file.constData() + end + 1);
        const int64_t length = int64_t(p[0]) | int64_t(p[1]) << 8 | int64_t(p[2]) << 16 | int64_t(p[3]) << 24;
        if (number && length >= 0 && end + 5 + length <= file.size())
            blocks[layer] = file.mid(end + 5, int(length));
    }
    return blocks;
}

// Where the later screen shows the colour and the earlier did not, within the area.
QRect newlyShown(const QImage& before, const QImage& after, testsupport::Colour c, QRect area)
{
    QRect shown;
    area &= before.rect() & after.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (testsupport::nearColour(after.pixel(x, y), c, 2) && !testsupport::nearColour(before.pixel(x, y), c, 2))
                shown |= QRect(x, y, 1, 1);
    return shown;
}

class LayerTreeProgram : public testsupport::AutosavedProgramTest {
protected:
    // Layer 0 "Bottom layer with a long name", which is current, then the group 1
    // "Group" holding 2 "Inside", and 3 "Top" on top; the timeline docks in the side
    // column.
    void makeDocument()
    {
        FavelApp& app = testsupport::setUpProgramDocument(8, {});
        app.getLayer(0)->mStatic.name = "Bottom layer with a long name";
        Layer* group = app.justAddLayer(Layer::LayerGroup, true);
        group->mStatic.name = "Group";
        Layer* inside = app.justAddLayer(Layer::LayerPlain, true);
        inside->mStatic.name = "Inside";
        app.moveLayerTimeline(inside->mNumber, group->mNumber, 0);
        app.justAddLayer(Layer::LayerPlain, true)->mStatic.name = "Top";
        app.rebuildFramesAndLayers();
        app.setCel(0, 0);
        saveDocument(app, "tree.fvd");
        testsupport::ProgramOnDisplay::useLayout(testsupport::ProgramOnDisplay::closedPanels({}, {}, true));
    }
};

TEST_F(LayerTreeProgram, ANameTypedIntoTheRenameBoxIsSavedOnThatLayer)
{
    makeDocument();
    ASSERT_TRUE(mDisplay.start({QString::fromStdString(mPath)})) << output();
    ASSERT_TRUE(mDisplay.waitForOutput("Loaded file.")) << output();
    const QImage screen = mDisplay.screenshotShowing([](const QImage& s) { return frameOf(s).has_value(); });
    const std::optional<QRect> frame = frameOf(screen);
    ASSERT_TRUE(frame) << "no framed row on the screen";
    EXPECT_GT(frame->height(), 40) << "the frame runs around the whole row";
    EXPECT_TRUE(showsFolderAbove(screen, *frame)) << "the group's rows, with its folder, above the bottom layer";

    // The name label ends 40 pixels left of the frame, before the lock button.
    const QPoint label(frame->right() - 60, frame->center().y());
    x().moveTo(label.x(), label.y());
    // The selection's colour, which the old name shows in once the box is open.
    const testsupport::Colour selected{48, 140, 198};
    const QImage shut = mDisplay.screenshot();
    const int selectedBefore = testsupport::countPixels(shut, shut.rect(), selected, 2);
    for (int i = 0; i < 2; ++i) {
        x().button(1, true);
        x().button(1, false);
    }
    // The box opens with the old name selected: typing replaces it.
    const auto boxOpen = [&](const QImage& shot) {
        return testsupport::countPixels(shot, shot.rect(), selected, 2) > selectedBefore + 500;
    };
    const QImage opened = mDisplay.screenshotShowing(boxOpen);
    ASSERT_TRUE(boxOpen(opened)) << "the rename box shows the old name selected";
    // The old name in the box's edit, and the box's OK button under it in its own blue.
    const QRect name = newlyShown(shut, opened, selected, opened.rect());
    ASSERT_FALSE(name.isEmpty());
    const QRect ok = newlyShown(shut, opened, testsupport::Colour{0, 163, 223},
                                QRect(name.left() - 40, name.bottom() + 1, name.width() + 80, 80));
    ASSERT_FALSE(ok.isEmpty()) << "no OK button under the name";

    // The program takes in each change of the key map as it reads its events, and the
    // typed key after it: the pointer, moved between the edit and the button, shows the
    // edit's or the button's cursor once the program has read up to that move.
    bool onName = false;
    QImage pointer = x().cursorImage();
    int unseen = 0;
    const auto readUpToNow = [&] {
        onName = !onName;
        const QPoint to = onName ? name.center() : ok.center();
        const QImage was = pointer;
        x().moveTo(to.x(), to.y());
        testsupport::waitUntil([&] {
            pointer = x().cursorImage();
            return pointer != was;
        });
        unseen += pointer == was ? 1 : 0;
    };
    for (char32_t c : kName.toUcs4())
        x().typeCharacter(c, readUpToNow);
    ASSERT_EQ(unseen, 0) << "moves the pointer's picture did not follow";
    x().key("Return", true);
    x().key("Return", false);

    QByteArray file;
    const std::string autosave = testsupport::ProgramOnDisplay::dataFolder() + "Favels.autosave";
    const QByteArray utf8 = kName.toUtf8();
    const bool written = testsupport::waitUntil([&] {
        QFile f(QString::fromStdString(autosave));
        file = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        return file.contains(utf8);
    }, 60000);
    ASSERT_TRUE(written) << output();
    const std::map<int, QByteArray> blocks = layerBlocks(file);
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_TRUE(blocks.at(0).contains(utf8)) << "the renamed layer";
    EXPECT_FALSE(blocks.at(0).contains("Bottom layer with a long name"));
    for (int other : {1, 2, 3})
        EXPECT_FALSE(blocks.at(other).contains(utf8)) << other;
    EXPECT_TRUE(blocks.at(2).contains("Inside"));
}

} // namespace
