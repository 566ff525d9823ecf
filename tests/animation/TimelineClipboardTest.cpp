// The timeline's locator clipboard: the data's size limits and document token, what
// copying the focused tree's selection puts there, and what pasting makes of it.
#include "animation/LocatorClipboard.h"
#include "animation/TimelinePanelFixture.h"

#include "document/Cel.h"
#include "document/Locator.h"
#include "layers/LayerModel.h"
#include "layers/ShaderProperties.h"
#include "layers/ZwLayerTree.h"
#include "support/SteppingClock.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QMimeData>

#include <memory>
#include <string>
#include <vector>

namespace {

// Joins the locators' texts with no separator: a reader can split them again because each text has
// the same length of 32 bytes.
std::string units(const std::vector<Locator>& all)
{
    std::string text;
    for (const Locator& l : all)
        text += l.toString();
    return text;
}

TEST(LocatorClipboard, OnlyDataOf32To4096BytesFromTheSameDocumentIsRead)
{
    const std::string one = Locator(Locator::LayerRowKind, 2, -1, -1).toString();
    std::string full;
    // Whole units of 32 bytes meet the limit exactly, 128 * 32 = 4096, so the loop ends on the
    // largest accepted size and one more byte is too many.
    while (full.size() < 4096)
        full += one;
    // The zero byte falls at index 40 of 64, inside the second unit. The first unit stays whole
    // and the 8 characters left of the second make no locator.
    std::string cut = one + one;
    cut[40] = '\0';
    const struct Case {
        const char* what;
        std::string bytes, token;
        bool accepted;
        size_t locators;
    } cases[] = {
        {"one locator", one, "doc", true, 1},
        {"31 bytes", one.substr(0, 31), "doc", false, 0},
        {"4096 bytes", full, "doc", true, 128},
        {"4097 bytes", full + " ", "doc", false, 0},
        {"a zero byte ends the text", cut, "doc", true, 1},
        {"37 bytes: the whole units", one + "12345", "doc", true, 1},
        {"another document's", one, "other", false, 0},
        {"no token", one, "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<QMimeData> data = LocatorClipboard::pack(c.bytes, c.token);
        const LocatorClipboard::Unpacked got = LocatorClipboard::unpack(data.get(), "doc");
        // Data in the clipboard's own format counts as present even when it is refused, so a
        // caller can tell refused data from none.
        EXPECT_TRUE(got.present);
        // The size reported is that of the raw data, also for refused data and for text cut short
        // by a zero byte: 64 there, not 40.
        EXPECT_EQ(got.bytes, int(c.bytes.size()));
        EXPECT_EQ(got.accepted, c.accepted);
        // This has to stop the test on a mismatch, because locators[0] is read next.
        ASSERT_EQ(got.locators.size(), c.locators);
        if (c.locators) {
            EXPECT_EQ(got.locators[0], Locator(Locator::LayerRowKind, 2, -1, -1));
        }
    }
    // Data in a foreign format and no data at all both count as not present.
    QMimeData other;
    other.setText("x");
    EXPECT_FALSE(LocatorClipboard::unpack(&other, "doc").present);
    EXPECT_FALSE(LocatorClipboard::unpack(nullptr, "doc").present);
}

class TimelineClipboard : public TimelinePanel {
protected:
    void SetUp() override
    {
        TimelinePanel::SetUp();
        // The document is built unrecorded, so that steps() and records() in the tests see the
        // pastes alone.
        withoutRecords([] {
            app().addCel(0, 0, Cel::FavelCel);
            ShaderProperties blur;
            blur.name = "Blur";
            blur.addFloatSlider("Radius", 0, 8, 2);
            // Wave is a copy of Blur with the same slider and differs in its name alone. A paste
            // refused between the two is therefore refused for the shader, not for unlike
            // uniforms.
            ShaderProperties wave = blur;
            wave.name = "Wave";
            app().getLayer(0)->addPostShader(blur);
            app().getLayer(0)->addPostShader(wave);
            // Layer 2 gets the same shader as layer 0 and serves as a matching target; layer 1
            // stays without effects as an empty one.
            app().getLayer(2)->addPostShader(blur);
            app().rebuildFramesAndLayers();
        });
        showIn(true);
        // Qt gives a widget the keyboard focus only in the active window, so without this the
        // hasFocus() check in focus() would fail.
        QApplication::setActiveWindow(&dock->window);
    }
    void focus(ZwLayerTree& tree)
    {
        tree.setFocus();
        ASSERT_TRUE(tree.hasFocus());
    }
    // The default frame of -1 asks for the row itself, as the layer tree needs it; the cel table's
    // cells are asked for with a frame.
    QModelIndex index(ZwLayerTree& tree, LayerRow* row, int frame = -1)
    {
        return tree.getIndexForThing(tree.rootIndex(), row, frame);
    }
    // The current layer and frame follow the tree unrecorded: the tests count the
    // pastes' steps.
    void select(ZwLayerTree& tree, const std::vector<QModelIndex>& indexes)
    {
        app().setUndoSuspended(true);
        tree.clearSelection();
        // Select adds to the selection, so the indexes pile up on the one cleared above.
        for (const QModelIndex& i : indexes)
            tree.selectionModel()->select(i, QItemSelectionModel::Select);
        // NoUpdate moves the current index without touching the selection just made. The first
        // index becomes the current one; an empty list leaves the current index where it was.
        if (!indexes.empty())
            tree.selectionModel()->setCurrentIndex(indexes.front(), QItemSelectionModel::NoUpdate);
        app().setUndoSuspended(false);
    }
    void openRows(int layer)
    {
        // Rows are opened in the layer table alone, also for tests that go on to pick effect cells
        // in the cel table; updateUI() follows before any index is asked for.
        line->getLayerTable()->expand(index(*line->getLayerTable(), app().getLayer(layer)));
        line->updateUI();
    }
    static std::string clipboardBytes()
    {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        // "(none)" means that the format is missing. An empty string means that the format is
        // there with zero bytes, which is what copying an empty selection leaves.
        return data && data->hasFormat(LocatorClipboard::kMimeType) ? data->data(LocatorClipboard::kMimeType).toStdString()
                                                                    : "(none)";
    }
    static void putOnClipboard(const std::string& bytes, const std::string& token)
    {
        // QClipboard takes ownership of the data, hence release(): a unique_ptr that kept it would
        // delete it a second time.
        QApplication::clipboard()->setMimeData(LocatorClipboard::pack(bytes, token).release());
    }
    static std::string token() { return LocatorClipboard::documentToken(app().document()); }
    static ShaderProperties* effect(int layer, int i) { return app().getLayer(layer)->getProperty(Layer::FirstPostEffectRow + i); }
};

TEST_F(TimelineClipboard, CopyNamesAndPutsTheFocusedTreesSelection)
{
    ZwLayerTree& tree = *line->getLayerTable();
    ZwLayerTree& cels = *line->getCelTable();
    std::string text;
    focus(tree);
    select(tree, {});
    // The first argument chooses between asking (true) and doing (false). Both fill in the
    // command's name and return whether it is possible.
    EXPECT_TRUE(line->copySelection(false, text));
    EXPECT_EQ(text, "Copy Item");
    EXPECT_EQ(clipboardBytes(), "") << "nothing selected: zero bytes";

    select(tree, {index(tree, app().getLayer(1))});
    EXPECT_TRUE(line->copySelection(true, text));
    EXPECT_EQ(text, "Copy Layer");
    // The zero bytes of the empty copy above are still there, which shows that the query left the
    // clipboard alone.
    EXPECT_EQ(clipboardBytes(), "") << "asking copies nothing";
    EXPECT_TRUE(line->copySelection(false, text));
    EXPECT_EQ(clipboardBytes(), Locator(Locator::LayerRowKind, 1, -1, -1).toString());

    openRows(0);
    select(tree, {index(tree, effect(0, 0))});
    EXPECT_TRUE(line->copySelection(true, text));
    EXPECT_EQ(text, "Copy Property");

    focus(cels);
    select(cels, {index(cels, app().getLayer(0), 0)});
    EXPECT_TRUE(line->copySelection(false, text));
    EXPECT_EQ(text, "Copy Cel");
    EXPECT_EQ(clipboardBytes(), Locator(Locator::KeyCel, 0, 0, -1).toString());
    // Two cells of one row are selected here, and the query has to refuse what it accepted for the
    // first of them alone.
    select(cels, {index(cels, app().getLayer(0), 0), index(cels, app().getLayer(0), 1)});
    EXPECT_FALSE(line->copySelection(true, text)) << "two cells are not offered";
    select(cels, {index(cels, effect(0, 0), 0)});
    EXPECT_TRUE(line->copySelection(true, text));
    EXPECT_EQ(text, "Copy Property Key");

    // With neither tree focused there is no selection to copy from, although both trees still have
    // one.
    tree.clearFocus();
    cels.clearFocus();
    EXPECT_FALSE(line->copySelection(true, text));
}

TEST_F(TimelineClipboard, PostEffectsPasteOntoTheLayerRowCurrentInTheTree)
{
    ZwLayerTree& tree = *line->getLayerTable();
    std::string text;
    focus(tree);
    select(tree, {index(tree, app().getLayer(1))});
    // Both effects travel as one text of two units, in the order in which they must arrive on
    // layer 1.
    putOnClipboard(units({effect(0, 0)->locator(-1), effect(0, 1)->locator(-1)}), token());
    EXPECT_TRUE(line->pasteSelection(true, text));
    EXPECT_EQ(text, "Paste Property");
    EXPECT_EQ(app().getLayer(1)->mPostEffects.size(), 0u) << "asking pastes nothing";
    ASSERT_TRUE(line->pasteSelection(false, text));
    ASSERT_EQ(app().getLayer(1)->mPostEffects.size(), 2u);
    EXPECT_EQ(effect(1, 0)->name, "Blur");
    EXPECT_EQ(effect(1, 1)->name, "Wave");
    // Two effects pasted together make one undo step, not one each.
    EXPECT_EQ(steps(), 1);
}

TEST_F(TimelineClipboard, PasteRefusesDataNotCopiedHereOrNotReadable)
{
    ZwLayerTree& tree = *line->getLayerTable();
    std::string text;
    focus(tree);
    select(tree, {index(tree, app().getLayer(1))});
    // In most cases this valid unit goes in front of a bad one. The effect count must still be 0
    // afterwards: one bad unit refuses the whole paste, and the good one is not pasted on its own.
    const std::string blur = effect(0, 0)->locator(-1).toString();
    const struct Case {
        const char* what;
        std::string bytes, token;
    } cases[] = {
        {"another document's", blur, "0-0"},
        {"kind 0", blur + Locator().toString(), token()},
        {"kind 12", blur + Locator(12, 0, -1, 5).toString(), token()},
        {"kind -3", blur + Locator(-3, 0, -1, 5).toString(), token()},
        {"a layer that is not there", blur + Locator(Locator::Property, 9, -1, 5).toString(), token()},
        {"31 bytes", blur.substr(0, 31), token()},
        {"a layer, not an effect", Locator(Locator::LayerRowKind, 0, -1, -1).toString(), token()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putOnClipboard(c.bytes, c.token);
        EXPECT_FALSE(line->pasteSelection(false, text));
        EXPECT_EQ(app().getLayer(1)->mPostEffects.size(), 0u);
    }
    // Plain text lacks the clipboard's own format, so it is refused already when asking.
    QApplication::clipboard()->setText("1 0 -1 5");
    EXPECT_FALSE(line->pasteSelection(true, text));
    // Refused pastes must not leave an empty undo step behind either.
    EXPECT_TRUE(records().empty());
}

TEST_F(TimelineClipboard, APropertyKeyPastesOnlyOntoAFrameOfTheSameShadersRow)
{
    ZwLayerTree& tree = *line->getLayerTable();
    ZwLayerTree& cels = *line->getCelTable();
    withoutRecords([] {
        ShaderProperties* source = effect(0, 0);
        // Makes frame 4 a key: the value is stored, its flag set, and only then are the frames
        // interpolated from it.
        source->animated = true;
        source->uniforms[0].values[4].x = 7.0f;
        source->keyFlags.set(4, 1);
        source->interpolate();
    });
    openRows(0);
    openRows(2);
    // The locator carries the source frame 4, while the target frame comes from the selected cell.
    putOnClipboard(effect(0, 0)->locator(4).toString(), token());
    std::string text;
    focus(cels);
    select(cels, {index(cels, effect(0, 1), 6)});
    EXPECT_FALSE(line->pasteSelection(true, text)) << "another shader's row";
    // The name is filled in even though the paste is refused, so the menu entry can show it while
    // disabled.
    EXPECT_EQ(text, "Paste Property Key");
    focus(tree);
    select(tree, {index(tree, effect(2, 0))});
    EXPECT_FALSE(line->pasteSelection(true, text)) << "the same shader's row, but no frame";
    focus(cels);
    select(cels, {index(cels, effect(2, 0), 6)});
    EXPECT_TRUE(line->pasteSelection(false, text));
    EXPECT_TRUE(effect(2, 0)->hasKeyAtFrame(6));
    // The value 7 of frame 4 has arrived at frame 6, the selected cell's frame.
    EXPECT_EQ(effect(2, 0)->uniforms[0].values[6].x, 7.0f);
    EXPECT_EQ(steps(), 1);
}

TEST_F(TimelineClipboard, TheMenuCommandsCopyAndPasteThroughTheClipboard)
{
    testsupport::SteppingClock clock(9000.0);
    ZwLayerTree& tree = *line->getLayerTable();
    focus(tree);
    openRows(0);
    select(tree, {index(tree, effect(0, 1))});
    // The menu entries take their text and enabled state from the selection at this call, so it is
    // repeated after each change of selection.
    line->updateActionStates();
    EXPECT_EQ(ui().actionCopy_Selection->text(), "Copy Property");
    line->actionMenu(ui().actionCopy_Selection);
    select(tree, {index(tree, app().getLayer(2))});
    line->updateActionStates();
    EXPECT_EQ(ui().actionPaste_Selection->text(), "Paste Property");
    EXPECT_TRUE(ui().actionPaste_Selection->isEnabled());
    // Moves past the debounce time; a paste triggered at the same clock time as the copy would be
    // dropped.
    clock.advance(1.0);
    line->actionMenu(ui().actionPaste_Selection);
    // Layer 2 had its own Blur before, so the pasted effect is the second one, at index 1.
    ASSERT_EQ(app().getLayer(2)->mPostEffects.size(), 2u);
    EXPECT_EQ(effect(2, 1)->name, "Wave");
}

} // namespace
