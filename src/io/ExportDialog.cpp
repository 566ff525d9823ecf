// The export dialog's set-up for each showing, its showing and its OK and Cancel.
#include "io/ExportDialog.h"

#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilStrings.h"
#include "io/ExportPreviewSource.h"
#include "ui_ExportDialog.h"

#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kMaxSide = 8192;
constexpr int kMaxZoom = 1024;
constexpr int kSliderMax = 200;

// A zero divisor gives 1, so an empty area counts as square.
float ratio(float a, float b) { return b != 0.0f ? a / b : 1.0f; }

// The megabytes of an export at the zoom; samples counts the anti-aliasing's
// samples per axis.
uint64_t exportMegabytes(QMath::Vec4 area, float zoom, float rounding, int samples)
{
    // The shift comes before the factors, so only whole units of 1048576 pixels count: 1000 x 1000
    // gives 0, 8192 x 8192 gives 64 * 4 = 256, and two samples per axis make that 1024.
    const auto iw = uint64_t(area.z * zoom + rounding), ih = uint64_t(area.w * zoom + rounding);
    return ((iw * ih) >> 20) * 4 * uint64_t(samples) * uint64_t(samples);
}

} // namespace

// The signals are connected after setupUi, so the values it sets don't reach sliderChanged through
// them. The number boxes, the slider and the buttons all end in that one slot, which tells them
// apart by sender(); for a button this still works through hitQualityButton, because that calls it
// directly.
ExportDialog::ExportDialog(QWidget* parent, ExportPreviewSource& source, Host host)
    : QDialog(parent), mForm(std::make_unique<Ui_ExportDialog>()), mSource(source), mHost(std::move(host))
{
    mForm->setupUi(this);
    setModal(true);
    mForm->mGLView->setSource(&mSource);
    Ui_ExportDialog& f = *mForm;
    connect(f.mRezSlider, &QSlider::valueChanged, this, &ExportDialog::sliderChanged);
    for (QSpinBox* box : {f.mRezBox, f.mWidthBox, f.mHeightBox, f.mWPercentBox, f.mHPercentBox})
        connect(box, qOverload<int>(&QSpinBox::valueChanged), this, &ExportDialog::sliderChanged);
    for (QSpinBox* box : {f.mWidthBox, f.mHeightBox})
        connect(box, &QSpinBox::editingFinished, this, &ExportDialog::adjustPixelSizeInputs);
    for (QAbstractButton* button :
         std::initializer_list<QAbstractButton*>{f.mAABox, f.mGlowOnlyBox, f.mDeferredAABox, f.mFullSizeBox,
                                                 f.mScaledBox, f.mLinkSizeBox})
        connect(button, &QAbstractButton::clicked, this, &ExportDialog::hitQualityButton);
}

// Defined here, where Ui_ExportDialog is a complete type, as the unique_ptr needs it to delete the
// form.
ExportDialog::~ExportDialog() = default;

bool ExportDialog::pixelMode()
{
    const DocData& doc = mSource.docData();
    return !doc.vectorMode && doc.pixelsPerCell > 0;
}

// Unlike pixelMode this doesn't look at pixelsPerCell, so the two can differ for a document that
// is not in vector mode.
bool ExportDialog::scaledInEffect() { return !mSource.docData().vectorMode && mForm->mScaledBox->isChecked(); }

// Starts from a limit per side, in pixel mode four times the export size but within 4096 to 8192,
// then shortens one side by the aspect ratio. Outside pixel mode an area of 200 x 100 has the
// aspect 2 and gives 8192 x 4096.
QSize ExportDialog::sizeLimits()
{
    int maxW = kMaxSide, maxH = kMaxSide;
    float aspect = 1.0f;
    if (pixelMode()) {
        const QMath::IVec2 e = mSource.exportPixelSize();
        maxW = std::clamp(4 * e.x, 4096, kMaxSide);
        maxH = std::clamp(4 * e.y, 4096, kMaxSide);
        aspect = ratio(float(e.x), float(e.y));
    } else {
        const QMath::Vec4 area = mSource.exportArea();
        aspect = ratio(area.z, area.w);
    }
    if (aspect > 1.0f)
        maxH = int(float(maxH) / aspect);
    else
        maxW = int(aspect * float(maxW));
    return QSize(maxW, maxH);
}

void ExportDialog::reconfigure(const ExportSettings& settings)
{
    mSettings = settings;
    const float desired = mSource.desiredExportZoom();
    if (desired >= 1.0f)
        mSettings.zoom = desired;
    const QSize limits = sizeLimits();
    Ui_ExportDialog& f = *mForm;
    // Changing a maximum or a value makes a box signal, and sliderChanged would then overwrite the
    // settings from a half-filled form. The maximums come before the values, because a box cuts a
    // value to its current maximum.
    mUpdating = true;
    f.mHeightBox->setMaximum(limits.height());
    f.mWidthBox->setMaximum(limits.width());
    f.mAABox->hide();
    f.mAABox->setChecked(settings.aaFactor == 2);
    const bool svg = settings.type == 1, pixel = pixelMode();
    Loggin::instance()(LOG_ECHO, "Reconfiguring export dialog for SVG mode = %i\n", svg ? 1 : 0);
    f.mGLView->reset(settings);
    showControls(svg, pixel);
    if (pixel && !svg)
        prepareFixedSize(limits);
    f.mGLView->setSVG(svg);
    f.mGlowOnlyBox->setChecked(settings.glowOnly);
    f.mDeferredAABox->setChecked(settings.aaMethod == 1);
    f.mDeferredAABox->setEnabled(settings.aaFactor != 1);
    f.mSVGWarning->setText(mSource.modeSupportsSVG()
                               ? QString()
                               : QString::fromStdString(Util::stringWithFormat(
                                     "%s mode doesn't support SVG export.  Using standard rendering.\n",
                                     mSource.modeName().c_str())));
    setZoomLimit();
    (mSettings.scaleOutput ? f.mScaledBox : f.mFullSizeBox)->setChecked(true);
    f.mLinkSizeBox->setChecked(mSettings.keepAspect);
    mUpdating = false;
    // The guard must be off by now, or this call would return at once. It is no control's signal,
    // so the loaded zoom is kept and written into the resolution controls, and the anti-aliasing
    // factor is taken from the document.
    sliderChanged(0);
}

void ExportDialog::showControls(bool svg, bool pixel)
{
    Ui_ExportDialog& f = *mForm;
    for (QWidget* w : std::initializer_list<QWidget*>{f.widthBox_2, f.heightBox_2, f.mSizeBox, f.ImageOptions_2})
        w->setVisible(!svg);
    f.RezStuff->setVisible(!pixel);
    f.mSVGWarning->setVisible(svg);
    f.SVGOptions->setVisible(!pixel);
    f.mDeferredAABox->setVisible(!pixel && !svg);
    f.mGlowOnlyBox->setVisible(!pixel && !svg);
    f.mLinkedArea->setVisible(pixel && !svg);
    f.mPostSizeArea->setVisible(pixel && !svg);
}

// Keeps a stored size only if it is positive, within the limits, different from the export size
// and, with keepAspect, of the same shape. For an export of 800 x 400 a stored 1600 x 800 stays
// and shows as 200 percent, while 1000 x 600 (1.67 against 2.0) is dropped and scaling is switched
// off.
void ExportDialog::prepareFixedSize(QSize limits)
{
    const QMath::IVec2 e = mSource.exportPixelSize();
    // The product is taken in 64 bits so that it can't overflow. Leaving here also protects the
    // divisions by e.x and e.y below.
    if (int64_t(e.x) * e.y == 0) {
        Util::debuggerBreak("Trying to allow post-scaling when export pixel size is unavailable");
        return;
    }
    int& fw = mSettings.outputWidth;
    int& fh = mSettings.outputHeight;
    bool usable = fw > 0 && fh > 0 && !(fw == e.x && fh == e.y);
    const float stored = int64_t(fw) * fh != 0 ? float(fw) / float(fh) : 1.0f;
    if (std::abs(float(e.x) / float(e.y) - stored) > 0.01f && mSettings.keepAspect) {
        Loggin::instance()(LOG_ECHO, "Stored fixed size doesn't match the export aspect ratio.  Discarding.\n");
        mSettings.scaleOutput = false;
        usable = false;
    }
    if (fw > limits.width() || fh > limits.height() || !usable) {
        fw = e.x;
        fh = e.y;
    }
    Ui_ExportDialog& f = *mForm;
    f.mWidthBox->setValue(mSettings.scaleOutput ? fw : e.x);
    f.mHeightBox->setValue(mSettings.scaleOutput ? fh : e.y);
    // The percentage limits follow from the pixel limits: 4096 pixels for a width of 800 allow 512
    // percent.
    f.mWPercentBox->setMaximum(limits.width() * 100 / e.x);
    f.mHPercentBox->setMaximum(limits.height() * 100 / e.y);
    f.mWPercentBox->setValue(f.mWidthBox->value() * 100 / e.x);
    f.mHPercentBox->setValue(f.mHeightBox->value() * 100 / e.y);
}

void ExportDialog::setZoomLimit()
{
    // The smaller zoom wins, so that neither side passes 8192 pixels. An area of 20 x 10 units
    // allows 409 by its width and 819 by its height: the box then goes up to 409 and the slider
    // stops at 200.
    const int maxZoom = std::min({kMaxZoom, int(mSource.zoomForPixelWidth(float(kMaxSide))),
                                  int(mSource.zoomForPixelHeight(float(kMaxSide)))});
    mForm->mRezSlider->setMaximum(std::min(maxZoom, kSliderMax));
    mForm->mRezBox->setMaximum(maxZoom);
}

void ExportDialog::showSizeWarning(float zoom)
{
    // Counts one sample per axis on rounded sides, whereas accept cuts the sides and multiplies by
    // the square of aaFactor.
    const bool tooBig = exportMegabytes(mSource.exportArea(), zoom, 0.5f, 1) > 2047;
    mForm->mSizeBox->setText(tooBig ? "Image too big!  Try reducing zoom!" : "");
}

void ExportDialog::drawPreview() { mForm->mGLView->draw(mSettings); }

// sliderChanged draws only while the dialog is visible, so the reconfigure before a showing leaves
// the preview to this method. QWidget's show is not virtual: a call through a base pointer misses
// the focus and the drawing here.
void ExportDialog::show()
{
    QDialog::show();
    mForm->mButtonBox->button(QDialogButtonBox::Ok)->setFocus();
    drawPreview();
}

void ExportDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    drawPreview();
}

// A refused size keeps the dialog open with its settings, as do the options' Cancel.
void ExportDialog::accept()
{
    ScopedBlock block("accept");
    Loggin::instance()(LOG_ECHO, "export...accepted!\n");
    // The size is checked before any options are asked for, so nobody fills in a form for an
    // export that is then refused. SVG (type 1) is exempt from the limit.
    const uint64_t megabytes =
        exportMegabytes(mSource.exportArea(), float(mForm->mRezBox->value()), 0.0f, mSettings.aaFactor);
    if (megabytes > 2047 && mSettings.type != 1) {
        Util::showAlert("Unable to export at this size. Try reducing zoom.  The maximum image size is about 2 GB).");
        return;
    }
    // The options forms get mSettings by reference, so what they change goes into the export
    // started below.
    if (mSettings.type == 4 && !mHost.askPSDOptions(mSettings))
        return;
    if (mSettings.type == 1 && !mHost.askSVGOptions(mSettings))
        return;
    // The dialog closes first, so the export starts with it already out of the way.
    QDialog::accept();
    mHost.startExport(mSettings);
}

void ExportDialog::reject()
{
    Loggin::instance()(LOG_ECHO, "export...rejected!\n");
    QDialog::reject();
}
