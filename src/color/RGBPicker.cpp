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
#include "panels/ToolGroupButton.h"
#include "panels/ZwFloatingWindow.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QEnterEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <cstdio>

using QMath::Vec4;

namespace {

FavelApp& app() { return FavelApp::instance(); }

const char* const kRainbowStops =
    "stop:0 rgba(255, 0, 0, 255), stop:0.166 rgba(255, 255, 0, 255), stop:0.333 rgba(0, 255, 0, 255), stop:0.5 "
    "rgba(0, 255, 255, 255), stop:0.666 rgba(0, 0, 255, 255), stop:0.833 rgba(255, 0, 255, 255), stop:1 rgba(255, 0, "
    "0, 255)";

const char* const kSwitchStyle =
    "QToolButton { border: none; image: url(./Resources/ui/colorpicker_switch_normal.png); }"
    "QToolButton:hover { image: url(./Resources/ui/colorpicker_switch_over.png); }"
    "QToolButton:pressed, QToolButton:checked { image: url(./Resources/ui/colorpicker_switch_press.png); }";

QSlider* slider(QWidget* parent, const char* name, Qt::Orientation orientation, int maximum)
{
    auto* s = new QSlider(orientation, parent);
    s->setObjectName(name);
    s->setRange(0, maximum);
    s->setFocusPolicy(Qt::NoFocus);
    return s;
}

template <typename Box>
Box* numberBox(QWidget* parent, const char* name, double maximum)
{
    auto* box = new Box(parent);
    box->setObjectName(name);
    box->setRange(0, maximum);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setFocusPolicy(Qt::StrongFocus);
    return box;
}

QToolButton* switchButton(QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName("mSwitchPickerButton");
    b->setFixedSize(24, 24);
    b->setIconSize(QSize(24, 24));
    b->setAutoExclusive(true);
    b->setStyleSheet(kSwitchStyle);
    b->setToolTip("Switch to alternate color editor");
    return b;
}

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

void Ui_RGBWidget::setupUi(FFGItem* page)
{
    page->setObjectName("RGBWidget");
    page->setWindowTitle("Color");
    page->resize(295, 270);
    page->setMinimumSize(295, 270);
    page->setMaximumSize(295, 310);
    page->setStyleSheet("QSlider::sub-page:horizontal, QSlider::add-page:horizontal { background: rgba(0, 0, 0, 0); }"
                        "QSlider::groove:horizontal { background: qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0, "
                        "stop:0 rgba(255, 150, 0, 255), stop:1 rgba(0, 0, 0, 255)); }"
                        "#TwoPickers, #mPicker1, #mPicker2 { background: none; }");
    auto* outer = new QHBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* two = new QFrame(page);
    two->setObjectName("TwoPickers");
    outer->addWidget(two);
    auto* twoLayout = new QVBoxLayout(two);
    twoLayout->setContentsMargins(0, 0, 0, 0);
    mPicker1 = new QWidget(two);
    mPicker1->setObjectName("mPicker1");
    mPicker1->setFixedSize(295, 275);
    mPicker2 = new QWidget(two);
    mPicker2->setObjectName("mPicker2");
    twoLayout->addWidget(mPicker1);
    twoLayout->addWidget(mPicker2);

    auto* grid = new QGridLayout(mPicker1);
    mNameLabel = new QLabel("Blueish", mPicker1);
    mNameLabel->setObjectName("mNameLabel");
    grid->addWidget(mNameLabel, 0, 0, 1, 3);
    auto* frame = new QFrame(mPicker1);
    frame->setObjectName("frame");
    frame->setFixedSize(51, 51);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setStyleSheet("border: 2px solid #ccc; border-radius: 5px;");
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(2, 2, 2, 2);
    mRGBPreview = new QToolButton(frame);
    mRGBPreview->setObjectName("mRGBPreview");
    mRGBPreview->setFocusPolicy(Qt::NoFocus);
    mRGBPreview->setStyleSheet("border: 1px solid black;\n\n");
    mRGBPreview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    frameLayout->addWidget(mRGBPreview);
    auto* previewRow = new QHBoxLayout();
    previewRow->addWidget(frame);
    auto* zizLabel = new QLabel("Vud #:", mPicker1);
    zizLabel->setObjectName("label_7");
    previewRow->addWidget(zizLabel);
    mZizBox = new QLineEdit(mPicker1);
    mZizBox->setObjectName("mZizBox");
    mZizBox->setFocusPolicy(Qt::StrongFocus);
    mZizBox->setToolTip("Color as hexadecimal value");
    previewRow->addWidget(mZizBox);
    mSwitchPickerButton = switchButton(mPicker1);
    previewRow->addWidget(mSwitchPickerButton);
    grid->addLayout(previewRow, 1, 0, 1, 3);

    mRSlider = slider(mPicker1, "mRSlider", Qt::Horizontal, 255);
    mRSlider->setValue(100);
    mGSlider = slider(mPicker1, "mGSlider", Qt::Horizontal, 255);
    mBSlider = slider(mPicker1, "mBSlider", Qt::Horizontal, 255);
    mHSlider = slider(mPicker1, "mHSlider", Qt::Horizontal, 359);
    mHSlider->setValue(100);
    mHSlider->setStyleSheet(QString("QSlider::groove:horizontal { background: qlineargradient(spread:pad, x1:0, y1:0, "
                                    "x2:1, y2:0, %1); }")
                                .arg(kRainbowStops));
    mSSlider = slider(mPicker1, "mSSlider", Qt::Horizontal, 255);
    mVSlider = slider(mPicker1, "mVSlider", Qt::Horizontal, 255);
    mRSpinner = numberBox<QSpinBox>(mPicker1, "mRSpinner", 255);
    mRSpinner->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    mGSpinner = numberBox<QSpinBox>(mPicker1, "mGSpinner", 255);
    mBSpinner = numberBox<QSpinBox>(mPicker1, "mBSpinner", 255);
    mHSpinner = numberBox<QDoubleSpinBox>(mPicker1, "mHSpinner", 359);
    mHSpinner->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    mSSpinner = numberBox<QDoubleSpinBox>(mPicker1, "mSSpinner", 100);
    mVSpinner = numberBox<QDoubleSpinBox>(mPicker1, "mVSpinner", 100);
    const char* const labels[6][2] = {{"label", "R"},   {"label_2", "G"}, {"label_3", "B"},
                                      {"label_6", "H"}, {"label_5", "S"}, {"label_4", "V"}};
    QSlider* const sliders[6] = {mRSlider, mGSlider, mBSlider, mHSlider, mSSlider, mVSlider};
    QAbstractSpinBox* const boxes[6] = {mRSpinner, mGSpinner, mBSpinner, mHSpinner, mSSpinner, mVSpinner};
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(labels[i][1], mPicker1);
        label->setObjectName(labels[i][0]);
        grid->addWidget(label, 2 + i, 0);
        grid->addWidget(sliders[i], 2 + i, 1);
        boxes[i]->setFixedWidth(44);
        grid->addWidget(boxes[i], 2 + i, 2);
        if (auto* d = qobject_cast<QDoubleSpinBox*>(boxes[i]))
            d->setDecimals(0);
    }
    for (int i = 0; i < 6; ++i)
        QWidget::setTabOrder(boxes[i], i < 5 ? static_cast<QWidget*>(boxes[i + 1]) : mZizBox);
}

void Ui_AltColorPicker::setupUi(QWidget* container)
{
    auto* form = new QWidget(container);
    form->setObjectName("AltColorPicker");
    form->resize(295, 175);
    form->setMinimumSize(295, 170);
    form->setStyleSheet("#AltColorPicker, #dockWidgetContents, #mSimilarWidget { background: none; }");
    auto* outer = new QVBoxLayout(container);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(form);
    auto* contents = new QWidget(form);
    contents->setObjectName("dockWidgetContents");
    contents->setMinimumSize(295, 141);
    contents->setStyleSheet("QToolButton { min-width: 5px; min-height: 5px; }");
    auto* formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->addWidget(contents);
    auto* row = new QHBoxLayout(contents);
    mGradientWidget = new GradientWidget(contents);
    mGradientWidget->setObjectName("mGradientWidget");
    mGradientWidget->setFixedSize(151, 151);
    mGradientWidget->setStyleSheet("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 black, stop:1 white);");
    row->addWidget(mGradientWidget);
    mHueSlider = slider(contents, "mHueSlider", Qt::Vertical, 359);
    mHueSlider->setValue(100);
    mHueSlider->setStyleSheet(QString("QSlider::groove:vertical { background: qlineargradient(spread:pad, x1:0, y1:1, "
                                      "x2:0, y2:0, %1); border: 1px solid black; }")
                                  .arg(kRainbowStops));
    row->addWidget(mHueSlider);
    auto* similarWidget = new QWidget(contents);
    similarWidget->setObjectName("mSimilarWidget");
    similarWidget->setFixedSize(75, 121);
    similarWidget->setFocusPolicy(Qt::NoFocus);
    similarWidget->setStyleSheet("QToolButton { min-width: 5px; min-height: 5px; border: 1px outset grey; }"
                                 "QToolButton:hover { border: 1px solid black; }"
                                 "QToolButton:pressed { border: 2px solid black; }");
    auto* grid = new QGridLayout(similarWidget);
    grid->setObjectName("gridLayout");
    grid->setSpacing(2);
    grid->setContentsMargins(0, 0, 0, 0);
    const char* const names[15] = {"mSimilar1", "mSimilar2", "mSimilar3",  "mSimilar4",  "mSimilar4_2",
                                   "mSimilar5", "mSimilar6", "mSimilar7",  "mSimilar8",  "mSimilar8_2",
                                   "mSimilar9", "mSimilar10", "mSimilar11", "mSimilar12", "mSimilar12_2"};
    for (int i = 0; i < 15; ++i) {
        auto* b = new QToolButton(similarWidget);
        b->setObjectName(names[i]);
        b->setFocusPolicy(Qt::NoFocus);
        // Index i + 5m sits in row i of column m.
        grid->addWidget(b, i % 5, i / 5);
        similar.push_back(b);
    }
    row->addWidget(similarWidget);
    mSwitchPickerButton = switchButton(contents);
    row->addWidget(mSwitchPickerButton, 0, Qt::AlignTop);
}

RGBPicker::RGBPicker(QWidget* parent) : FFGItem(parent), mUi(new Ui_RGBWidget), mAltUi(new Ui_AltColorPicker)
{
    mUi->setupUi(this);
    mAltUi->setupUi(mUi->mPicker2);
    mUi->mPicker2->setMinimumHeight(170);
    mUi->mPicker2->setMaximumHeight(175);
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
    for (QToolButton* b : {mUi->mSwitchPickerButton, mAltUi->mSwitchPickerButton})
        connect(b, &QToolButton::clicked, this, &RGBPicker::buttonPressed);
    connect(mAltUi->mGradientWidget, &GradientWidget::satAndValChanged, this, &RGBPicker::satAndValChanged);
    connect(mAltUi->mGradientWidget, &GradientWidget::editingFinished, this, &RGBPicker::editingFinished);
    const bool alternative = Prefs::instance().UseAltColorPicker;
    showPicker(0);
    mUpdating = false;
    mWritingColorText = false;
    updateSliderStyle();
    mVariantButtons = mAltUi->similar;
    for (QToolButton* b : mVariantButtons)
        connect(b, &QToolButton::clicked, this, &RGBPicker::buttonPressed);
    Util::dewheelWidgetContents(this);
    showPicker(alternative ? 1 : 0);
}

RGBPicker::~RGBPicker() = default;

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
    const bool mono = app().usingMonoChannelColors();
    for (QWidget* w : std::initializer_list<QWidget*>{mUi->mSSlider, mUi->mHSlider, mUi->mSSpinner, mUi->mHSpinner,
                                                      mAltUi->mHueSlider})
        w->setEnabled(!mono);
    mUi->mNameLabel->setText(QString::fromStdString(
        Util::nameForColor(Vec4(float(colour.redF()), float(colour.greenF()), float(colour.blueF()), 1.0f))));
    const bool changed = mColor != colour;
    mColor = colour;
    updateComponents();
    if (changed)
        Util::updateGUIValues(true);
    mUpdating = false;
}

void RGBPicker::updateComponents()
{
    const int h = mColor.hue(), s = mColor.saturation(), v = mColor.value();
    Ui_RGBWidget& ui = *mUi;
    ui.mHSlider->setValue(h);
    ui.mSSlider->setValue(s);
    ui.mVSlider->setValue(v);
    ui.mHSpinner->setValue(h);
    ui.mSSpinner->setValue(s / 2.55);
    ui.mVSpinner->setValue(v / 2.55);
    ui.mRSpinner->setValue(mColor.red());
    ui.mGSpinner->setValue(mColor.green());
    ui.mBSpinner->setValue(mColor.blue());
    ui.mRSlider->setValue(mColor.red());
    ui.mGSlider->setValue(mColor.green());
    ui.mBSlider->setValue(mColor.blue());
    if (!mWritingColorText) {
        const Vec4 c(float(mColor.redF()), float(mColor.greenF()), float(mColor.blueF()), 1.0f);
        ui.mZizBox->setText(QString::fromStdString(c.toZiz().substr(0, 6)));
    }
    updateSliderStyle();
    GradientWidget* field = mAltUi->mGradientWidget;
    if (h >= 0)
        field->mHue = float(h);
    field->mValue = float(mColor.valueF());
    field->mSaturation = float(mColor.saturationF());
    mAltUi->mHueSlider->setValue(std::max(h, 0));
    field->paintGL();
    generateVariants();
}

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
    const int H = ui.mHSlider->value(), S = mono ? 0 : ui.mSSlider->value(), V = ui.mVSlider->value();
    ui.mSSlider->setStyleSheet(grooveRule("hsv", H, 0, V, H, 255, V));
    ui.mVSlider->setStyleSheet(grooveRule("hsv", H, S, 0, H, S, 255));
}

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
    if (app().usingMonoChannelColors())
        c = QColor(value, value, value, 255);
    applyColor(c);
    clearFocus();
    clearSpinnerFocus();
    focusMainWindow();
}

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
    const int h = int(mUi->mHSpinner->value()), s = int(mUi->mSSpinner->value()), v = int(mUi->mVSpinner->value());
    const int saturation = app().usingMonoChannelColors() ? 0 : int(s * 2.55);
    applyColor(QColor::fromHsv(h, saturation, int(v * 2.55), 255));
}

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
    const auto swatch = std::find(mVariantButtons.begin(), mVariantButtons.end(), from);
    if (swatch == mVariantButtons.end())
        return;
    const Vec4 c = mVariantColors[swatch - mVariantButtons.begin()];
    applyColor(QColor(int(c.x * 255), int(c.y * 255), int(c.z * 255), 255));
}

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
        mWritingColorText = true;
        mUi->mZizBox->setText(QString::fromStdString(mLastColorText));
        mWritingColorText = false;
        return;
    }
    mLastColorText = digits;
    const Vec4 c = Util::colorFromZiz(digits + std::string(6 - digits.size(), '0'));
    mWritingColorText = true;
    applyColor(QColor(int(c.x * 255), int(c.y * 255), int(c.z * 255), 255));
    mWritingColorText = false;
}

void RGBPicker::cursorMoved(int, int newPosition)
{
    if (newPosition > mUi->mZizBox->text().size())
        mUi->mZizBox->setCursorPosition(mUi->mZizBox->text().size());
}

void RGBPicker::generateVariants()
{
    const bool mono = app().usingMonoChannelColors();
    const float h = float(mColor.hueF() * 360), s = float(mColor.saturationF()), v = float(mColor.valueF());
    const float lighten[3] = {0.7f, 0.5f, 0.3f};
    for (int m = 0; m < 3; ++m)
        for (int i = 0; i < 5; ++i) {
            Vec4 c = PaintingColor::hsv(h + float(30 - 15 * i), mono ? 0.0f : s, v);
            c = Util::lightenOrDarkenColor(c, lighten[m]);
            c = Vec4(std::clamp(c.x, 0.0f, 1.0f), std::clamp(c.y, 0.0f, 1.0f), std::clamp(c.z, 0.0f, 1.0f), 1.0f);
            mVariantColors[i + 5 * m] = c;
            if (size_t(i + 5 * m) < mVariantButtons.size())
                Util::setWidgetBG(mVariantButtons[size_t(i + 5 * m)], c);
        }
}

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

void RGBPicker::leaveEvent(QEvent* event)
{
    clearSpinnerFocus();
    mUi->mZizBox->clearFocus();
    Util::focusCanvas();
    FFGItem::leaveEvent(event);
}

void RGBPicker::finishInit()
{
    if (mInitialised)
        return;
    mInitialised = true;
    const QString sheet = QString::fromStdString(ToolGroupButton::createStylesheetFromIconName("colorpicker_switch"));
    mUi->mSwitchPickerButton->setStyleSheet(sheet);
    mAltUi->mSwitchPickerButton->setStyleSheet(sheet);
}
