// The Glow page offscreen: the mapping of its sliders and spin boxes, the greyed
// controls, the preset grid built from folders of the test's own, what a preset
// leaves in the document and which drops it takes.
#include "document/Favels.h"
#include "foundation/Settings.h"
#include "panels/GlowWidget.h"
#include "panels/PanelHost.h"
#include "panels/ZwGridComboBox.h"
#include "panels/ZwLabeledSlider.h"
#include "support/GUIHookRecorder.h"
#include "support/SmallDocument.h"
#include "support/TestFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QMainWindow>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace {

// Drives the Glow page through its real controls and drop events and checks the values that arrive
// in the document. The fixture makes a small document with the built-in pattern, records first
// undo states, and points the page at two preset folders in the test's home. Tests write their
// preset files first and then call updateInterfaceForCurrentVersion, which lists the folders and
// fills the grid. A pick or a drop replaces the pattern in the document, whose width tells which
// image was taken.
class GlowPanel : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        makeDocument(1, 1);
        // The built-in pattern reads its shape from the default settings.
        Settings::load(FAVELS_SOURCE_DIR "/Resources/defaults.txt");
        app().buildGlowTexture();
        // These states are the base that a later undo returns to, so they are made once the glow
        // texture exists.
        app().createRenderModeUndoState(true, false);
        app().createDocDataUndoState(true, false);
        page = std::make_unique<GlowWidget>(host, &window);
        // The folders are replaced before a test fills the grid, so the presets listed are the
        // test's own.
        page->mGlowFolder = folder("Glows");
        page->mAddOnGlowFolder = folder("Glow Presets");
        page->updateUI();
    }
    void TearDown() override
    {
        page.reset();
        SmallDocument::TearDown();
    }

    static DocData& doc() { return app().getDocData(); }

    template <typename T>
    T* find(const char* name) const
    {
        // Looks up by type and object name together, so a control of the right name but another
        // class also comes back null.
        T* control = page->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // A folder of the test's home, ending in "/".
    static std::string folder(const std::string& name)
    {
        const std::string path = testfiles::inHome(name) + "/";
        QDir().mkpath(QString::fromStdString(path));
        return path;
    }

    // A square PNG of side pixels, opaque white in its middle.
    static void writePreset(const std::string& path, int side)
    {
        QDir().mkpath(QString::fromStdString(path.substr(0, path.rfind('/'))));
        // The content is PNG whatever ending the path has. A file named .jpg or .fvs is therefore
        // a readable image, and a refusal can only come from its name.
        QImage image(side, side, QImage::Format_RGBA8888);
        image.fill(Qt::transparent);
        image.setPixelColor(side / 2, side / 2, Qt::white);
        ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
    }

    // Picks grid item k as a click in the pop-up does.
    void choose(int k)
    {
        ZwGridComboBox* box = find<ZwGridComboBox>("mTemplatesBox");
        // Row 0 of the grid is the empty top row, so items start at row 1; with four columns, item
        // 5 is at row 2, column 1.
        const int row = 1 + k / box->mColumns;
        // The cell is set before the index, because the index change is what notifies the page,
        // and the chosen item must be readable by then.
        box->mGrid->setCurrentCell(row, k % box->mColumns);
        box->setCurrentIndex(row);
    }

    // A drag that enters the shown page and drops there.
    void drop(const QMimeData& data)
    {
        page->show();
        // Qt hands a drop to the widget that accepted the drag's entry, so the entry is sent
        // first. The page accepts it for any data used here; whether the data is usable is settled
        // at the drop.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page.get(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page.get(), &event);
    }

    QMainWindow window;
    PanelHost host{window};
    // Declared after the window and the host so that it is destroyed before them.
    std::unique_ptr<GlowWidget> page;
};

TEST_F(GlowPanel, TheSlidersAndSpinBoxesMapToTheStoredValues)
{
    auto* amount = find<ZwLabeledSlider>("mGlowAmountSlider");
    auto* amountBox = find<QDoubleSpinBox>("mGlowAmountSpinner");
    auto* radius = find<ZwLabeledSlider>("mGlowRadiusSlider");
    auto* radiusBox = find<QDoubleSpinBox>("mGlowRadiusSpinner");
    // The amount is shown as 200 times its stored value: the slider's end, 0.5, reads 100, and 50
    // in the box stores 0.25. The radius is shown as it is stored, up to 20.
    EXPECT_FLOAT_EQ(page->amountToShown(), 200.0f);
    amount->setValue(amount->maximum());
    EXPECT_FLOAT_EQ(doc().glowAmount, 0.5f);
    EXPECT_DOUBLE_EQ(amountBox->value(), 100.0);
    amountBox->setValue(50.0);
    EXPECT_FLOAT_EQ(doc().glowAmount, 0.25f);
    EXPECT_NEAR(amount->adjustedValue(), 0.25f, 0.001f) << "the slider follows the box";
    radius->setValue(radius->maximum());
    EXPECT_FLOAT_EQ(doc().glowRadius, 20.0f);
    EXPECT_DOUBLE_EQ(radiusBox->value(), 20.0);
    radiusBox->setValue(5.0);
    EXPECT_FLOAT_EQ(doc().glowRadius, 5.0f);
}

TEST_F(GlowPanel, EnabledGreysTheRestAndRefreshesEveryPanel)
{
    testsupport::GUIHookRecorder hooks;
    auto* enabled = find<QCheckBox>("mGlowEnabledBox");
    auto* rest = find<QFrame>("mGlowables");
    enabled->click();
    // The document stores the opposite of the check box: 1 means the glow is off.
    EXPECT_EQ(doc().glowOff, 1);
    EXPECT_FALSE(rest->isEnabled());
    const std::vector<std::string>& calls = hooks.calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "reloadGUIValues(true)"), calls.end());
    enabled->click();
    EXPECT_EQ(doc().glowOff, 0);
    EXPECT_TRUE(rest->isEnabled());
    // Here the document changes behind the page's back, and updateUI has to bring both the box and
    // the greyed frame into line.
    doc().glowOff = 1;
    page->updateUI();
    EXPECT_FALSE(enabled->isChecked());
    EXPECT_FALSE(rest->isEnabled());
}

TEST_F(GlowPanel, PresetsListPNGImagesOfBothFoldersOnly)
{
    const std::string glows = page->mGlowFolder, addOns = page->mAddOnGlowFolder;
    writePreset(glows + "Soft.png", 16);
    writePreset(glows + ".Hidden.png", 16);
    writePreset(glows + "Wide.png", 16);
    writePreset(glows + "Other.jpg", 16);
    // It has the right ending and starts like a PNG, so only the attempt to load it can rule it
    // out.
    testfiles::writeFile(glows + "Broken.png", "\x89PNG\r\n\x1a\n this is no picture");
    testfiles::writeFile(glows + "notes.txt", "not an image");
    writePreset(addOns + "Mine.png", 16);
    writePreset(addOns + "Deep/Nested.png", 16);
    page->updateInterfaceForCurrentVersion();
    // The glow folder comes first, in name order, then the add-on folder with its own files ahead
    // of those in subfolders. The hidden file and the .jpg are left out.
    const std::vector<std::string> expected{glows + "Soft.png", glows + "Wide.png", addOns + "Mine.png",
                                            addOns + "Deep/Nested.png"};
    EXPECT_EQ(page->presetPaths(), expected);
    auto* box = find<ZwGridComboBox>("mTemplatesBox");
    EXPECT_EQ(box->mCount, 4) << "the grid closes up over the broken file";
    // The label is the path below the preset folder without its ending, so nested presets show
    // their subfolder.
    EXPECT_EQ(box->mGrid->item(1, 3)->toolTip(), "Deep/Nested");
    EXPECT_EQ(box->itemText(0), "Preset Glow");
    EXPECT_EQ(box->currentIndex(), 0);
}

TEST_F(GlowPanel, APresetSurvivesAnUndoneAmountChange)
{
    writePreset(page->mGlowFolder + "A.png", 8);
    writePreset(page->mGlowFolder + "B.png", 24);
    page->updateInterfaceForCurrentVersion();
    // Item 1 is B.png, 24 pixels wide; A.png, with 8, would give a different width.
    choose(1);
    ASSERT_EQ(doc().glowPatternWidth, 24);
    EXPECT_EQ(doc().hasCustomGlow, 1);
    EXPECT_EQ(find<ZwGridComboBox>("mTemplatesBox")->currentIndex(), 0) << "the box names itself again";
    // A copy is taken because undo may rewrite or replace the buffer; four bytes a pixel make 24 *
    // 24 * 4 = 2304 bytes.
    const std::vector<unsigned char> pattern(doc().GPBuffer, doc().GPBuffer + 24 * 24 * 4);
    const float before = doc().glowAmount;
    auto* amountBox = find<QDoubleSpinBox>("mGlowAmountSpinner");
    amountBox->setValue(80.0);
    // Setting the value from code does not emit this signal, so it is sent by hand to finish the
    // edit as a user would. The undo below then has a step of its own to take back.
    emit amountBox->editingFinished();
    ASSERT_FLOAT_EQ(doc().glowAmount, 0.4f);
    app().undo(true);
    EXPECT_FLOAT_EQ(doc().glowAmount, before);
    ASSERT_EQ(doc().glowPatternWidth, 24);
    EXPECT_TRUE(std::equal(pattern.begin(), pattern.end(), doc().GPBuffer));
}

TEST_F(GlowPanel, TheFirstItemRestoresTheBuiltInPattern)
{
    writePreset(page->mGlowFolder + "First.png", 8);
    writePreset(page->mGlowFolder + "Second.png", 12);
    page->updateInterfaceForCurrentVersion();
    const int builtIn = doc().glowPatternWidth;
    choose(1);
    ASSERT_EQ(doc().glowPatternWidth, 12);
    // Both picks lie in grid row 1. The second still counts as a change because the box went back
    // to index 0 after the first.
    choose(0);
    EXPECT_EQ(doc().glowPatternWidth, builtIn) << "not the first file's 8 x 8";
    EXPECT_EQ(doc().hasCustomGlow, 0);
}

struct Drop {
    const char* name;
    bool local, image;
    bool takes;
};

// Lets the test framework print a case by its name instead of its raw bytes.
void PrintTo(const Drop& d, std::ostream* os) { *os << d.name; }

class GlowPanelDrops : public GlowPanel, public ::testing::WithParamInterface<Drop> {};

TEST_P(GlowPanelDrops, OnlyALocalImageFileBecomesThePattern)
{
    const Drop& d = GetParam();
    const std::string path = folder("drops") + (d.image ? "drop.png" : "drop.fvs");
    writePreset(path, 20);
    QMimeData data;
    data.setUrls({d.local ? QUrl::fromLocalFile(QString::fromStdString(path))
                          : QUrl("https://example.invalid/drop.png")});
    drop(data);
    // A width of 20 serves as the mark of acceptance, so the built-in pattern must have some other
    // width.
    EXPECT_EQ(doc().glowPatternWidth == 20, d.takes);
}

INSTANTIATE_TEST_SUITE_P(Table, GlowPanelDrops,
    ::testing::Values(Drop{"LocalImage", true, true, true}, Drop{"RemoteAddress", false, true, false},
                      Drop{"LocalScript", true, false, false}),
    [](const ::testing::TestParamInfo<Drop>& info) { return std::string(info.param.name); });

TEST_F(GlowPanel, ADropWithoutAddressChangesNothing)
{
    const int width = doc().glowPatternWidth;
    // Text alone leaves the list of addresses empty, and the drop has to cope with that.
    QMimeData data;
    data.setText("just text");
    drop(data);
    EXPECT_EQ(doc().glowPatternWidth, width);
}

} // namespace
