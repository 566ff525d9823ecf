/*
 * Keeps the glow controls, the document's glow fields and the preview picture in step. An edit
 * arrives in one of the two changeValue slots, which tell the controls apart by sender(), store
 * the value, set the partner control and ask for a redraw; updateUI goes the other way. Both
 * directions set updating, because setting a control emits its change signal at once. A new
 * pattern, be it preset, file or drop, is loaded first and then shown by updateGlowImage, which
 * reads the document's pattern buffer.
 */
#include "panels/GlowWidget.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UserFolders.h"
#include "foundation/UtilDesktop.h"
#include "foundation/UtilFileDialogs.h"
#include "foundation/UtilFileTypes.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilWidgets.h"
#include "io/ImageCodec.h"
#include "panels/PanelHost.h"
#include "render/GLResources.h"

#include "ui_GlowWidget.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImageReader>
#include <QMimeData>
#include <QSignalBlocker>

namespace {

FavelApp& app() { return FavelApp::instance(); }
DocData& doc() { return app().getDocData(); }

void redraw(const char* reason) { Util::redrawMainViewport(reason, true, false); }

// A preset's picture; null when the file is no image of an allowed size.
QImage presetImage(const std::string& path)
{
    // The size comes from the image header, so an oversized file is turned away before read()
    // decodes its pixels. A size that cannot be read is invalid and drops the file too.
    QImageReader reader(QString::fromStdString(path));
    const QSize size = reader.size();
    if (!size.isValid() || !ImageCodec::sizeAllowed(size.width(), size.height()))
        return QImage();
    return reader.read();
}

} // namespace

// The form is set up first, since the amount factor is read from its slider. Connections come in
// pairs: the change signal edits live, and the release or editing-finished signal, which setting a
// value from code does not emit, records the undo state.
GlowWidget::GlowWidget(PanelHost& host, QWidget* parent)
    : FFGItem(parent)
    , mAddOnGlowFolder(Util::addOnsDirectory() + "Glow Presets/")
    , mHost(host)
    , ui(new Ui::GlowWidget)
{
    ui->setupUi(this);
    // Scales the stored amount so that the slider's top end reads 100. With a top of 0.5 the
    // factor is 200, and a stored 0.25 shows as 50.
    mAmountToShown = 100.0f / ui->mGlowAmountSlider->sliderValueToAdjustedValue(ui->mGlowAmountSlider->maximum());
    using Int = void (GlowWidget::*)(const int&);
    using Double = void (GlowWidget::*)(const double&);
    const Int byInt = &GlowWidget::changeValue;
    const Double byDouble = &GlowWidget::changeValue;
    for (QCheckBox* box : {ui->mInvertGlowBox, ui->mGlowEnabledBox}) {
        connect(box, &QCheckBox::stateChanged, this, byInt);
        connect(box, &QCheckBox::released, this, &GlowWidget::addUndoState);
    }
    for (ZwLabeledSlider* slider : {ui->mGlowAmountSlider, ui->mGlowRadiusSlider}) {
        connect(slider, &QSlider::valueChanged, this, byInt);
        connect(slider, &QSlider::sliderReleased, this, &GlowWidget::addUndoState);
    }
    for (QDoubleSpinBox* box : {ui->mGlowRadiusSpinner, ui->mGlowAmountSpinner}) {
        connect(box, qOverload<double>(&QDoubleSpinBox::valueChanged), this, byDouble);
        connect(box, &QDoubleSpinBox::editingFinished, this, &GlowWidget::addUndoState);
    }
    connect(ui->mLoadGlowButton, &QPushButton::clicked, this, &GlowWidget::hitButton);
    connect(ui->mTemplatesBox, qOverload<int>(&QComboBox::currentIndexChanged), this, byInt);
    setMinimumHeight(height());
    Util::dewheelWidgetContents(this);
}

GlowWidget::~GlowWidget() = default;

// updating stays set through all the setters, so that the changeValue slots return instead of
// writing half-refreshed control values back into the document.
void GlowWidget::updateUI()
{
    updating = true;
    const DocData& d = doc();
    ui->mGlowRadiusSlider->setAdjustedValue(d.glowRadius);
    ui->mGlowRadiusSpinner->setValue(double(d.glowRadius));
    ui->mGlowAmountSlider->setAdjustedValue(d.glowAmount);
    ui->mGlowAmountSpinner->setValue(double(d.glowAmount * mAmountToShown));
    ui->mInvertGlowBox->setChecked(d.glowInvert != 0);
    ui->mGlowEnabledBox->setChecked(d.glowOff == 0);
    updating = false;
    enableGlowables();
}

void GlowWidget::enableGlowables() { ui->mGlowables->setEnabled(doc().glowOff == 0); }

// updateUI does not touch the preview, so a newly loaded document's pattern is drawn here.
void GlowWidget::fileWasLoaded() { updateGlowImage(); }

void GlowWidget::hitButton()
{
    if (sender() == ui->mLoadGlowButton)
        loadCustomGlow();
}

void GlowWidget::addUndoState() { app().createDocDataUndoState(false, false); }

// The argument is ignored; values are read from the controls. The preset box is handled before the
// updating test, so only a signal blocker keeps it quiet while code changes its index.
void GlowWidget::changeValue(const int&)
{
    QObject* caller = sender();
    if (caller == ui->mTemplatesBox) {
        choosePreset();
        return;
    }
    if (updating)
        return;
    updating = true;
    DocData& d = doc();
    // Each slider fills its spin box, whose signal comes back to the double overload and stops at
    // updating. The check boxes need no branch, as both are stored below on every pass.
    if (caller == ui->mGlowAmountSlider) {
        const float amount = ui->mGlowAmountSlider->adjustedValue();
        ui->mGlowAmountSpinner->setValue(double(amount * mAmountToShown));
        app().setGlow(amount);
    } else if (caller == ui->mGlowRadiusSlider) {
        d.glowRadius = ui->mGlowRadiusSlider->adjustedValue();
        ui->mGlowRadiusSpinner->setValue(double(d.glowRadius));
    }
    d.glowOff = !ui->mGlowEnabledBox->isChecked();
    d.glowInvert = ui->mInvertGlowBox->isChecked();
    redraw("Value changed in GlowWidget");
    updating = false;
    if (caller == ui->mGlowEnabledBox)
        Util::updateGUIValues(true);
    enableGlowables();
    update();
}

// The grid's first item is the built-in pattern, whatever its file holds.
void GlowWidget::choosePreset()
{
    // Read before the box is reset to row 0; an index outside mPresets leaves the pattern as it
    // is.
    const int k = ui->mTemplatesBox->getGridSelection();
    {
        // The box shows "Preset Glow" again; that is no new choice.
        const QSignalBlocker quiet(ui->mTemplatesBox);
        ui->mTemplatesBox->setCurrentIndex(0);
    }
    if (k < 0 || k >= int(mPresets.size()))
        return;
    if (k == 0) {
        restoreGlow();
        return;
    }
    app().loadGlowPattern(mPresets[size_t(k)]);
    redraw("Custom Glow selected");
    updateGlowImage();
}

// The amount is divided by the display factor before it is stored: with a factor of 200, a typed
// 50 becomes 0.25. Without updating, the slider would answer with its own whole-step position and
// could replace the typed number with a rounded one.
void GlowWidget::changeValue(const double& value)
{
    if (updating)
        return;
    updating = true;
    if (sender() == ui->mGlowRadiusSpinner) {
        doc().glowRadius = float(value);
        ui->mGlowRadiusSlider->setAdjustedValue(float(value));
    } else if (sender() == ui->mGlowAmountSpinner) {
        app().setGlow(float(value) / mAmountToShown);
        ui->mGlowAmountSlider->setAdjustedValue(float(value) / mAmountToShown);
    }
    updating = false;
    enableGlowables();
    redraw("Value changed in GlowWidget");
}

void GlowWidget::updateInterfaceForCurrentVersion()
{
    Loggin& log = Loggin::instance();
    log(LOG_ECHO, "Updating drawers list in renderoptions\n");
    std::vector<std::string> names = Util::listDir(mGlowFolder, false);
    // Add-on entries carry a leading + until the path is built: "+Soft.png" becomes the add-on
    // folder plus "Soft.png", shown as "Soft".
    for (const std::string& entry : Util::listDir(mAddOnGlowFolder, true)) {
        log(LOG_INFO, "Found add-on Glow:  %s\n", entry.c_str());
        names.push_back("+" + entry);
    }
    ZwGridComboBox* box = ui->mTemplatesBox;
    // Filling the box changes its index, and changeValue would take that for a choice of preset;
    // updating does not guard that branch.
    const QSignalBlocker quiet(box);
    // The combo box's rows are the grid's: row 0 names the box, the presets fill the rows below.
    box->clearGrid();
    box->addItem(QIcon(), "Preset Glow");
    mPresets.clear();
    for (const std::string& name : names) {
        if (name.find(".png") == std::string::npos || name[0] == '.')
            continue;
        const bool addOn = name[0] == '+';
        const std::string path = addOn ? mAddOnGlowFolder + name.substr(1) : mGlowFolder + name;
        const QImage image = presetImage(path);
        if (image.isNull())
            continue;
        // Only files that also get a grid cell are listed, so a grid index is an index into
        // mPresets too; choosePreset relies on that.
        mPresets.push_back(path);
        const QPixmap picture = QPixmap::fromImage(image);
        QIcon icon;
        // The same picture is set for every mode and state, because Qt would otherwise derive a
        // greyed icon for a disabled item.
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
            for (QIcon::State state : {QIcon::Off, QIcon::On})
                icon.addPixmap(picture, mode, state);
        const std::string shown = name.substr(addOn ? 1 : 0);
        const QString text = QString::fromStdString(shown.substr(0, shown.size() - 4));
        box->addItemToGrid(text, icon);
        box->setIconSize(QSize(64, 64));
    }
    box->setCurrentIndex(0);
    updating = false;
    log(LOG_INFO, "Done updating glowWidget\n");
}

void GlowWidget::restoreGlow()
{
    FavelApp& a = app();
    a.buildGlowTexture();
    // The next draw makes the glow texture from the rebuilt pattern.
    a.getGLResources().glowNeedsRefresh = true;
    a.clearCache();
    redraw("Glow restored");
    updateGlowImage();
}

void GlowWidget::updateGlowImage()
{
    ScopedBlock block("updateGlowImage");
    Loggin::instance()(LOG_INFO, "updating glow\n");
    const DocData& d = doc();
    if (!d.GPBuffer || !ImageCodec::sizeAllowed(d.glowPatternWidth, d.glowPatternHeight)) {
        Util::debuggerBreak("No glow buffer found...\n");
        return;
    }
    const QImage pattern = ImageCodec::wrapRGBA(d.GPBuffer, d.glowPatternWidth, d.glowPatternHeight);
    // The pattern is stretched to fill the preview exactly. Smooth scaling may hand back another
    // pixel format, so the result is converted to RGBA, four bytes a pixel, before its raw bytes
    // are passed on.
    const QImage scaled = pattern.scaled(ui->mGlowPreview->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGBA8888);
    Util::setWidgetBG(ui->mGlowPreview, scaled.constBits(), scaled.width(), scaled.height());
}

void GlowWidget::loadCustomGlow()
{
    ScopedBlock block("loadCustomGlow");
    const std::string path =
        Util::getOpenFileName("Select Image for Glow", app().getDocumentDirectory(), Util::imageFiles());
    if (!path.empty()) {
        Loggin::instance()(LOG_INFO, "Opened glow image %s\n", path.c_str());
        app().loadGlowPattern(path);
        redraw("Loaded custom glow");
        updateGlowImage();
    }
    mHost.focusOnFavels();
}

// Accepts whatever is dragged in; dropEvent does the sorting.
void GlowWidget::dragEnterEvent(QDragEnterEvent* event) { event->acceptProposedAction(); }

// Only a local image file becomes the pattern; anything else dropped is ignored.
void GlowWidget::dropEvent(QDropEvent* event)
{
    ScopedBlock block("dropEvent");
    Loggin::instance()(LOG_ECHO, "drop event on %s!\n", objectName().toLocal8Bit().constData());
    const QMimeData* data = event->mimeData();
    // The list is tested for emptiness before first() is used. Of several dropped files only the
    // first counts.
    if (!data || !data->hasUrls() || data->urls().isEmpty() || !data->urls().first().isLocalFile())
        return;
    const QString local = Util::unmangleYosemiteFilename(data->urls().first().toLocalFile());
    const std::string path = local.toLocal8Bit().toStdString();
    if (path.empty() || !Util::isImageFile(path) || isHidden())
        return;
    app().loadGlowPattern(path);
    updateGlowImage();
    redraw("File dropped onto GlowWidget");
}
