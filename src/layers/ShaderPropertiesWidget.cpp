/*
 * Lays out a column of controls from a shader's uniforms and turns user input into frame 0 values
 * in properties. setShader takes the shader's set, and the row builders file each control in a map
 * under its uniform's label. The same label is the control's status tip, by which the slots find
 * the uniform a signal belongs to. When values go the other way, from a set to the controls,
 * updating is raised so that the resulting signals are not taken for edits. Colours come from a
 * picker reached through owner, with pickingIndex remembering which uniform is waiting.
 */
#include "layers/ShaderPropertiesWidget.h"

#include "foundation/UtilDesktop.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilWidgets.h"
#include "panels/ZwJitterSlider.h"
#include "panels/ZwSlottedDialog.h"
#include "render/TykShader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int kFirstRow = 6;
constexpr int kRowHeight = 30;
constexpr int kColorRowHeight = 42;
constexpr int kRangeRowHeight = 38;
constexpr int kSliderPositions = 1000;
const char* const kLoadPreset = "Load Preset...";
const char* const kShowCode = "Show Shader Code...";

// The step of a spin box for the width of its range: 0 to 1 steps by 0.1, 0 to 4 by 0.5 and 0 to
// 10 by 1. An empty or reversed range also gets 1.
double spinStep(float range)
{
    if (range > 0.0f && range < 4.0f)
        return 0.1;
    if (range >= 4.0f && range < 10.0f)
        return 0.5;
    return 1.0;
}

// Replaces x alone, so whatever the uniform keeps in y, z and w survives an edit of a single
// number.
QMath::Vec4 withX(QMath::Vec4 v, float x)
{
    v.x = x;
    return v;
}

} // namespace

ShaderPropertiesWidget::ShaderPropertiesWidget(QWidget* parent) : GenericShaderPropertiesWidget(parent) {}

// The maps hold plain pointers to children of this widget, so they must be emptied together with
// the children.
void ShaderPropertiesWidget::clearControls()
{
    for (QObject* child : children())
        if (auto* widget = qobject_cast<QWidget*>(child)) {
            // Deletion waits for the event loop, which leaves children() unchanged during the
            // walk; hiding takes the old controls off the screen until then.
            widget->hide();
            widget->deleteLater();
        }
    sliders.clear();
    rangeSliders.clear();
    spinBoxes.clear();
    checkBoxes.clear();
    comboBoxes.clear();
    colorButtons.clear();
    resetButton = nullptr;
    showCodeButton = nullptr;
    presetsBox = nullptr;
    // A colour still being picked would otherwise land on the uniform with the same index in the
    // next shader.
    pickingIndex = -1;
}

void ShaderPropertiesWidget::setShader(TykShader* s)
{
    // Setting the same shader again rebuilds nothing, so a change of compact shows only with the
    // next different shader.
    if (s == shader)
        return;
    shader = s;
    clearControls();
    if (!shader)
        return;
    // Children added to a visible widget stay invisible until shown. Hiding the parent first and
    // showing it at the end brings up the whole column at once.
    hide();
    properties = shader->mProperties;
    int y = addUniformRows(kFirstRow);
    if (!compact)
        y = addButtonsAndDescription(y);
    show();
    // The rows are placed by move, without a layout, so the height has to be claimed here.
    setMinimumHeight(y);
    Util::dewheelWidgetContents(this);
}

int ShaderPropertiesWidget::addUniformRows(int y)
{
    for (const GUIUniform& u : properties.uniforms)
        y = addUniformRow(u, y);
    if (!properties.presets.empty()) {
        presetsBox = new QComboBox(this);
        // Entry 0 is a caption, so preset n of the list sits at entry n + 1; applyPreset subtracts
        // the 1 again.
        presetsBox->addItem(kLoadPreset);
        for (const ShaderProperties::Slice& preset : properties.presets)
            presetsBox->addItem(QString::fromStdString(preset.name));
        presetsBox->setFocusPolicy(Qt::NoFocus);
        presetsBox->move(compact ? 8 : 6, y);
        // Connected after filling, because adding the first item to an empty box already changes
        // its index and would emit the signal.
        connect(presetsBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
                qOverload<const int&>(&ShaderPropertiesWidget::valueChanged));
        y += kRowHeight;
    }
    return y;
}

// The status tip is more than a hint: the slots read it back to find the uniform, so a control
// without it edits nothing.
void ShaderPropertiesWidget::tagControl(QWidget* control, const GUIUniform& u)
{
    control->setStatusTip(QString::fromStdString(u.label));
    control->setToolTip(QString::fromStdString(u.comment));
}

int ShaderPropertiesWidget::addUniformRow(const GUIUniform& u, int y)
{
    switch (u.type) {
    // A constant gets no control and takes up no height.
    case GUIUniform::Const_Int:
        return y;
    case GUIUniform::Int:
    case GUIUniform::Float:
    case GUIUniform::Angle:
    case GUIUniform::Integral:
        return addSliderRow(u, y);
    case GUIUniform::Checkbox: {
        auto* box = new QCheckBox(QString::fromStdString(u.label), this);
        tagControl(box, u);
        box->setChecked(u.defaultValue.x == 1.0f);
        box->move(compact ? 8 : 6, y);
        checkBoxes[u.label] = box;
        connect(box, &QCheckBox::stateChanged, this, qOverload<const int&>(&ShaderPropertiesWidget::valueChanged));
        return y + kRowHeight;
    }
    case GUIUniform::Color4:
    case GUIUniform::Color3:
        return addColorRow(u, y);
    case GUIUniform::Enum:
        return addEnumRow(u, y);
    case GUIUniform::Range:
        return addRangeRow(u, y);
    // Types without an editor here still get a caption.
    default: {
        auto* caption = new QLabel(QString::fromStdString(u.label), this);
        tagControl(caption, u);
        caption->move(compact ? 8 : 6, y);
        return y + kRowHeight;
    }
    }
}

// The slider and spin box work as a pair, with the spin box doing the storing. Moving the slider
// sets the spin box, whose own signal writes the value to properties and then aligns the slider.
int ShaderPropertiesWidget::addSliderRow(const GUIUniform& u, int y)
{
    const int x = compact ? 8 : 6;
    auto* slider = new ZwLabeledSlider(this);
    tagControl(slider, u);
    slider->setMinimumSize(compact ? 180 : 202, 24);
    slider->move(x, y);
    auto* spin = new QDoubleSpinBox(this);
    tagControl(spin, u);
    spin->setMinimumSize(compact ? 64 : 72, 24);
    spin->setRange(u.min, u.max);
    // An Int slider's positions are the values themselves; the other types spread their range over
    // kSliderPositions steps.
    if (u.type == GUIUniform::Int) {
        slider->setRange(int(u.min), int(u.max));
        slider->setValue(int(u.defaultValue.x));
        spin->setDecimals(0);
    } else {
        slider->setRange(0, kSliderPositions);
        // The value of one slider step: a range from -1 to 3 gives 4 / 1000 = 0.004, with mPostAdd
        // supplying the offset of -1.
        slider->setProperty("postMultiply", double(u.max - u.min) / kSliderPositions);
        slider->initProperties();
        slider->mPostAdd = u.min;
        // An empty range makes the multiplier 0, from which no position can be worked out for a
        // value.
        if (u.min < u.max)
            slider->setAdjustedValue(u.defaultValue.x);
        spin->setDecimals(2);
        spin->setSingleStep(spinStep(u.max - u.min));
    }
    // Comes after the range and decimals, since the spin box clamps and rounds what it is given to
    // those in force.
    spin->setValue(u.defaultValue.x);
    slider->resize(slider->minimumSize());
    spin->resize(spin->minimumSize());
    // In the compact form this is 8 + 180 + 6 = 194, otherwise 6 + 202 + 6 = 214.
    spin->move(x + slider->width() + 6, y);
    sliders[u.label] = slider;
    spinBoxes[u.label] = spin;
    // Connected once the defaults are in place, so that building the row does not count as an
    // edit. Changes arrive throughout a drag, while editingFinished runs on release.
    connect(slider, &QSlider::valueChanged, this, qOverload<const int&>(&ShaderPropertiesWidget::valueChanged));
    connect(slider, &QSlider::sliderReleased, this, &ShaderPropertiesWidget::editingFinished);
    connect(spin, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            qOverload<const double&>(&ShaderPropertiesWidget::valueChanged));
    connect(spin, &QDoubleSpinBox::editingFinished, this, &ShaderPropertiesWidget::editingFinished);
    return y + kRowHeight;
}

int ShaderPropertiesWidget::addColorRow(const GUIUniform& u, int y)
{
    const int x = compact ? 8 : 6;
    auto* button = new QToolButton(this);
    button->setObjectName("mCanvasColorButton");
    tagControl(button, u);
    button->setMinimumSize(32, 32);
    button->resize(32, 32);
    button->setFocusPolicy(Qt::NoFocus);
    button->move(x, y);
    // The button's background is the display of the current colour; showValue and colorChanged
    // repaint it the same way.
    Util::setWidgetBG(button, u.defaultValue);
    auto* caption = new QLabel(QString::fromStdString(u.label), this);
    caption->move(x + 40, y + 8);
    colorButtons[u.label] = button;
    connect(button, &QToolButton::clicked, this, &ShaderPropertiesWidget::buttonHit);
    return y + kColorRowHeight;
}

int ShaderPropertiesWidget::addEnumRow(const GUIUniform& u, int y)
{
    const int x = compact ? 8 : 6;
    auto* caption = new QLabel(QString::fromStdString(u.label), this);
    caption->move(x, y + 4);
    auto* box = new QComboBox(this);
    tagControl(box, u);
    for (const std::string& word : u.enumWords)
        box->addItem(QString::fromStdString(word));
    box->setFocusPolicy(Qt::NoFocus);
    // The index of the chosen word is what an Enum keeps in x.
    box->setCurrentIndex(int(u.defaultValue.x));
    // Short captions are counted as 60 wide so that their boxes line up: a caption of 40 puts the
    // box at 6 + 60 + 8 = 74, one of 90 at 104.
    box->move(x + std::max(caption->sizeHint().width(), 60) + 8, y);
    comboBoxes[u.label] = box;
    connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this,
            qOverload<const int&>(&ShaderPropertiesWidget::valueChanged));
    return y + kRowHeight;
}

// A range keeps its low end in x and its high end in y, both set from one slider with two ends.
int ShaderPropertiesWidget::addRangeRow(const GUIUniform& u, int y)
{
    auto* slider = new ZwJitterSlider(this);
    tagControl(slider, u);
    slider->setRangedMode(true);
    slider->setRange(0, kSliderPositions);
    slider->setProperty("postMultiply", double(u.max - u.min) / kSliderPositions);
    slider->initProperties();
    slider->mPostAdd = u.min;
    slider->setMinimumSize(compact ? 180 : 202, 24);
    slider->setMaximumHeight(36);
    slider->resize(slider->minimumSize());
    slider->move(compact ? 8 : 6, y);
    slider->setValueByRange(u.defaultValue.x, u.defaultValue.y);
    rangeSliders[u.label] = slider;
    // Both signals end up in jitterSliderChanged, which reads the two ends from the slider itself,
    // so the value they carry is not used.
    connect(slider, qOverload<const int&>(&ZwSnappingSlider::valueChanged), this,
            qOverload<const int&>(&ShaderPropertiesWidget::valueChanged));
    connect(slider, &ZwJitterSlider::jitterChanged, this,
            qOverload<const double&>(&ShaderPropertiesWidget::valueChanged));
    connect(slider, &QSlider::sliderReleased, this, &ShaderPropertiesWidget::editingFinished);
    return y + kRangeRowHeight;
}

int ShaderPropertiesWidget::addButtonsAndDescription(int y)
{
    int x = 6;
    if (!sliders.empty() || !spinBoxes.empty() || !checkBoxes.empty() || !colorButtons.empty()) {
        resetButton = new QPushButton("Reset", this);
        resetButton->move(x, y);
        x += resetButton->sizeHint().width() + 6;
        connect(resetButton, &QPushButton::clicked, this, &ShaderPropertiesWidget::buttonHit);
    }
    showCodeButton = new QPushButton(kShowCode, this);
    showCodeButton->setStyleSheet("QPushButton{min-width: 140px}");
    showCodeButton->move(x, y);
    connect(showCodeButton, &QPushButton::clicked, this, &ShaderPropertiesWidget::buttonHit);
    y += kRowHeight + 24;
    const std::string& text = properties.description;
    if (text.empty())
        return y;
    // A rough height from the length of the text, plus 12 for each paragraph mark: 350 bytes with
    // two marks give 200 + 41 + 24 = 265.
    int height = int(float(text.size()) / 1.75f) + 41;
    for (size_t at = text.find("<P>"); at != std::string::npos; at = text.find("<P>", at + 3))
        height += 12;
    auto* label = new QLabel(QString::fromStdString("<B>" + shader->mShortName + "</B><BR>" + text), this);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignBottom | Qt::AlignLeft);
    label->setGeometry(6, y, 280, height);
    return y + height;
}

void ShaderPropertiesWidget::writeFrame0(const std::string& label, QMath::Vec4 value)
{
    for (GUIUniform& u : properties.uniforms)
        if (u.label == label)
            u.values.set(0, value);
}

// Int values are slider positions already; others are converted back from the value. A uniform
// without a slider is passed over.
void ShaderPropertiesWidget::showSliderValue(const GUIUniform& u, float value)
{
    if (auto it = sliders.find(u.label); it != sliders.end())
        it->second->setValue(u.type == GUIUniform::Int ? int(value) : it->second->adjustedValueToSliderValue(value));
}

// Tries each map in turn, since the type of the uniform decides which of them have its label.
// Callers raise updating first, because setting a control emits its change signal.
void ShaderPropertiesWidget::showValue(const GUIUniform& u, QMath::Vec4 value)
{
    showSliderValue(u, value.x);
    if (auto it = spinBoxes.find(u.label); it != spinBoxes.end())
        it->second->setValue(value.x);
    if (auto it = checkBoxes.find(u.label); it != checkBoxes.end())
        it->second->setChecked(value.x != 0.0f);
    if (auto it = colorButtons.find(u.label); it != colorButtons.end())
        Util::setWidgetBG(it->second, value);
    if (auto it = rangeSliders.find(u.label); it != rangeSliders.end())
        it->second->setValueByRange(value.x, value.y);
    if (auto it = comboBoxes.find(u.label); it != comboBoxes.end())
        it->second->setCurrentIndex(int(value.x));
}

void ShaderPropertiesWidget::updateFromProperties(ShaderProperties set)
{
    GenericShaderPropertiesWidget::updateFromProperties(set);
    updating = true;
    const float frame = float(currentFrame());
    // An Enum is shown from frame 0, as interpolation gives its other frames that same value.
    // Other types are read at the current frame with the keys of the set passed in.
    for (const GUIUniform& u : set.uniforms)
        showValue(u, u.type == GUIUniform::Enum ? u.values[0] : u.getValue(frame, &set));
    updating = false;
}

// Both valueChanged slots ask this first and stop on true. During an update nothing is stored, not
// even from a range slider.
bool ShaderPropertiesWidget::ignoredOrRange(QObject* from)
{
    if (updating)
        return true;
    auto* range = dynamic_cast<ZwJitterSlider*>(from);
    if (range)
        jitterSliderChanged(range);
    return range != nullptr;
}

void ShaderPropertiesWidget::valueChanged(const int& value)
{
    QObject* from = sender();
    if (ignoredOrRange(from))
        return;
    if (auto* slider = dynamic_cast<ZwLabeledSlider*>(from)) {
        // Nothing is stored here; the spin box does that when its value changes. Over a range of 0
        // to 1, positions 500 and 501 both round to 0.50, so that step causes no further signal.
        if (auto it = spinBoxes.find(slider->statusTip().toStdString()); it != spinBoxes.end())
            it->second->setValue(slider->adjustedValue());
        return;
    }
    checkOrChoice(from, value);
}

void ShaderPropertiesWidget::checkOrChoice(QObject* from, int value)
{
    auto* box = qobject_cast<QComboBox*>(from);
    auto* check = qobject_cast<QCheckBox*>(from);
    if (!box && !check)
        return;
    // Moves the keyboard focus from the box to the editor, so later key presses do not change the
    // choice.
    if (box) {
        box->clearFocus();
        setFocus();
    }
    if (box && box == presetsBox) {
        applyPreset(value);
    } else {
        // A tick is stored as 1 or 0 and a choice as its index, in x of frame 0.
        const std::string label = from->property("statusTip").toString().toStdString();
        for (GUIUniform& u : properties.uniforms)
            if (u.label == label)
                u.values.set(0, withX(u.values[0], check ? (check->isChecked() ? 1.0f : 0.0f) : float(value)));
    }
    // A tick or a choice is complete at once, so the end of the edit is announced together with
    // the change.
    emit valuesChanged();
    emit editingWasFinished();
}

// Choice 0 is the caption and does nothing; choice 1 is the first preset.
void ShaderPropertiesWidget::applyPreset(int choice)
{
    if (choice < 1 || choice > int(properties.presets.size()))
        return;
    // A preset that names fewer uniforms than the shader has sets those it names.
    const ShaderProperties::Slice& preset = properties.presets[size_t(choice - 1)];
    ShaderProperties copy = properties;
    // With animation off and one value in all frames, the preset reads the same wherever the
    // timeline stands.
    copy.animated = false;
    for (GUIUniform& u : copy.uniforms) {
        // Presets are keyed by the uniform's name, unlike the control maps, which go by label.
        auto it = preset.values.find(u.name);
        u.fill(it != preset.values.end() ? it->second : u.values[0]);
    }
    updateFromProperties(copy);
    updating = true;
    // Returning to the caption lets the same preset be chosen again, as the box reports only a
    // changed index. The flag keeps this step from arriving as another choice.
    presetsBox->setCurrentIndex(0);
    updating = false;
}

void ShaderPropertiesWidget::valueChanged(const double& value)
{
    QObject* from = sender();
    if (ignoredOrRange(from))
        return;
    const std::string label = from ? from->property("statusTip").toString().toStdString() : std::string();
    // Without the flag the slider's signal would come back and set the spin box from the slider's
    // coarser position while its value is being handled.
    updating = true;
    for (GUIUniform& u : properties.uniforms)
        if (u.label == label) {
            u.values.set(0, withX(u.values[0], float(value)));
            showSliderValue(u, float(value));
        }
    updating = false;
    emit valuesChanged();
    update();
}

// Writes both ends together and leaves z and w alone. The end of the edit is not announced here
// but follows from the slider's release.
void ShaderPropertiesWidget::jitterSliderChanged(ZwJitterSlider* slider)
{
    const std::string label = slider->statusTip().toStdString();
    for (GUIUniform& u : properties.uniforms)
        if (u.label == label) {
            QMath::Vec4 v = u.values[0];
            v.x = slider->lowValue();
            v.y = slider->highValue();
            u.values.set(0, v);
        }
    emit valuesChanged();
}

void ShaderPropertiesWidget::buttonHit()
{
    QObject* from = sender();
    // The buttons are null in the compact form, so a null sender must be ruled out before
    // comparing. Tool buttons are the colour buttons and carry their label as status tip.
    if (from && from == resetButton)
        resetToDefaults();
    else if (from && from == showCodeButton)
        showShaderCode();
    else if (auto* button = qobject_cast<QToolButton*>(from))
        pickColor(button->statusTip().toStdString());
}

void ShaderPropertiesWidget::resetToDefaults()
{
    // Only frame 0 is written; values at other keys stay.
    for (GUIUniform& u : properties.uniforms)
        u.values.set(0, u.defaultValue);
    emit valuesChanged();
    emit editingWasFinished();
    // Raised only after the signals above, to cover the controls' own signals while they are set
    // to the defaults.
    updating = true;
    for (const GUIUniform& u : properties.uniforms)
        showValue(u, u.defaultValue);
    updating = false;
    update();
}

void ShaderPropertiesWidget::showShaderCode()
{
    if (!shader)
        return;
    std::string path = shader->mBaseName + "frag";
    // Makes a path relative to the working directory absolute: with /work as that directory,
    // ./fx/a.frag becomes /work/fx/a.frag. The folder is then opened, not the file.
    if (!path.empty() && path[0] == '.')
        path = QDir::currentPath().toStdString() + path.substr(1);
    Util::openFileWithOS(Util::getDirectoryForFile(path));
}

void ShaderPropertiesWidget::pickColor(const std::string& label)
{
    for (size_t i = 0; i < properties.uniforms.size(); ++i) {
        const GUIUniform& u = properties.uniforms[i];
        if (u.label != label || !owner)
            continue;
        // Set before the picker is shown, so that a colour reported straight away already finds
        // its uniform.
        pickingIndex = int(i);
        owner->showColorPicker(this, u.values[0], u.type == GUIUniform::Color4);
    }
}

// May run many times for one pick: pickingIndex stays set until colorAccepted or colorCanceled
// clears it.
void ShaderPropertiesWidget::colorChanged(QMath::Vec4 colour)
{
    // The set may have been replaced while the picker was open, so both the index and the type are
    // checked before a colour is written.
    if (pickingIndex < 0 || pickingIndex >= int(properties.uniforms.size()))
        return;
    GUIUniform& u = properties.uniforms[size_t(pickingIndex)];
    if (u.type != GUIUniform::Color4 && u.type != GUIUniform::Color3)
        return;
    u.values.set(0, colour);
    if (auto it = colorButtons.find(u.label); it != colorButtons.end())
        Util::setWidgetBG(it->second, colour);
    emit valuesChanged();
    update();
}
