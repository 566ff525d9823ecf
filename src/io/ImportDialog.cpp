/*
 * Previews an image import directly in the document and then either records it for undo or takes
 * it back. The constructor saves the document's state, begin adds a layer and keeps the cel's
 * content, and setData stores the picture and converts it; they must run in that order. Each later
 * change of mode or scale converts the stored picture again into the current cel. Accepting writes
 * undo records from the saved state and the present one, then converts the remaining pictures into
 * the following frames. Rejecting restores the saved state and undoes the layer.
 */
#include "io/ImportDialog.h"

#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "files/UndoField.h"
#include "files/UndoLinker.h"
#include "files/UndoScopes.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "geometry/FavelDrawer.h"
#include "ui_ImportDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The cel's change from before, as an undo record of its own cel and frame.
void recordImport(FavelApp& app, Cel& cel, const BinaryData& before)
{
    UndoRecordScope scope(app, UndoField::ModifyCel, "Import Image");
    if (UndoField* record = scope.record()) {
        record->celsData.oldCel = before;
        // The new side is read from the cel at this moment, so the conversion must already have
        // run.
        record->celsData.newCel = cel.createSaveData(false, true);
        record->layerData.layer = cel.mProperties.layer;
        record->frameData.frame = cel.mProperties.firstFrame;
    }
}

void redraw(const char* reason)
{
    Util::redrawMainViewport(reason, true, false);
    Util::updateGUIValues(false);
}

} // namespace

ImportDialog::ImportDialog(FavelApp& app, QWidget* parent, QWidget* canvas)
    : QDialog(parent), ui(new Ui::ImportDialog), mApp(app), mCanvas(canvas)
{
    // Creates the widgets that every ui-> access below depends on.
    ui->setupUi(this);
    setWindowModality(Qt::ApplicationModal);
    for (QRadioButton* box : {ui->mOneToOneBox, ui->mScaledBox, ui->mSampledBox})
        connect(box, &QRadioButton::clicked, this, &ImportDialog::buttonPressed);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &ImportDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &ImportDialog::reject);
    connect(ui->mScaleFactorSpinner, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ImportDialog::valueChanged);
    mApp.copyToPrevoiusState();
    // Copied before glowOff is set, so it holds the user's own glow setting.
    mSettingsBefore = mApp.getDocData();
    mApp.getDocData().glowOff = 1;
    mLayerAdded = false;
}

ImportDialog::~ImportDialog() = default;

void ImportDialog::begin()
{
    mLayerAdded = false;
    Layer* layer = mApp.addLayer(Layer::LayerPlain);
    Loggin::instance()(LOG_ECHO, "Adding layer for image import (%i)!\n", layer ? layer->mNumber : -1);
    // The first picture belongs to frame 0; convertFurtherFrames counts on from there.
    mApp.setFrame(0);
    // Tells accept and reject whether there is a layer step to link to or to undo.
    mLayerAdded = layer != nullptr;
    Cel* cel = mApp.getCurrentCel();
    // Taken before the first preview, so one undo record covers however many previews follow.
    mBefore = cel ? cel->createSaveData(false, true) : BinaryData();
    FavelDrawer* drawer = mApp.getCurrentDrawer();
    ui->mSlowWarningBox->setVisible(drawer && drawer->getName() == "Custom");
}

void ImportDialog::setData(const ImageData& image)
{
    // Stored first, because calcMaxZoom measures it and may itself set off a conversion.
    mImage = image;
    calcMaxZoom();
    apply();
}

void ImportDialog::setData(const std::vector<ImageData>& images)
{
    mFurtherImages.clear();
    if (images.empty())
        return;
    setData(images.front());
    mFurtherImages.assign(images.begin() + 1, images.end());
}

int ImportDialog::mode() const
{
    if (ui->mSampledBox->isChecked())
        return FavelApp::Sampled;
    return ui->mScaledBox->isChecked() ? FavelApp::Scaled : FavelApp::OneToOne;
}

void ImportDialog::apply()
{
    // Converts from the stored original, not from the last preview, so repeated changes don't add
    // up losses.
    mApp.importImage(mImage, FavelApp::ImportMode(mode()), float(ui->mScaleFactorSpinner->value()));
    redraw("Import dialog accepted!");
}

void ImportDialog::buttonPressed()
{
    calcMaxZoom();
    apply();
}

void ImportDialog::valueChanged(double) { apply(); }

void ImportDialog::calcMaxZoom()
{
    FavelDrawer* drawer = mApp.getCurrentDrawer();
    if (drawer && mImage.width > 0 && mImage.height > 0) {
        const double cw = drawer->getColumnWidth(), rh = drawer->getRowHeight();
        const double mw = FavelApp::FAVEL_WIDTH, mh = FavelApp::FAVEL_HEIGHT;
        const double iw = mImage.width, ih = mImage.height;
        const double canvasAspect = (cw / rh) * mw / mh;
        const bool wider = iw / ih > canvasAspect;
        const double zx = wider ? mw * cw / iw : mw / iw, zy = wider ? mh / ih : rh * mh / ih;
        const double most = std::min(zx, zy);
        Loggin::instance()(LOG_ECHO, "Calculated max zoom of %.2f\n", most);
        // Lowering the maximum below the present value makes the spin box clamp it and emit
        // valueChanged, which runs apply from inside this call.
        ui->mScaleFactorSpinner->setMaximum(most);
    }
    const bool rescaled = !ui->mOneToOneBox->isChecked();
    // The factor can be edited only in a rescaling mode and when the document isn't sized in
    // pixels; the label follows the mode alone.
    ui->mScaleFactorSpinner->setEnabled(rescaled && !mApp.getDocData().sizeInPixels);
    ui->label_2->setEnabled(rescaled);
}

void ImportDialog::accept()
{
    Cel* cel = mApp.getCurrentCel();
    // Without a current cel nothing is recorded and the dialog stays open.
    if (!cel)
        return;
    // The links chain the records in order: added layer, cel, settings, then further frames.
    // Without an added layer the chain starts at the cel, so an unrelated earlier step isn't drawn
    // in.
    if (mLayerAdded)
        mApp.linkNextUndo();
    recordImport(mApp, *cel, mBefore);
    // The settings as they were (glow, canvas size) come back with the step's undo.
    {
        mApp.linkNextUndo();
        UndoRecordScope settings(mApp, UndoField::ModifyDocData, "Import Image");
        if (UndoField* record = settings.record()) {
            record->oldDocData = UndoField::plainDocData(mSettingsBefore);
            record->newDocData = UndoField::plainDocData(mApp.getDocData());
        }
    }
    if (!mFurtherImages.empty()) {
        mApp.linkNextUndo();
        convertFurtherFrames();
    }
    QDialog::accept();
    mFurtherImages.clear();
}

void ImportDialog::convertFurtherFrames()
{
    UndoLinker group(mApp, "Import Image Sequence", false);
    const int layer = mApp.getCurrentLayer();
    const FavelApp::ImportMode how = FavelApp::ImportMode(mode());
    const float scale = float(ui->mScaleFactorSpinner->value());
    for (size_t k = 0; k < mFurtherImages.size(); ++k) {
        // Picture 0 of the list goes to frame 1, as frame 0 holds the one previewed.
        const int frame = int(k) + 1;
        // Frames are added only past the document's end: with 3 frames and 4 further pictures,
        // frames 1 and 2 are used as they are, and 3 and 4 are added.
        if (mApp.document().getNumAnimationFrames() <= frame)
            mApp.addFrame(1);
        mApp.setFrame(frame);
        Cel* cel = mApp.addCel(layer, frame, Cel::FavelCel);
        if (!cel)
            break;
        // Each cel needs its own content from before its import, or its undo record would have no
        // old side.
        const BinaryData before = cel->createSaveData(false, true);
        mApp.importImage(mFurtherImages[k], how, scale);
        recordImport(mApp, *cel, before);
    }
    redraw("Import dialog accepted!");
}

void ImportDialog::reject()
{
    mFurtherImages.clear();
    Loggin::instance()(LOG_ECHO, "Reject import dialog\n");
    mApp.restorePreviousState();
    mApp.postCelUpdate();
    Util::redrawMainViewport("Import dialog rejected", true, false);
    // Undoes only when begin added a layer; otherwise this would take back a step the user made
    // before opening the dialog.
    if (mLayerAdded)
        mApp.undo(false);
    // Set after the restore and the undo, so neither can leave the glow switched off.
    mApp.getDocData().glowOff = mSettingsBefore.glowOff;
    mLayerAdded = false;
    QDialog::reject();
}

void ImportDialog::wheelEvent(QWheelEvent* event)
{
    // The dialog is application modal, so the canvas gets no wheel input of its own and zooming
    // needs this forwarding.
    if (mCanvas)
        QApplication::sendEvent(mCanvas, event);
}

void ImportDialog::keyPressEvent(QKeyEvent* event)
{
    // Repeats from a held Space stop here; the first press still reaches QDialog.
    if (event->key() == Qt::Key_Space && event->isAutoRepeat())
        return;
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->key() == Qt::Key_Minus)
            mApp.zoomOut();
        else if (event->key() == Qt::Key_Equal)
            mApp.zoomIn();
    }
    // Zoom keys are passed on too, and Escape and Enter keep their usual dialog meaning.
    QDialog::keyPressEvent(event);
}
