// The Document page on a small document, offscreen: what its controls store, what it
// shows, and the undo states its gestures leave.
#include "document/Favels.h"
#include "document/Layer.h"
#include "panels/GridWidget.h"
#include "panels/PanelHost.h"
#include "panels/ZwLabeledSlider.h"
#include "support/SmallDocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// The page's controls, found by their names.
struct Controls {
    // Each member is looked up once by object name and type, so renaming a control in the page, or
    // changing its class, breaks the lookup here. The widgets still belong to the page, and these
    // plain pointers dangle once it is destroyed.
    explicit Controls(QWidget& page)
        : mWidthBox(find<QSpinBox>(page, "mWidthBox"))
        , mHeightBox(find<QSpinBox>(page, "mHeightBox"))
        , mResolutionBox(find<QSpinBox>(page, "mResolutionBox"))
        , mSizeModeBox(find<QComboBox>(page, "mSizeModeBox"))
        , mMaskSlider(find<ZwLabeledSlider>(page, "mMaskSlider"))
        , mOutlineWidthSlider(find<ZwLabeledSlider>(page, "mOutlineWidthSlider"))
        , mColorPickButton(find<QToolButton>(page, "mColorPickButton"))
        , mCanvasColorButton(find<QToolButton>(page, "mCanvasColorButton"))
        , mImageInfoBox(find<QLabel>(page, "mImageInfoBox"))
        , mEvenWarning(find<QLabel>(page, "mEvenWarning"))
        , mEvenPlaceholder(find<QLabel>(page, "mEvenPlaceholder"))
        , mPixelWidget(find<QWidget>(page, "mPixelWidget"))
        , mPixelFrame(find<QFrame>(page, "mPixelFrame"))
        , mPixelRadio(find<QRadioButton>(page, "mPixelRadio"))
        , mVectorRadio(find<QRadioButton>(page, "mVectorRadio"))
        , mTransparentCanvasBox(find<QCheckBox>(page, "mTransparentCanvasBox"))
        , mShowGridButton(find<QCheckBox>(page, "mShowGridButton"))
        , mAABox(find<QCheckBox>(page, "mAABox"))
    {
    }

    template <typename T>
    static T* find(QWidget& page, const char* name)
    {
        // findChild searches the whole tree below the page and returns null when no child has both
        // this name and this type. EXPECT_NE records the failure but lets the test run on, so the
        // printed name explains a crash that may follow.
        T* control = page.findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    QSpinBox *mWidthBox, *mHeightBox, *mResolutionBox;
    QComboBox* mSizeModeBox;
    ZwLabeledSlider *mMaskSlider, *mOutlineWidthSlider;
    QToolButton *mColorPickButton, *mCanvasColorButton;
    QLabel *mImageInfoBox, *mEvenWarning, *mEvenPlaceholder;
    QWidget* mPixelWidget;
    QFrame* mPixelFrame;
    QRadioButton *mPixelRadio, *mVectorRadio;
    QCheckBox *mTransparentCanvasBox, *mShowGridButton, *mAABox;
};

class DocumentPanel : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        makeDocument(1, 1);
        // The settings as they are now are what the next undo states compare with.
        app().createRenderModeUndoState(true, false);
        app().createDocDataUndoState(true, false);
        // The page is built once the document and its undo baselines exist, and Controls comes
        // last because its constructor searches the finished page.
        page = std::make_unique<GridWidget>(host, &window);
        controls = std::make_unique<Controls>(*page);
    }
    void TearDown() override
    {
        // The page goes before the base fixture's TearDown. From here on the pointers in controls
        // dangle, so nothing may go through ui() any more.
        page.reset();
        SmallDocument::TearDown();
    }

    static DocData& doc() { return app().getDocData(); }
    Controls& ui() const { return *controls; }

    int settingsRecords() const
    {
        // Records with other names are skipped, so a test can ask for an exact number of settings
        // steps. Each comparison adds 0 or 1.
        int n = 0;
        for (const Record& r : records())
            n += r.name == "Change Document Settings";
        return n;
    }

    // The order of these members matters: host is initialised with window, and destruction runs in
    // reverse, so window outlives host and host outlives the page.
    QMainWindow window;
    PanelHost host{window};
    std::unique_ptr<GridWidget> page;
    std::unique_ptr<Controls> controls;
};

// One row of the table: before prepares the document, act works the controls, and expect checks
// both. The name also becomes part of the test's name, so it must be unique and hold nothing but
// letters, digits and underscores.
struct Edge {
    const char* name;
    std::function<void(DocData&)> before;
    std::function<void(Controls&)> act;
    std::function<void(const DocData&, Controls&)> expect;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Edge's namespace.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Edge& e, std::ostream* os) { *os << e.name; }

class DocumentPanelEdges : public DocumentPanel, public ::testing::WithParamInterface<Edge> {};

TEST_P(DocumentPanelEdges, StoresAndShows)
{
    const Edge& e = GetParam();
    e.before(doc());
    // The row writes straight into the document, which the page learns of through updateUI().
    // There is no second call after act, so whatever expect reads from the controls must have been
    // brought up to date by the edit itself.
    page->updateUI();
    e.act(ui());
    e.expect(doc(), ui());
}

void nothing(DocData&) {}

// The mask rows turn on thirds of 127. Step 1 stores 127 / 3 cut down to 42, and a stored 42 must
// show as step 1 again, although 42 * 3 / 127 in whole numbers would give 0.
INSTANTIATE_TEST_SUITE_P(Table, DocumentPanelEdges,
    ::testing::Values(
        Edge{"WidthAboveTheLargestStoresTheLargest", nothing,
             [](Controls& u) {
                 // QSpinBox clamps setValue to its own maximum. Raising that first lets 5000 reach
                 // the page's code, so the limit tested is the page's and not the box's.
                 u.mWidthBox->setMaximum(999999);
                 u.mWidthBox->setValue(5000);
             },
             [](const DocData& d, Controls& u) {
                 EXPECT_EQ(d.canvasWidth(), FavelApp::FAVEL_WIDTH);
                 EXPECT_EQ(u.mWidthBox->value(), FavelApp::FAVEL_WIDTH);
             }},
        Edge{"PixelUnitsShowTheSizeWithoutScaling",
             [](DocData& d) {
                 // The boxes show stored pixels divided by pixelScale: 100 / 4 = 25 and 80 / 4 =
                 // 20. An edit goes the other way, so 30 is stored as 30 * 4 = 120, while the
                 // untouched height keeps its 80.
                 d.sizeInPixels = 1;
                 d.pixelScale = 4;
                 d.pixelsPerCell = 10;
                 d.pixelWidth = 100;
                 d.pixelHeight = 80;
             },
             [](Controls& u) {
                 EXPECT_EQ(u.mWidthBox->value(), 25);
                 EXPECT_EQ(u.mHeightBox->value(), 20);
                 u.mWidthBox->setValue(30);
             },
             [](const DocData& d, Controls&) {
                 EXPECT_EQ(d.pixelWidth, 120);
                 EXPECT_EQ(d.pixelHeight, 80);
             }},
        Edge{"PixelsFromZoom40TakeResolution32",
             [](DocData& d) {
                 // With no resolution stored, switching to pixels derives one from the zoom. Here
                 // 40 goes down to 32, and in the next row 1.5 goes up to 2, so the rounding is
                 // not in one fixed direction. The old scale of 3 must fall back to 1.
                 d.pixelsPerCell = 0;
                 d.pixelScale = 3;
                 d.zoom = 40.0f;
             },
             [](Controls& u) { u.mSizeModeBox->setCurrentIndex(1); },
             [](const DocData& d, Controls&) {
                 EXPECT_EQ(d.sizeInPixels, 1);
                 EXPECT_EQ(d.pixelsPerCell, 32);
                 EXPECT_EQ(d.pixelScale, 1);
             }},
        Edge{"PixelsFromZoom1Point5TakeResolution2",
             [](DocData& d) {
                 d.pixelsPerCell = 0;
                 d.zoom = 1.5f;
             },
             [](Controls& u) { u.mSizeModeBox->setCurrentIndex(1); },
             [](const DocData& d, Controls&) {
                 EXPECT_EQ(d.pixelsPerCell, 2);
                 EXPECT_EQ(d.pixelScale, 1);
             }},
        Edge{"MaskSliderAt3StoresFullFade", nothing,
             [](Controls& u) { u.mMaskSlider->setValue(3); },
             [](const DocData& d, Controls&) { EXPECT_EQ(d.wrapPreview, 127); }},
        Edge{"MaskSliderAt1StoresAThird", [](DocData& d) { d.wrapPreview = 127; },
             [](Controls& u) { u.mMaskSlider->setValue(1); },
             [](const DocData& d, Controls&) { EXPECT_EQ(d.wrapPreview, 42); }},
        Edge{"AStoredThirdShowsAsStep1", [](DocData& d) { d.wrapPreview = 42; },
             [](Controls&) {},
             [](const DocData&, Controls& u) { EXPECT_EQ(u.mMaskSlider->value(), 1); }},
        Edge{"GridOpacity250IsHalfAlpha", [](DocData& d) { d.gridColor = 0xFF102030u; },
             [](Controls& u) { u.mOutlineWidthSlider->setValue(250); },
             [](const DocData& d, Controls&) { EXPECT_EQ(d.gridColor, 0x7F102030u); }},
        Edge{"NoGuideGridGreysTheGridColour",
             [](DocData& d) {
                 // Both grid flags are set to off here, so the opacity slider has nothing to act
                 // on and the colour button loses its swatch.
                 d.gridDisabled = 1;
                 d.showPixelGrid = 0;
             },
             [](Controls&) {},
             [](const DocData&, Controls& u) {
                 EXPECT_FALSE(u.mOutlineWidthSlider->isEnabled());
                 EXPECT_EQ(u.mColorPickButton->styleSheet(), "background:none;");
             }},
        Edge{"NoResolutionLeavesTheOverviewEmpty", [](DocData& d) { d.pixelsPerCell = 0; },
             [](Controls&) {},
             [](const DocData&, Controls& p) { EXPECT_TRUE(p.mImageInfoBox->text().isEmpty()); }},
        Edge{"TheOverviewShowsGridAndScaledImage",
             [](DocData& d) {
                 d.setCanvasRect(0, 0, 6, 4);
                 d.pixelsPerCell = 10;
                 d.pixelScale = 2;
             },
             [](Controls&) {},
             [](const DocData&, Controls& p) {
                 // The text is matched by fragments: the grid's pixel size, the canvas in cells,
                 // then the image at its scale. The pixel counts in front of " pixels" are not
                 // checked.
                 const QString text = p.mImageInfoBox->text();
                 EXPECT_TRUE(text.contains(QString(" pixels<br>6 x 4 favels<br>"))) << text.toStdString();
                 EXPECT_TRUE(text.contains("@ 2x =<BR>")) << text.toStdString();
                 EXPECT_TRUE(text.endsWith(" pixels</span>")) << text.toStdString();
             }},
        Edge{"VectorModeHidesThePixelOptions", [](DocData& d) { d.vectorMode = 1; },
             [](Controls&) {},
             [](const DocData&, Controls& u) {
                 // isHidden() tells whether the widget itself was hidden. isVisible() would be
                 // false in either mode, since the fixture never shows its window.
                 EXPECT_TRUE(u.mPixelWidget->isHidden());
                 EXPECT_FALSE(u.mResolutionBox->isEnabled());
                 EXPECT_TRUE(u.mVectorRadio->isChecked());
             }}),
    [](const ::testing::TestParamInfo<Edge>& info) { return std::string(info.param.name); });

TEST_F(DocumentPanel, TheEvenSizeWarningNeedsAWrappedLayerAndAnOddSize)
{
    struct Case {
        int tiling, width;
        bool warns;
    };
    // The height stays at 6, so the width alone decides whether a size is odd. The cases cover odd
    // without wrapping, odd and even with tiling 1, and odd with tiling 2.
    for (const Case c : {Case{0, 7, false}, Case{1, 7, true}, Case{1, 6, false}, Case{2, 5, true}}) {
        app().getLayer(0)->mStatic.tilingMode = c.tiling;
        app().setCanvasSize(c.width, 6);
        page->updateUI();
        EXPECT_EQ(!ui().mEvenWarning->isHidden(), c.warns) << "tiling " << c.tiling << ", width " << c.width;
        // The placeholder follows the warning: the two are shown together and hidden together.
        EXPECT_EQ(ui().mEvenPlaceholder->isHidden(), ui().mEvenWarning->isHidden());
    }
}

TEST_F(DocumentPanel, OnlyTheTransparentBoxTurnsTheTransparencyBit)
{
    // Bit 0 of canvasMode is the transparency and the rest must survive a click: 2 becomes 3 and
    // then 2 again. Later the same box takes 1 to 0, with no other bit set.
    doc().canvasMode = 2;
    page->updateUI();
    EXPECT_FALSE(ui().mTransparentCanvasBox->isChecked());
    ui().mShowGridButton->click();
    ui().mAABox->click();
    EXPECT_EQ(doc().canvasMode, 2) << "another box of the page drops no canvas image";
    ui().mTransparentCanvasBox->click();
    EXPECT_EQ(doc().canvasMode, 3);
    EXPECT_TRUE(ui().mTransparentCanvasBox->isChecked());
    EXPECT_FALSE(ui().mCanvasColorButton->isEnabled());
    ui().mTransparentCanvasBox->click();
    EXPECT_EQ(doc().canvasMode, 2);
    doc().canvasMode = 1;
    page->updateUI();
    EXPECT_TRUE(ui().mTransparentCanvasBox->isChecked());
    ui().mTransparentCanvasBox->click();
    EXPECT_EQ(doc().canvasMode, 0);
    EXPECT_TRUE(ui().mCanvasColorButton->isEnabled());
}

TEST_F(DocumentPanel, ADragAndItsReleaseMakeOneUndoStep)
{
    const uint32_t before = doc().gridColor;
    ZwLabeledSlider* slider = ui().mOutlineWidthSlider;
    slider->setSliderDown(true);
    // Each value changes the document at once, but the undo record waits for the slider to be let
    // go.
    for (int value : {100, 200, 300, 400})
        slider->setValue(value);
    EXPECT_EQ(settingsRecords(), 0) << "a drag records nothing until its release";
    slider->setSliderDown(false);
    EXPECT_EQ(settingsRecords(), 1);
    // The top byte is the alpha. 400 * 255 / 500 gives 204, and the table's 250 gives 127.5, cut
    // down to 127 (0x7F).
    EXPECT_EQ(doc().gridColor >> 24, 204u);
    // One undo must reach the colour from before the whole drag, not the one left by the previous
    // value, 300.
    app().undo(true);
    EXPECT_EQ(doc().gridColor, before);
}

TEST_F(DocumentPanel, TheModeChangesRecordTheirOwnUndoState)
{
    ui().mVectorRadio->click();
    EXPECT_EQ(doc().vectorMode, 1);
    EXPECT_EQ(settingsRecords(), 1);
    ui().mPixelRadio->click();
    EXPECT_EQ(doc().vectorMode, 0);
    EXPECT_EQ(settingsRecords(), 2);
}

TEST_F(DocumentPanel, ThePageIsTallerByThePixelOptionsInPixelMode)
{
    doc().vectorMode = 1;
    page->updateUI();
    // The vector height is the base for the comparison. updateUI() sets the height anew for each
    // mode, and equal minimum and maximum mean the page cannot be stretched.
    const int vector = page->maximumHeight();
    doc().vectorMode = 0;
    page->updateUI();
    EXPECT_EQ(page->maximumHeight() - vector, ui().mPixelFrame->minimumHeight());
    EXPECT_EQ(page->minimumHeight(), page->maximumHeight());
}

} // namespace
