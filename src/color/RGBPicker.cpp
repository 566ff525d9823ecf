/*
 * Keeps two forms of colour controls in step with one colour, mColor. The slot of a control turns
 * the user's change into a QColor and gives it to applyColor, which writes the painting colour and
 * then calls setColor. That stores the colour and has updateComponents fill both forms, the slider
 * gradients and the similar colours. Filling them emits the same signals as the user does, so
 * mUpdating is held meanwhile and the slots return at once. A second flag, mWritingColorText,
 * keeps the hexadecimal text from being rewritten while it is typed.
 */
#include "color/RGBPicker.h"

#include "color/ColorMath.h"
#include "color/GradientWidget.h"
#include "color/PaintingColor.h"
#include "document/Favels.h"
#include "foundation/Prefs.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilWidgets.h"
#include "mainwindow/MainWindow.h"
#include "panels/ButtonPictures.h"
#include "panels/ZwFloatingWindow.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QEnterEvent>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <cstdio>

using QMath::Vec4;

namespace {

FavelApp& app() { return FavelApp::instance(); }

// QString::arg fills the lowest marker left, so the values must be passed in the order of their
// numbers; %5 is filled in both stops at once. Only rgba gets a fourth component: 0, 20, 30 and
// 255, 20, 30 give rgba(0, 20, 30, 255) to rgba(255, 20, 30, 255).
QString grooveRule(const char* function, int r0, int g0, int b0, int r1, int g1, int b1)
{
    return QString("QSlider::groove:horizontal { background: qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0, "
                   "stop:0 %1(%2, %3, %4%5), stop:1 %1(%6, %7, %8%5)); }")
        .arg(function)
        .arg(r0)
        .arg(g0)
        .arg(b0)
        .arg(QString(function) == "rgba" ? ", 255" : "")
        .arg(r1)
        .arg(g1)
        .arg(b1);
}

} // namespace

RGBPicker::RGBPicker(QWidget* parent) : FFGItem(parent), mUi(new Ui_RGBWidget), mAltUi(new Ui_AltColorPicker)
{
    mUi->setupUi(this);
    mAltUi->setupUi(mUi->AltColorPicker);
    for (QSlider* s : {mUi->mRSlider, mUi->mGSlider, mUi->mBSlider})
        connect(s, &QSlider::valueChanged, this, &RGBPicker::RGBSliderChanged);
    for (QSlider* s : {mUi->mHSlider, mUi->mSSlider, mUi->mVSlider, mAltUi->mHueSlider})
        connect(s, &QSlider::valueChanged, this, &RGBPicker::HSVSliderChanged);
    for (QDoubleSpinBox* s : {mUi->mHSpinner, mUi->mSSpinner, mUi->mVSpinner})
        connect(s, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &RGBPicker::HSVSpinnerChanged);
    for (QSpinBox* s : {mUi->mRSpinner, mUi->mGSpinner, mUi->mBSpinner})
        connect(s, qOverload<int>(&QSpinBox::valueChanged), this, &RGBPicker::RGBSpinnerChanged);
    connect(mUi->mZizBox, &QLineEdit::textChanged, this, &RGBPicker::zizTextChanged);
    connect(mUi->mZizBox, &QLineEdit::cursorPositionChanged, this, &RGBPicker::cursorMoved);
    for (QToolButton* b : {mUi->mSwitchPickerButton, mAltUi->mSwitchPickerButton}) {
        connect(b, &QToolButton::clicked, this, &RGBPicker::buttonPressed);
        ButtonPictures::instance().show(*b, "colorpicker_switch");
    }
    connect(mAltUi->mGradientWidget, &GradientWidget::satAndValChanged, this, &RGBPicker::satAndValChanged);
    connect(mAltUi->mGradientWidget, &GradientWidget::editingFinished, this, &RGBPicker::editingFinished);
    // Read before showPicker(0), which writes this same preference; read later, it would be false
    // on each start and the second form would not come back.
    const bool alternative = Prefs::instance().UseAltColorPicker;
    showPicker(0);
    mUpdating = false;
    mWritingColorText = false;
    updateSliderStyle();
    const Ui_AltColorPicker& alt = *mAltUi;
    // The order matters: a button's index here is the index of its colour in mVariantColors, in
    // three groups of five.
    mVariantButtons = {alt.mSimilar1, alt.mSimilar2,  alt.mSimilar3,  alt.mSimilar4,  alt.mSimilar4_2,
                       alt.mSimilar5, alt.mSimilar6,  alt.mSimilar7,  alt.mSimilar8,  alt.mSimilar8_2,
                       alt.mSimilar9, alt.mSimilar10, alt.mSimilar11, alt.mSimilar12, alt.mSimilar12_2};
    for (QToolButton* b : mVariantButtons)
        connect(b, &QToolButton::clicked, this, &RGBPicker::buttonPressed);
    Util::dewheelWidgetContents(this);
    showPicker(alternative ? 1 : 0);
}

RGBPicker::~RGBPicker() = default;

// Alpha is fixed at 1. Slots must return on mUpdating before they come here, since the painting
// colour is written regardless of the flag while setColor would ignore the call.
void RGBPicker::applyColor(const QColor& c)
{
    PaintingColor::set(app(), Vec4(float(c.redF()), float(c.greenF()), float(c.blueF()), 1.0f));
    app().updateToolActionPreview();
    setColor(c);
}

void RGBPicker::setColor(QColor colour)
{
    if (mUpdating)
        return;
    mUpdating = true;
    // Greys have no hue or saturation, so those controls are disabled for mono channels; the value
    // controls stay usable.
    const bool mono = app().usingMonoChannelColors();
    for (QWidget* w : std::initializer_list<QWidget*>{mUi->mSSlider, mUi->mHSlider, mUi->mSSpinner, mUi->mHSpinner,
                                                      mAltUi->mHueSlider})
        w->setEnabled(!mono);
    mUi->mNameLabel->setText(QString::fromStdString(
        Util::nameForColor(Vec4(float(colour.redF()), float(colour.greenF()), float(colour.blueF()), 1.0f))));
    // QColor also compares the colour model, so an HSV colour counts as changed against an RGB one
    // that looks the same.
    const bool changed = mColor != colour;
    mColor = colour;
    updateComponents();
    // Still under mUpdating, so a setColor call that comes back from this refresh ends at the
    // guard above.
    if (changed)
        Util::updateGUIValues(true);
    mUpdating = false;
}

// Expects the caller to hold mUpdating; otherwise the first setValue that changes a control would
// run its slot while the others still show the old colour.
void RGBPicker::updateComponents()
{
    const int h = mColor.hue(), s = mColor.saturation(), v = mColor.value();
    Ui_RGBWidget& ui = *mUi;
    ui.mHSlider->setValue(h);
    ui.mSSlider->setValue(s);
    ui.mVSlider->setValue(v);
    ui.mHSpinner->setValue(h);
    // Sliders hold saturation and value as 0 to 255, these spinners as percentages: 51 / 2.55
    // gives 20.
    ui.mSSpinner->setValue(s / 2.55);
    ui.mVSpinner->setValue(v / 2.55);
    ui.mRSpinner->setValue(mColor.red());
    ui.mGSpinner->setValue(mColor.green());
    ui.mBSpinner->setValue(mColor.blue());
    ui.mRSlider->setValue(mColor.red());
    ui.mGSlider->setValue(mColor.green());
    ui.mBSlider->setValue(mColor.blue());
    // While the user types, the field keeps the text as entered; writing the full six digits would
    // change it under the cursor.
    if (!mWritingColorText) {
        const Vec4 c(float(mColor.redF()), float(mColor.greenF()), float(mColor.blueF()), 1.0f);
        ui.mZizBox->setText(QString::fromStdString(c.toZiz().substr(0, 6)));
    }
    updateSliderStyle();
    GradientWidget* field = mAltUi->mGradientWidget;
    // An RGB grey has hue -1. The field then keeps its previous hue, while the hue slider goes to
    // 0.
    if (h >= 0)
        field->mHue = float(h);
    field->mValue = float(mColor.valueF());
    field->mSaturation = float(mColor.saturationF());
    mAltUi->mHueSlider->setValue(std::max(h, 0));
    field->paintGL();
    generateVariants();
}

// Each groove shows what moving that slider alone would give: with 10, 20, 30 the green one runs
// from (10, 0, 30) to (10, 255, 30). The numbers are read from the sliders, not from mColor, so
// the sliders must be set first.
void RGBPicker::updateSliderStyle()
{
    Ui_RGBWidget& ui = *mUi;
    const int R = ui.mRSlider->value(), G = ui.mGSlider->value(), B = ui.mBSlider->value();
    const bool mono = app().usingMonoChannelColors();
    const auto rgbRule = [mono](int r0, int g0, int b0, int r1, int g1, int b1) {
        return mono ? grooveRule("rgba", r0, r0, r0, r1, r1, r1) : grooveRule("rgba", r0, g0, b0, r1, g1, b1);
    };
    ui.mRSlider->setStyleSheet(rgbRule(0, G, B, 255, G, B));
    ui.mGSlider->setStyleSheet(rgbRule(R, 0, B, R, 255, B));
    ui.mBSlider->setStyleSheet(rgbRule(R, G, 0, R, G, 255));
    Util::setWidgetBG(ui.mRGBPreview, Vec4(float(mColor.redF()), float(mColor.greenF()), float(mColor.blueF()), 1.0f));
    // With saturation 0 the value groove runs from black to white whatever the hue slider says.
    const int H = ui.mHSlider->value(), S = mono ? 0 : ui.mSSlider->value(), V = ui.mVSlider->value();
    ui.mSSlider->setStyleSheet(grooveRule("hsv", H, 0, V, H, 255, V));
    ui.mVSlider->setStyleSheet(grooveRule("hsv", H, S, 0, H, S, 255));
}

// Takes saturation and value on the 0 to 255 scale and converts them to percentages for the
// spinners, so 51 shows as 20.
void RGBPicker::setHSVSliders(int h, int s, int v)
{
    mUi->mHSlider->setValue(h);
    mUi->mSSlider->setValue(s);
    mUi->mVSlider->setValue(v);
    mUi->mHSpinner->setValue(h);
    mUi->mSSpinner->setValue(s * 100.0 / 255);
    mUi->mVSpinner->setValue(v * 100.0 / 255);
}

void RGBPicker::clearSpinnerFocus()
{
    for (QWidget* w : std::initializer_list<QWidget*>{mUi->mRSpinner, mUi->mGSpinner, mUi->mBSpinner, mUi->mHSpinner,
                                                      mUi->mSSpinner, mUi->mVSpinner})
        w->clearFocus();
}

void RGBPicker::focusMainWindow()
{
    if (MainWindow* window = MainWindow::getMW())
        window->setFocus();
}

void RGBPicker::RGBSliderChanged(const int& value)
{
    if (mUpdating)
        return;
    QColor c(mUi->mRSlider->value(), mUi->mGSlider->value(), mUi->mBSlider->value(), 255);
    // For mono channels the moved slider alone decides: its value goes into all three channels,
    // and setColor then brings the other two sliders along.
    if (app().usingMonoChannelColors())
        c = QColor(value, value, value, 255);
    applyColor(c);
    // Focus leaves the page after a slider move, so the next keys go to the main window and not
    // into a number field.
    clearFocus();
    clearSpinnerFocus();
    focusMainWindow();
}

// Works like RGBSliderChanged but leaves the focus alone, so that the user can go on typing in the
// spinner.
void RGBPicker::RGBSpinnerChanged(const int& value)
{
    if (mUpdating)
        return;
    QColor c(mUi->mRSpinner->value(), mUi->mGSpinner->value(), mUi->mBSpinner->value(), 255);
    if (app().usingMonoChannelColors())
        c = QColor(value, value, value, 255);
    applyColor(c);
}

void RGBPicker::HSVSliderChanged(const int&)
{
    if (mUpdating)
        return;
    // The two hue sliders are matched under the flag, so the copy does not start this slot again.
    // The flag must be cleared before applyColor, or setColor would return without showing the
    // colour.
    mUpdating = true;
    if (sender() == mAltUi->mHueSlider)
        mUi->mHSlider->setValue(mAltUi->mHueSlider->value());
    else
        mAltUi->mHueSlider->setValue(mUi->mHSlider->value());
    mUpdating = false;
    applyColor(QColor::fromHsv(mUi->mHSlider->value(), mUi->mSSlider->value(), mUi->mVSlider->value(), 255));
    focusMainWindow();
}

void RGBPicker::HSVSpinnerChanged(const double&)
{
    if (mUpdating)
        return;
    // Fractions of a percent are dropped, then the whole percentages are scaled to 0 to 255: 50
    // becomes 127.
    const int h = int(mUi->mHSpinner->value()), s = int(mUi->mSSpinner->value()), v = int(mUi->mVSpinner->value());
    const int saturation = app().usingMonoChannelColors() ? 0 : int(s * 2.55);
    applyColor(QColor::fromHsv(h, saturation, int(v * 2.55), 255));
}

// Saturation and value arrive as fractions, so 0.5 becomes 127; the hue comes from the slider of
// the same form.
void RGBPicker::satAndValChanged(const float& saturation, const float& value)
{
    if (mUpdating)
        return;
    applyColor(QColor::fromHsv(mAltUi->mHueSlider->value(), int(saturation * 255), int(value * 255), 255));
    mAltUi->mGradientWidget->paintGL();
}

void RGBPicker::editingFinished() {}

void RGBPicker::buttonPressed()
{
    if (mUpdating)
        return;
    QObject* from = sender();
    // Gives the switch button of the form just shown an enter event by hand and repaints it at
    // once.
    const auto enter = [](QToolButton* b) {
        QEnterEvent event(QPointF(0, 0), QPointF(0, 0), QPointF(0, 0));
        QCoreApplication::sendEvent(b, &event);
        b->repaint();
    };
    if (from == mAltUi->mSwitchPickerButton) {
        showPicker(0);
        enter(mUi->mSwitchPickerButton);
        return;
    }
    if (from == mUi->mSwitchPickerButton) {
        showPicker(1);
        enter(mAltUi->mSwitchPickerButton);
        return;
    }
    // The position in the button list picks the colour. Applying it generates a new set of similar
    // colours around the one clicked.
    const auto swatch = std::find(mVariantButtons.begin(), mVariantButtons.end(), from);
    if (swatch == mVariantButtons.end())
        return;
    const Vec4 c = mVariantColors[swatch - mVariantButtons.begin()];
    applyColor(QColor(int(c.x * 255), int(c.y * 255), int(c.z * 255), 255));
}

// Accepts up to six hexadecimal digits and applies unfinished text too, padded with zeros on the
// right: ff8 is read as ff8000. Other text is replaced by the last text accepted here.
void RGBPicker::zizTextChanged(const QString& text)
{
    if (mWritingColorText || mUpdating)
        return;
    const std::string digits = text.toStdString();
    const bool valid = digits.size() <= 6 && std::all_of(digits.begin(), digits.end(), [](char c) {
                           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
                       });
    if (!valid) {
        std::printf("Reverting text from %s to %s\n", digits.c_str(), mLastColorText.c_str());
        // setText emits textChanged again; the flag makes that nested call return at once.
        mWritingColorText = true;
        mUi->mZizBox->setText(QString::fromStdString(mLastColorText));
        mWritingColorText = false;
        return;
    }
    mLastColorText = digits;
    // The length was checked above, so 6 minus the size cannot wrap around.
    const Vec4 c = Util::colorFromZiz(digits + std::string(6 - digits.size(), '0'));
    mWritingColorText = true;
    applyColor(QColor(int(c.x * 255), int(c.y * 255), int(c.z * 255), 255));
    mWritingColorText = false;
}

// Moving the cursor back emits this signal once more, now with a position equal to the length,
// which ends the exchange.
void RGBPicker::cursorMoved(int, int newPosition)
{
    if (newPosition > mUi->mZizBox->text().size())
        mUi->mZizBox->setCursorPosition(mUi->mZizBox->text().size());
}

// Each group of five uses one lightening amount and steps the hue from +30 to -30 degrees: hue 200
// gives 230, 215, 200, 185, 170. Index 7 is the unshifted hue at 0.5. The shifted hue is not
// wrapped here, so 10 can become -20.
void RGBPicker::generateVariants()
{
    const bool mono = app().usingMonoChannelColors();
    const float h = float(mColor.hueF() * 360), s = float(mColor.saturationF()), v = float(mColor.valueF());
    const float lighten[3] = {0.7f, 0.5f, 0.3f};
    for (int m = 0; m < 3; ++m)
        for (int i = 0; i < 5; ++i) {
            Vec4 c = PaintingColor::hsv(h + float(30 - 15 * i), mono ? 0.0f : s, v);
            c = Util::lightenOrDarkenColor(c, lighten[m]);
            // Lightening may push a channel out of range, and buttonPressed later multiplies these
            // by 255 for QColor.
            c = Vec4(std::clamp(c.x, 0.0f, 1.0f), std::clamp(c.y, 0.0f, 1.0f), std::clamp(c.z, 0.0f, 1.0f), 1.0f);
            mVariantColors[i + 5 * m] = c;
            if (size_t(i + 5 * m) < mVariantButtons.size())
                Util::setWidgetBG(mVariantButtons[size_t(i + 5 * m)], c);
        }
}

// Form 0 has the sliders and number fields, form 1 the saturation and value field. The choice is
// stored at once, and a floating window around the page is refitted because the minimum height
// differs between forms.
void RGBPicker::showPicker(int which)
{
    Prefs::instance().UseAltColorPicker = which != 0;
    Prefs::instance().setCallback();
    mUi->mPicker1->setVisible(which == 0);
    mUi->mPicker2->setVisible(which == 1);
    setMinimumHeight(which == 0 ? mUi->mPicker1->minimumHeight() : mUi->mPicker2->minimumHeight());
    if (mFloatingWindow)
        mFloatingWindow->updateContainerSize();
}

void RGBPicker::mousePressEvent(QMouseEvent* event)
{
    clearSpinnerFocus();
    FFGItem::mousePressEvent(event);
}

void RGBPicker::focusInEvent(QFocusEvent* event)
{
    clearSpinnerFocus();
    FFGItem::focusInEvent(event);
}

// When the pointer leaves, the number fields and the hexadecimal field give up the focus, so later
// keys are not typed into them.
void RGBPicker::leaveEvent(QEvent* event)
{
    clearSpinnerFocus();
    mUi->mZizBox->clearFocus();
    Util::focusCanvas();
    FFGItem::leaveEvent(event);
}

