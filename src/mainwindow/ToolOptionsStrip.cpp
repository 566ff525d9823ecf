/*
 * Builds the strip's option pages and switches between them. setup() makes one blank page per
 * slot, lays the forms on them and lets related tools share a page, which deletes the blank ones
 * they replace. Controls then report in two ways: buttons and opacity controls go to the window's
 * dispatcher by slot name, while the other values go to the strip's own slots. The order in
 * setup() matters, because later steps read the brush bar and forms made by earlier ones. After
 * that, toolChanged() shows the page stored for the tool and hides the rest.
 */
#include "mainwindow/ToolOptionsStrip.h"

#include "brush/BrushEditorWidget.h"
#include "brush/BrushTopWidget.h"
#include "brush/PixelBrush.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UtilIcons.h"
#include "panels/ButtonPictures.h"
#include "panels/ToolGroupButton.h"
#include "render/GLWidget.h"
#include "ui_BrushToolWidget.h"
#include "ui_ColorDropToolWidget.h"
#include "ui_CropToolWidget.h"
#include "ui_FreeTransformToolWidget.h"
#include "ui_GradientToolWidget.h"
#include "ui_GridToolWidget.h"
#include "ui_LayerTransformToolWidget.h"
#include "ui_MainWindow.h"
#include "ui_ZoomToolWidget.h"

#include <QLayout>

namespace {

// A relative path, so the pictures are found from the working directory.
const std::string kUI = "./Resources/ui/";

// Connects the signal to the window's slot of that name; a window without the slot
// gets no connection rather than a failed one.
void connectToWindow(QObject* control, const char* signal, QObject& window, const char* slot)
{
    // SLOT() puts a one-digit code before the signature, so slot + 1 turns "1menuItem()" into
    // "menuItem()", the form that indexOfSlot() expects. The connection below needs the full
    // string with its digit.
    if (window.metaObject()->indexOfSlot(QMetaObject::normalizedSignature(slot + 1)) < 0) {
        Loggin::instance()(LOG_INFO, "The window has no slot %s yet\n", slot + 1);
        return;
    }
    QObject::connect(control, signal, &window, slot);
}

// Each button's click to the window's menu dispatcher.
void dispatchClicks(QObject& window, std::initializer_list<QAbstractButton*> buttons)
{
    for (QAbstractButton* button : buttons)
        connectToWindow(button, SIGNAL(clicked()), window, SLOT(menuItem()));
}

void dispatchOpacity(QObject& window, QSlider* slider, QSpinBox* box)
{
    // The casts give both controls one common type, without which the braced list would not
    // compile. Slider and box reach the same slot, which has to tell them apart by sender.
    for (QObject* control : {static_cast<QObject*>(slider), static_cast<QObject*>(box)})
        connectToWindow(control, SIGNAL(valueChanged(int)), window, SLOT(alphaValueChanged(int)));
}

} // namespace

ToolOptionsStrip::ToolOptionsStrip(Ui_MainWindow& form, FavelApp& app, BrushEditorWidget& brushPage, Window window)
    : mForm(form), mApp(app), mBrushPage(brushPage), mWindow(std::move(window))
{
}

// Defined here, where the ui headers are included: the unique_ptr members need the complete form
// types to delete them, and the class's header only declares those types.
ToolOptionsStrip::~ToolOptionsStrip() = default;

// Call once, before toolChanged() or any form accessor, since those use the pages and forms made
// here. The brush bar comes before the gradient form, which copies its blending list, and
// redirectKeys() comes last because it reads boxes from four of the forms.
void ToolOptionsStrip::setup()
{
    ScopedBlock scope("setupToolOptionsWindow");
    finishToolColumn();
    QLayout* spot = mForm.mToolSpot->layout();
    // The reference lets each new page be stored in its slot. Every slot gets a page of its own
    // first, so the array holds no null when share() later swaps some of them.
    for (QWidget*& page : mPages) {
        page = new QWidget(mForm.mTopArea);
        spot->addWidget(page);
    }
    mBrushBar = new BrushTopWidget(mForm.mTopArea, mApp,
                                   {mWindow.reloadGUIValues, mWindow.hasTablet, mWindow.makeKeyRedirect});
    mBrushPage.setPressureMenu(mBrushBar->pressureMenu());
    mBrushPage.setTopUI(&mBrushBar->form());
    spot->addWidget(mBrushBar);
    // Six tools show the brush bar itself, so their blank pages are deleted and their slots all
    // point to the bar.
    share({FavelApp::PAINT, FavelApp::ERASE, FavelApp::LINE, FavelApp::SIMPLE_POLYGON, FavelApp::TWO_AXIS_POLYGON,
           FavelApp::SELECT},
          mBrushBar);
    dispatchClicks(mWindow.dispatcher, {mForm.mSelectFavelsBox, mForm.mSelectPixelsBox});
    setupGradientForm();
    setupColorDropForm();
    setupGridForm();
    setupZoomForm();
    setupCropForm();
    setupLayerTransformForm();
    setupFreeTransformForm();
    tintPressedIcons();
    redirectKeys();
}

void ToolOptionsStrip::finishToolColumn()
{
    struct Entry {
        ToolGroupButton* group;
        int tool;
        const char* name;
        const char* icon;
    };
    // Several rows name the same group button, and the loop adds them in table order. The icon is
    // a base name without an extension: "line" becomes "./Resources/ui/line".
    const Entry entries[] = {
        {mForm.mLineButton, FavelApp::LINE, "Line", "line"},
        {mForm.mLineButton, FavelApp::SIMPLE_POLYGON, "Shape", "circle"},
        {mForm.mLineButton, FavelApp::TWO_AXIS_POLYGON, "Super Shape", "circle_iso"},
        {mForm.mFillButton, FavelApp::FILL, "Fill", "fill"},
        {mForm.mFillButton, FavelApp::GRADIENT, "Gradient", "gradient"},
        {mForm.mFillButton, FavelApp::NOISE, "Noise", "noise"},
        {mForm.mSelectButton, FavelApp::MARQUEE_SELECT, "Marquee Select", "marquee"},
        {mForm.mSelectButton, FavelApp::MAGIC_WAND, "Magic Wand", "wand"},
        {mForm.mSelectButton, FavelApp::SELECT, "Select", "select"},
        {mForm.mSelectButton, FavelApp::POLYGON_SELECT, "Poly Select", "polyLasso"},
        {mForm.mSelectButton, FavelApp::LASSO_SELECT, "Lasso Select", "lasso"},
    };
    for (const Entry& e : entries)
        e.group->addTool(e.tool, e.name, kUI + e.icon);

    const std::pair<QAbstractButton*, const char*> sheets[] = {
        {mForm.mPaintButton, "brush"},          {mForm.mLayerTransformButton, "layertransform"},
        {mForm.mColorDropButton, "dropper"},    {mForm.mGridPaintButton, "outline"},
        {mForm.mFavelButton, "favel"},          {mForm.mLineButton, "line"},
        {mForm.mFreeTransformButton, "freetransform"}, {mForm.mSelectFavelsBox, "selectFavels"},
        {mForm.mSelectPixelsBox, "selectPixels"}, {mForm.mPanButton, "pan"},
        {mForm.mZoomButton, "zoom"},            {mForm.mEraseButton, "erase"},
        {mForm.mExportOptionsButton, "cam"},    {mForm.mGridButton, "favelgrid"},
        {mForm.mPixelGridButton, "pixelgrid"},  {mForm.mGlowButton, "glow"},
    };
    for (const auto& [button, base] : sheets)
        ButtonPictures::instance().show(*button, base);
}

void ToolOptionsStrip::share(std::initializer_list<int> tools, QWidget* page)
{
    // A slot that already holds the page is left alone, so the page being shared is not deleted.
    // Deleting a blank page also takes it out of the layout. A page that several slots hold must
    // not be replaced here, since deleting it through one slot would leave the others dangling.
    for (int slot : tools) {
        if (mPages[slot] != page)
            delete mPages[slot];
        mPages[slot] = page;
    }
}

void ToolOptionsStrip::setupGradientForm()
{
    mGradient = std::make_unique<Ui_GradientToolWidget>();
    Ui_GradientToolWidget& form = *mGradient;
    form.setupUi(mPages[FavelApp::GRADIENT]);
    QComboBox* barBlending = mBrushBar->form().mBlendingBox;
    form.mBlendingBox->clear();
    // The items are copied in the bar's order, so that an index means the same blending mode in
    // both boxes. The mirroring below passes only the index and depends on this.
    for (int i = 0; i < barBlending->count(); ++i)
        form.mBlendingBox->addItem(barBlending->itemText(i));
    // Fill, magic wand and noise now point to the gradient page, so four slots hold one widget.
    // toolChanged() hides the parts that do not suit the tool.
    share({FavelApp::FILL, FavelApp::MAGIC_WAND, FavelApp::NOISE}, mPages[FavelApp::GRADIENT]);

    // The const int& overload is the slot that adds sender() and forwards to the QObject*
    // overload, which is how one method can serve many controls.
    connect(form.mTolerance, &QSlider::valueChanged, this, qOverload<const int&>(&ToolOptionsStrip::numberBoxChanged));
    connect(form.mTolBox, qOverload<int>(&QSpinBox::valueChanged), this,
            qOverload<const int&>(&ToolOptionsStrip::numberBoxChanged));
    for (QCheckBox* box : {form.mContiguousBox, form.mAllLayersBox, form.mReverseBox})
        connect(box, &QCheckBox::stateChanged, this, qOverload<const int&>(&ToolOptionsStrip::hitCheckBox));
    // The two blending boxes mirror each other; an unchanged index emits nothing, so they stop there.
    const auto indexChanged = qOverload<int>(&QComboBox::currentIndexChanged);
    connect(form.mBlendingBox, indexChanged, barBlending, &QComboBox::setCurrentIndex);
    connect(barBlending, indexChanged, form.mBlendingBox, &QComboBox::setCurrentIndex);
    dispatchOpacity(mWindow.dispatcher, form.mAlphaSlider, form.mAlphaBox);
    dispatchClicks(mWindow.dispatcher, {form.mLinearButton, form.mShapeBurstButton, form.mFGBGButton, form.mFGTransparentButton});
}

void ToolOptionsStrip::setupColorDropForm()
{
    mColorDrop = std::make_unique<Ui_ColorDropToolWidget>();
    Ui_ColorDropToolWidget& form = *mColorDrop;
    form.setupUi(mPages[FavelApp::COLOR_DROP]);
    // The boxes are set before they are connected. hitCheckBox() reads the layer transform form,
    // which setup() makes only later, so a signal from here would reach a null pointer.
    form.mWYSIWYGBox->setChecked(mApp.mDropFinalColor);
    form.mSwitchBackBox->setChecked(mApp.mDropReturnToPrevious);
    for (QCheckBox* box : {form.mWYSIWYGBox, form.mSampleTextureBox, form.mSampleColorBox, form.mSampleOpacityBox,
                           form.mSwitchBackBox})
        connect(box, &QCheckBox::stateChanged, this, qOverload<const int&>(&ToolOptionsStrip::hitCheckBox));
    dispatchClicks(mWindow.dispatcher, {form.mScreenPickButton});
    form.mSwitchBackBox->hide();
}

void ToolOptionsStrip::setupGridForm()
{
    mGrid = std::make_unique<Ui_GridToolWidget>();
    Ui_GridToolWidget& form = *mGrid;
    form.setupUi(mPages[FavelApp::GRID_PAINT]);
    dispatchClicks(mWindow.dispatcher, {form.mNormalButton, form.mEraseButton, form.mFillButton, form.mFillEraseButton});
    // Spinner and slider share one slot, which copies the sender's width to the partner and then
    // stores it as the outline width.
    connect(form.mLineWidthSpinner, qOverload<int>(&QSpinBox::valueChanged), this,
            qOverload<const int&>(&ToolOptionsStrip::toolSliderChanged));
    connect(form.mLineWidthSlider, &QSlider::valueChanged, this, qOverload<const int&>(&ToolOptionsStrip::toolSliderChanged));
    dispatchOpacity(mWindow.dispatcher, form.mAlphaSlider, form.mAlphaBox);
    share({FavelApp::GRID_ERASE}, mPages[FavelApp::GRID_PAINT]);
}

void ToolOptionsStrip::setupZoomForm()
{
    // Only the ZOOM_OUT page is deleted; the ZOOM_IN page survives and receives the form below.
    share({FavelApp::ZOOM_OUT}, mPages[FavelApp::ZOOM_IN]);
    mZoom = std::make_unique<Ui_ZoomToolWidget>();
    Ui_ZoomToolWidget& form = *mZoom;
    form.setupUi(mPages[FavelApp::ZOOM_IN]);
    dispatchClicks(mWindow.dispatcher,
                   {form.mInButton, form.mOutButton, form.mZoomCanvasButton, form.mZoomFrameButton, form.mZoomPixelButton});
}

void ToolOptionsStrip::setupCropForm()
{
    mCrop = std::make_unique<Ui_CropToolWidget>();
    Ui_CropToolWidget& form = *mCrop;
    form.setupUi(mPages[FavelApp::FRAMING]);
    const auto intSlot = qOverload<const int&>(&ToolOptionsStrip::numberBoxChanged);
    connect(form.mImageCropModeBox, qOverload<int>(&QComboBox::currentIndexChanged), this, intSlot);
    // Width and height lead to the same branch of numberBoxChanged(), which reads both boxes
    // whichever one changed.
    connect(form.mWidthBox, qOverload<int>(&QSpinBox::valueChanged), this, intSlot);
    connect(form.mHeightBox, qOverload<int>(&QSpinBox::valueChanged), this, intSlot);
    dispatchClicks(mWindow.dispatcher, {form.mUpdateFocusButton, form.mCenterOnSelectionButton, form.mClearFocusButton});
    // The slider goes to toolSliderChanged(), which stores a hundredth of its value as the mask
    // opacity: 50 becomes 0.5.
    connect(form.mMaskOpacitySlider, &QSlider::valueChanged, this, qOverload<const int&>(&ToolOptionsStrip::toolSliderChanged));
}

void ToolOptionsStrip::setupLayerTransformForm()
{
    mLayerTransform = std::make_unique<Ui_LayerTransformToolWidget>();
    Ui_LayerTransformToolWidget& form = *mLayerTransform;
    form.setupUi(mPages[FavelApp::LAYER_TRANSFORM]);
    form.mResetLever->setFixedSize(50, 20);
    dispatchClicks(mWindow.dispatcher, {form.mAlignToGridButton, form.mRecenterButton});
    // Checked before the connection, so that showing the preference does not run hitCheckBox() and
    // write it back.
    form.mAutoPanBox->setChecked(Prefs::instance().LayerTransformAutoPan);
    connect(form.mAutoPanBox, &QCheckBox::stateChanged, this, qOverload<const int&>(&ToolOptionsStrip::hitCheckBox));
    dispatchClicks(mWindow.dispatcher, {form.mResetLever});
    // These boxes send doubles, so they need the const double& overload. A change in one of them
    // sends all five values to the layer.
    for (QDoubleSpinBox* box : {form.itsmyxbox, form.itsyourybox, form.mAngleBox, form.mScaleXBox, form.mScaleYBox})
        connect(box, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                qOverload<const double&>(&ToolOptionsStrip::numberBoxChanged));
}

// Only lays out the form. Its buttons and sampling box are connected at the end of
// tintPressedIcons(), so that method has to run as well.
void ToolOptionsStrip::setupFreeTransformForm()
{
    mFreeTransform = std::make_unique<Ui_FreeTransformToolWidget>();
    mFreeTransform->setupUi(mPages[FavelApp::FREE_TRANSFORM]);
}

void ToolOptionsStrip::tintPressedIcons()
{
    // Reads the free transform, zoom and grid forms, so it must run after their setup. Each widget
    // is listed with the pictures to recolor in its stylesheet, one or three of them.
    const std::pair<QWidget*, std::vector<const char*>> icons[] = {
        {mFreeTransform->mFreeTransformButton, {"freetransform_press.png"}},
        {mFreeTransform->mSelectFavelsBox, {"selectFavels_press.png"}},
        {mFreeTransform->mSelectPixelsBox, {"selectPixels_press.png"}},
        {mZoom->mInButton, {"zoom_in_press.png"}},
        {mZoom->mOutButton, {"zoom_out_press.png"}},
        {mGrid->mFillButton, {"outline_fill_normal.png", "outline_fill_press.png", "outline_fill_over.png"}},
        {mGrid->mEraseButton, {"outline_erase_normal.png", "outline_erase_press.png", "outline_erase_over.png"}},
        {mGrid->mNormalButton, {"outline_draw_normal.png", "outline_draw_press.png", "outline_draw_over.png"}},
        {mGrid->mFillEraseButton,
         {"outline_fillerase_normal.png", "outline_fillerase_press.png", "outline_fillerase_over.png"}},
    };
    for (const auto& [widget, names] : icons) {
        std::vector<std::string> paths;
        for (const char* name : names)
            paths.push_back(kUI + name);
        Util::recolorIconsInStylesheet(widget, paths);
    }

    Ui_FreeTransformToolWidget& form = *mFreeTransform;
    dispatchClicks(mWindow.dispatcher, {form.mResetLever});
    // Set before its connection, so that showing the preference does not write it back.
    form.mSampleMethodBox->setCurrentIndex(Prefs::instance().PixelFreeTranformSampleMode);
    connect(form.mSampleMethodBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            qOverload<const int&>(&ToolOptionsStrip::numberBoxChanged));
    dispatchClicks(mWindow.dispatcher, {form.mApplyButton});
}

void ToolOptionsStrip::redirectKeys()
{
    // An empty function means that the window wants no redirection, and the boxes then keep their
    // usual key handling.
    if (!mWindow.makeKeyRedirect)
        return;
    QWidget* const boxes[] = {mGradient->mAlphaBox,         mGradient->mTolBox,         mLayerTransform->itsmyxbox,
                              mLayerTransform->itsyourybox, mLayerTransform->mScaleXBox, mLayerTransform->mScaleYBox,
                              mLayerTransform->mAngleBox,   mGrid->mAlphaBox,           mGrid->mLineWidthSpinner,
                              mCrop->mHeightBox,            mCrop->mWidthBox};
    for (QWidget* box : boxes) {
        // installEventFilter() does not take ownership, so mKeyRedirects keeps each filter alive.
        // When the vector grows it moves the pointers, not the filters, so the addresses already
        // installed stay valid.
        mKeyRedirects.push_back(mWindow.makeKeyRedirect());
        box->installEventFilter(mKeyRedirects.back().get());
    }
}

// tool indexes mPages directly, so it must be a slot from 0 to 23. A temporary tool changes the
// page and refreshes the values, but leaves the column's buttons and the optional gradient
// controls as they were.
void ToolOptionsStrip::toolChanged(int tool, bool temporary)
{
    ScopedBlock scope("toolChanged");
    if (mApp.imageCelSelected())
        if (PixelBrush* brush = mApp.getCurrentToolAsPixelBrush())
            brush->updateBrushPreviewIcon();
    QWidget* shown = mPages[tool];
    // Pages are compared by pointer, not by slot, because shared pages appear several times. Going
    // from PAINT to ERASE, both slots hold the brush bar, so it is never hidden on the way.
    for (QWidget* page : mPages)
        if (page != shown)
            page->hide();
    shown->show();
    if (!temporary) {
        const bool opacity = !mApp.usingNoAlphaTool();
        mGradient->mAlphaSlider->setVisible(opacity);
        mGradient->mAlphaBox->setVisible(opacity);
        const std::pair<int, QAbstractButton*> column[] = {
            {FavelApp::PAINT, mForm.mPaintButton},          {FavelApp::PAN, mForm.mPanButton},
            {FavelApp::ERASE, mForm.mEraseButton},          {FavelApp::LINE, mForm.mLineButton},
            {FavelApp::GRID_PAINT, mForm.mGridPaintButton}, {FavelApp::ZOOM_IN, mForm.mZoomButton},
            {FavelApp::LAYER_TRANSFORM, mForm.mLayerTransformButton}};
        // Tools outside this table check nothing here; some of them are handled by the lines
        // below.
        for (const auto& [slot, button] : column)
            if (slot == tool)
                button->setChecked(true);
        mForm.mFillButton->updateUI();
        mForm.mSelectButton->updateUI();
        mForm.mFreeTransformButton->setChecked(tool == FavelApp::FREE_TRANSFORM);
        // After the groups, which uncheck themselves for a tool outside them.
        if (tool == FavelApp::COLOR_DROP)
            mForm.mColorDropButton->setChecked(true);
        if (tool == FavelApp::SELECT)
            mForm.mSelectButton->setChecked(true);
        // The shared page shows the type box for GRADIENT alone and mFGWidget for GRADIENT and
        // NOISE; for other tools both are hidden.
        mGradient->mGradientTypeBox->setVisible(tool == FavelApp::GRADIENT);
        mGradient->mFGWidget->setVisible(tool == FavelApp::GRADIENT || tool == FavelApp::NOISE);
    }
    // Runs for temporary tools too, since their page is now visible and must show current values.
    mWindow.reloadGUIValues(false);
    mWindow.updateAlphaSliders(mApp.getAlpha());
    mForm.mGLWidget->setNeedsRepaint();
}
