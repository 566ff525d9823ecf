/*
 * Keeps one colour in two forms, mColor as RGBA and mHue, mSaturation and mValue beside it, and
 * shows it in sliders, spin boxes, a text box and a gradient field. An edit in a control goes to
 * setRGB or setHSV, which update both forms and call colorWasChanged; that writes the controls
 * back under mUpdating and emits currentColorChanged. The variant swatches are refreshed
 * separately through generateVariants. Accepting or rejecting only hides the picker and emits a
 * signal, leaving the outcome to the owner. update has to be called regularly for the dropper
 * preview and the delayed focus.
 */
#include "color/ColorPicker.h"

#include "color/GradientWidget.h"
#include "color/PaintingColor.h"
#include "color/ScreenPickWidget.h"
#include "foundation/Loggin.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilWidgets.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using QMath::Vec4;

// Time left until a newly shown picker takes the focus, in the units of update's dt: showEvent
// sets it and update counts it down.
float __refocusTimer = 0.0f;

namespace {

const char* const kDropperStyle =
    " QToolButton:hover { image: url(./Resources/ui/dropper_over.png);} QToolButton:checked:!hover {image: "
    "url(./Resources/ui/dropper_press.png); } QToolButton:pressed:hover {image: url(./Resources/ui/dropper_press.png); "
    "} QToolButton:!checked:!hover {image: url(./Resources/ui/dropper_normal.png); }";

// Formats with six placeholders leave g and h at their default of 0.
QString stylef(const char* format, float a, float b, float c, float d, float e, float f, float g = 0, float h = 0)
{
    return QString::fromStdString(Util::swf(format, a, b, c, d, e, f, g, h));
}

} // namespace

// The order matters: the offsets and mVariantColors are sized from mVariantButtons before
// generateVariants indexes them, and the first colour is set before the sliders and spin boxes are
// connected. The picker filters its own events, which is how eventFilter sees its keys.
ColorPicker::ColorPicker(QWidget* parent, ScreenPickerState* samplers) : QDockWidget(parent), mUi(new Ui_ColorPicker)
{
    mUi->setupUi(this);
    installEventFilter(this);
    mVariantButtons = {mUi->mSimilar1, mUi->mSimilar2,  mUi->mSimilar3,  mUi->mSimilar4,  mUi->mSimilar4_2,
                       mUi->mSimilar5, mUi->mSimilar6,  mUi->mSimilar7,  mUi->mSimilar8,  mUi->mSimilar8_2,
                       mUi->mSimilar9, mUi->mSimilar10, mUi->mSimilar11, mUi->mSimilar12};
    generateVariantOffsets();
    connect(mUi->mGradientWidget, &GradientWidget::satAndValChanged, this, &ColorPicker::setSatAndVal);
    connect(mUi->mGradientWidget, &GradientWidget::editingFinished, this, &ColorPicker::editingFinished);
    mScreenPicker = new ScreenPickWidget(QMath::IVec2(16, 16), false, nullptr, samplers);
    mScreenPicker->setObjectName("Screen Pick Widget");
    mScreenPicker->mOwner = this;
    for (QToolButton* b : mVariantButtons)
        connect(b, &QToolButton::clicked, this, &ColorPicker::buttonPressed);
    for (QToolButton* b : {mUi->mOldPreview, mUi->mScreenButton, mUi->mRefreshVariationsButton})
        connect(b, &QToolButton::clicked, this, &ColorPicker::buttonPressed);
    mVariantColors.assign(mVariantButtons.size(), Vec4());
    setInitialColor(Vec4(0.8f, 0.2f, 0.3f, 1.0f));
    for (QSlider* s : {mUi->mHueSlider, mUi->mSatSlider, mUi->mValSlider, mUi->mAlphaSlider})
        connect(s, &QSlider::valueChanged, this, qOverload<int>(&ColorPicker::valueChanged));
    for (QSpinBox* s : {mUi->mRSpinner, mUi->mGSpinner, mUi->mBSpinner})
        connect(s, qOverload<int>(&QSpinBox::valueChanged), this, qOverload<int>(&ColorPicker::valueChanged));
    for (QDoubleSpinBox* s : {mUi->mHSpinner, mUi->mSSpinner, mUi->mVSpinner})
        connect(s, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                qOverload<double>(&ColorPicker::valueChanged));
    for (QSlider* s : {mUi->mHueSlider, mUi->mSatSlider, mUi->mValSlider})
        connect(s, &QSlider::sliderReleased, this, &ColorPicker::editingFinished);
    connect(mUi->mZizBox, &QLineEdit::textChanged, this, &ColorPicker::zizTextChanged);
    connect(mUi->buttonBox, &QDialogButtonBox::accepted, this, &ColorPicker::accept);
    connect(mUi->buttonBox, &QDialogButtonBox::rejected, this, &ColorPicker::reject);
    generateVariants();
    mShowAlpha = true;
    mShowDropper = true;
}

// The screen picker is owned here and deleted explicitly.
ColorPicker::~ColorPicker() { delete mScreenPicker; }

// Keeps c as passed, before setRGB drops its alpha or turns it grey, for a click on the old
// preview to bring back. The swatches are not refreshed; callers follow up with generateVariants.
void ColorPicker::setInitialColor(Vec4 c)
{
    setRGB(c);
    mInitialColor = c;
    Util::setWidgetBG(mUi->mOldPreview, c);
}

void ColorPicker::setCurrentColor(QColor c, bool initial)
{
    const Vec4 v(float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF()));
    if (initial)
        setInitialColor(v);
    else
        setRGB(v);
    generateVariants();
}

// Grey and black have no hue of their own, so mHue keeps its last value: with mHue at 200, setting
// (0.5, 0.5, 0.5) gives saturation 0 and value 0.5 but leaves the hue slider at 200. The swatches
// are left alone, so callers that want them to follow call generateVariants.
void ColorPicker::setRGB(Vec4 c)
{
    mColor = c;
    if (!mShowAlpha)
        mColor.w = 1.0f;
    // A mono colour is the grey of its brightest channel, and a grey keeps the hue.
    if (mMonoChannel) {
        const float m = std::max({mColor.x, mColor.y, mColor.z});
        mColor = Vec4(m, m, m, mColor.w);
    }
    const Vec4 hsv = Vec4::RGBToHSV(mColor);
    if (hsv.y != 0.0f && hsv.z != 0.0f)
        mHue = hsv.x;
    mSaturation = hsv.y;
    mValue = hsv.z;
    mUi->mGradientWidget->mHue = mHue;
    colorWasChanged();
}

// Stores hue, saturation and value directly instead of deriving them from the RGB result, so a
// value of 0 does not lose the hue and saturation. The alpha is kept. In mono mode colorWasChanged
// then turns mColor grey, while the three stored components stay as set.
void ColorPicker::setHSV(float h, float s, float v)
{
    mHue = h;
    mSaturation = std::clamp(s, 0.0f, 1.0f);
    mValue = std::clamp(v, 0.0f, 1.0f);
    const Vec4 rgb = PaintingColor::hsv(h, mSaturation, mValue);
    mColor = Vec4(rgb.x, rgb.y, rgb.z, mColor.w);
    colorWasChanged();
    generateVariants();
}

// Does not touch mColor: hiding the channel forces alpha to 1 only from the next setRGB on, so
// call this before setting a colour.
void ColorPicker::setShowAlphaChannel(bool show)
{
    mShowAlpha = show;
    mUi->mAlphaSlider->setVisible(show);
    paintField();
}

void ColorPicker::setShowDropper(bool show)
{
    mShowDropper = show;
    mUi->mScreenButton->setVisible(show);
}

// Writing the controls makes them signal a change in turn; mUpdating makes the handlers ignore
// that, which would otherwise loop and round the colour again. It is cleared before the signal, so
// a slot may set another colour. The channels are truncated to bytes: 0.5 is sent as 127.
void ColorPicker::colorWasChanged()
{
    if (mUpdating)
        return;
    mUpdating = true;
    if (mMonoChannel) {
        const float m = std::max({mColor.x, mColor.y, mColor.z});
        mColor = Vec4(m, m, m, mColor.w);
    }
    writeControls();
    mUpdating = false;
    emit currentColorChanged(QColor(int(mColor.x * 255), int(mColor.y * 255), int(mColor.z * 255), int(mColor.w * 255)));
}

void ColorPicker::writeControls()
{
    Ui_ColorPicker& ui = *mUi;
    ui.mGradientWidget->mSaturation = mSaturation;
    ui.mGradientWidget->mHue = mHue;
    ui.mGradientWidget->mValue = mValue;
    // The sliders hold whole numbers, so a hue of 200.7 shows as 200 here, while mHue keeps the
    // fraction.
    ui.mHueSlider->setValue(int(mHue));
    ui.mSatSlider->setValue(int(mSaturation * float(ui.mSatSlider->maximum())));
    ui.mValSlider->setValue(int(mValue * float(ui.mValSlider->maximum())));
    ui.mAlphaSlider->setValue(int(mColor.w * float(ui.mAlphaSlider->maximum())));
    ui.mRSpinner->setValue(int(mColor.x * 255));
    ui.mGSpinner->setValue(int(mColor.y * 255));
    ui.mBSpinner->setValue(int(mColor.z * 255));
    ui.mHSpinner->setValue(mHue);
    ui.mSSpinner->setValue(mSaturation * ui.mSSpinner->maximum());
    ui.mVSpinner->setValue(mValue * ui.mVSpinner->maximum());
    // While the user types in the text box it is left alone, or each keystroke would be
    // overwritten with the full six digits.
    if (!mZizEditGuard)
        ui.mZizBox->setText(QString::fromStdString(mColor.toZiz().substr(0, 6)));
    const float H = mHue, S = mSaturation * 255, V = mValue * 255;
    const float R = mColor.x * 255, G = mColor.y * 255, B = mColor.z * 255, A = mColor.w * 255;
    const char* const vertical = "QSlider::groove:vertical {     background: qlineargradient(spread:pad, x1:0, y1:1, "
                                 "x2:0, y2:0, stop:0 hsv(%.2f, %.2f, %.2f), stop:1 hsv(%.2f, %.2f, %.2f)); }";
    // Each groove shows what its slider would do to the current colour: saturation and value run
    // from the bottom up with the other two components fixed, and alpha runs from transparent to
    // opaque. They depend on the colour and are rebuilt at each change.
    ui.mSatSlider->setStyleSheet(stylef(vertical, H, 0, V, H, 255, V));
    ui.mValSlider->setStyleSheet(stylef(vertical, H, S, 0, H, S, 255));
    ui.mAlphaSlider->setStyleSheet(stylef(
        "QSlider::groove:horizontal {\t\tbackground-color: qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0, stop:0 "
        "rgba(%.1f, %.1f, %.1f, %.1f),\t\tstop:1 rgba(%.1f, %.1f, %.1f, %.1f));  border: 1px solid black;}",
        R, G, B, 0, R, G, B, 255));
    // Two stops just either side of the middle make a hard diagonal edge: the lower right half
    // shows the colour with its alpha, the upper left half shows it opaque.
    ui.mColorPreview->setStyleSheet(stylef(
        "\t\tbackground-color: qlineargradient(spread:pad, x1:1, y1:1, x2:0, y2:0, stop:0.499 rgba(%.1f, %.1f, %.1f, "
        "%.1f),\t\tstop:0.501 rgba(%.1f, %.1f, %.1f, %.1f));  border: 1px solid black;",
        R, G, B, A, R, G, B, 255));
    paintField();
}

// With rand() running up to 2^31 - 1, the offsets span -20 to 20 degrees of hue, -0.4 to 0.1 of
// saturation and -0.2 to 0.2 of value. They are stored, so the swatches keep their pattern as the
// colour moves, until the refresh button draws new ones.
void ColorPicker::generateVariantOffsets()
{
    mVariantOffsets.resize(mVariantButtons.size());
    constexpr float kScale = 1.0f / 2147483648.0f;
    for (Vec4& offset : mVariantOffsets) {
        const float r1 = float(std::rand()), r2 = float(std::rand()), r3 = float(std::rand());
        offset = Vec4(r1 * 40 * kScale - 20, r2 * 0.5f * kScale - 0.4f, r3 * 0.4f * kScale - 0.2f, 0);
    }
}

// Adds the stored offsets to the current colour. One wrap is enough for the hue, as an offset is
// at most 20 degrees: 350 + 15 = 365 becomes 5. Saturation and value are clamped instead, so near
// the ends of their range several swatches may look alike.
void ColorPicker::generateVariants()
{
    if (mFreezeVariants || mVariantOffsets.empty())
        return;
    const Vec4 hsv = Vec4::RGBToHSV(mColor);
    for (size_t i = 0; i < mVariantOffsets.size() && i < mVariantButtons.size(); ++i) {
        const Vec4& o = mVariantOffsets[i];
        float h = hsv.x + o.x;
        if (h < 0)
            h += 360;
        if (h >= 360)
            h -= 360;
        const Vec4 c = PaintingColor::hsv(h, std::clamp(hsv.y + o.y, 0.0f, 1.0f), std::clamp(hsv.z + o.z, 0.0f, 1.0f));
        mVariantColors[i] = Vec4(std::clamp(c.x, 0.0f, 1.0f), std::clamp(c.y, 0.0f, 1.0f), std::clamp(c.z, 0.0f, 1.0f), 1);
        Util::setWidgetBG(mVariantButtons[i], mVariantColors[i]);
    }
}

// One slot serves the sliders and the whole-number spin boxes, told apart by sender(), so a direct
// call without a signal changes no colour.
void ColorPicker::valueChanged(int)
{
    if (mUpdating)
        return;
    QObject* from = sender();
    Ui_ColorPicker& ui = *mUi;
    if (from == ui.mHueSlider || from == ui.mSatSlider || from == ui.mValSlider) {
        // All three sliders are read whichever one moved, so moving saturation also takes the hue
        // slider's whole number: a hue of 200.7 becomes 200.
        setHSV(float(ui.mHueSlider->value()), float(ui.mSatSlider->value()) / float(ui.mSatSlider->maximum()),
               float(ui.mValSlider->value()) / float(ui.mValSlider->maximum()));
    } else if (from == ui.mRSpinner || from == ui.mGSpinner || from == ui.mBSpinner) {
        constexpr float kByte = float(0.00392156862745098);
        mColor.x = float(ui.mRSpinner->value()) * kByte;
        mColor.y = float(ui.mGSpinner->value()) * kByte;
        mColor.z = float(ui.mBSpinner->value()) * kByte;
        setRGB(mColor);
        generateVariants();
    } else if (from == ui.mAlphaSlider) {
        mColor.w = float(ui.mAlphaSlider->value()) / float(ui.mAlphaSlider->maximum());
        // Going through setRGB puts alpha back to 1 if the alpha channel is off.
        setRGB(mColor);
        generateVariants();
    }
    repaint();
}

void ColorPicker::valueChanged(double)
{
    if (mUpdating)
        return;
    Ui_ColorPicker& ui = *mUi;
    const float hue = float(ui.mHSpinner->value());
    ui.mGradientWidget->mHue = hue;
    // Saturation and value are shown on the spin box's own scale, so dividing by its maximum
    // brings them to 0 .. 1; with a maximum of 100, 40 becomes 0.4. The hue is used as it stands.
    setHSV(hue, float(ui.mSSpinner->value() / ui.mSSpinner->maximum()),
           float(ui.mVSpinner->value() / ui.mVSpinner->maximum()));
    generateVariants();
}

void ColorPicker::setSatAndVal(float s, float v)
{
    setHSV(mHue, s, v);
    repaint();
}

void ColorPicker::editingFinished() { generateVariants(); }

// Accepts up to six hex digits and fills the rest with zeros, so "F8" is read as "F80000" and an
// empty box as "000000". Other text is replaced by the last accepted edit, under mUpdating so that
// setText does not come back here. The length check must precede the padding, whose count 6 - size
// would wrap round for longer text.
void ColorPicker::zizTextChanged(QString text)
{
    if (mUpdating || mZizEditGuard)
        return;
    const std::string digits = text.toLocal8Bit().toStdString();
    const bool valid = digits.size() <= 6 && std::all_of(digits.begin(), digits.end(), [](char c) {
                           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
                       });
    if (!valid) {
        std::printf("Reverting text from %s to %s\n", digits.c_str(), mLastZizText.c_str());
        mUpdating = true;
        mUi->mZizBox->setText(QString::fromStdString(mLastZizText));
        mUpdating = false;
        return;
    }
    mLastZizText = digits;
    const Vec4 c = Util::colorFromZiz(digits + std::string(6 - digits.size(), '0'));
    mZizEditGuard = true;
    setRGB(Vec4(c.x, c.y, c.z, mColor.w));
    mZizEditGuard = false;
}

void ColorPicker::buttonPressed()
{
    QObject* from = sender();
    const auto swatch = std::find(mVariantButtons.begin(), mVariantButtons.end(), from);
    if (swatch != mVariantButtons.end()) {
        const Vec4 c = mVariantColors[size_t(swatch - mVariantButtons.begin())];
        // The frozen swatches stay as they are while the clicked one is taken, even if a slot of
        // currentColorChanged calls generateVariants, so the user can go on comparing them. The
        // refresh button then allows a new set around the colour chosen.
        mFreezeVariants = true;
        setRGB(Vec4(c.x, c.y, c.z, mColor.w));
        mFreezeVariants = false;
        mUi->mRefreshVariationsButton->setEnabled(true);
    } else if (from == mUi->mOldPreview) {
        setRGB(mInitialColor);
        generateVariants();
    } else if (from == mUi->mRefreshVariationsButton) {
        generateVariantOffsets();
        generateVariants();
    } else if (from == mUi->mScreenButton) {
        showScreenPicker();
    }
}

// The picker is hidden before the signal, so slots of accepted find it closed and can put their
// own controls back.
void ColorPicker::accept()
{
    if (mScreenPicker->isVisible())
        stopScreenPicker();
    hide();
    emit accepted();
    releaseKeyboard();
}

void ColorPicker::reject()
{
    if (mScreenPicker->isVisible())
        stopScreenPicker();
    hide();
    releaseKeyboard();
    emit rejected();
}

void ColorPicker::showScreenPicker()
{
    mUi->mScreenButton->setStyleSheet("border: 1px solid black;");
    mScreenPicker->show();
}

// Undoes both changes to the dropper button: the icon that updateScreenPreview puts there and the
// plain border from showScreenPicker. showEvent calls this too, so the picker opens with the
// dropper off.
void ColorPicker::stopScreenPicker()
{
    mUi->mScreenButton->setIcon(QIcon());
    mUi->mScreenButton->setStyleSheet(kDropperStyle);
    setCursor(Qt::ArrowCursor);
    mScreenPicker->hide();
}

void ColorPicker::updateScreenPreview()
{
    ScopedBlock block("updateScreenPreview");
    if (!mScreenPicker->isVisible())
        return;
    const ImageData image = mScreenPicker->updateImage();
    if (!image.pixels)
        return;
    // QImage only wraps the pixel buffer here, with rows of width * 4 bytes; copy() gives the icon
    // pixels that do not depend on it.
    const QImage shown(image.pixels, image.width, image.height, image.width * 4, QImage::Format_RGBA8888);
    mUi->mScreenButton->setIcon(QIcon(QPixmap::fromImage(shown.copy())));
    mUi->mScreenButton->setIconSize(QSize(image.width, image.height));
}

void ColorPicker::update(float dt)
{
    updateScreenPreview();
    __refocusTimer -= dt;
    // True only on the step that takes the timer below zero. From 0.1 with steps of 0.03 it reads
    // 0.07, 0.04, 0.01 and -0.02, which fires; the next, -0.05, is below -dt and does not.
    if (__refocusTimer < 0.0f && __refocusTimer >= -dt) {
        setFocus();
        grabKeyboard();
        releaseKeyboard();
        activateWindow();
        mUi->mGradientWidget->paintGL();
    }
}

// Space takes the sampled colour while the dropper is open. Key presses that reach the picker
// itself end here, with Return and Enter accepting and Escape rejecting. Releases and shortcut
// overrides are swallowed too, unless a line edit has the focus and needs them for typing.
bool ColorPicker::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return QDockWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    std::printf("key event on colorpicker:  %i\n", key->key());
    std::printf("%x\n", unsigned(key->modifiers()));
    if (key->key() == Qt::Key_Space && mScreenPicker->isVisible()) {
        setRGB(mScreenPicker->mColor);
        return true;
    }
    if (type == QEvent::KeyPress) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            accept();
        else if (key->key() == Qt::Key_Escape)
            reject();
        return true;
    }
    return !qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

void ColorPicker::mouseReleaseEvent(QMouseEvent*) { std::printf("Mouse release on colorpicker\n"); }

void ColorPicker::paintField()
{
    // A hidden picker may be made before the canvas has its GL; a shown one repaints
    // its field once it has the focus.
    if (isVisible())
        mUi->mGradientWidget->paintGL();
}

// The focus is asked for at once and again by update shortly after, which also repaints the
// gradient field.
void ColorPicker::showEvent(QShowEvent* event)
{
    QDockWidget::showEvent(event);
    stopScreenPicker();
    setFocus();
    __refocusTimer = 0.1f;
}
