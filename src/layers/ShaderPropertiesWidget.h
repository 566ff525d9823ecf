#pragma once
// The generic parameter editor: one control per user-settable uniform of the
// shader, laid out from its declarations, with presets, Reset and a way to the
// shader's source.
#include "layers/GenericShaderPropertiesWidget.h"

#include <map>
#include <string>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QToolButton;
class ZwJitterSlider;
class ZwLabeledSlider;

class ShaderPropertiesWidget : public GenericShaderPropertiesWidget {
    Q_OBJECT
public:
    explicit ShaderPropertiesWidget(QWidget* parent = nullptr);

    void setShader(TykShader* shader) override;
    void updateFromProperties(ShaderProperties set) override;
    void colorChanged(QMath::Vec4 colour) override;
    void colorCanceled() override { pickingIndex = -1; }
    void colorAccepted() override { pickingIndex = -1; }

    QPushButton* resetButton = nullptr;
    QPushButton* showCodeButton = nullptr;
    std::map<std::string, ZwLabeledSlider*> sliders;
    std::map<std::string, ZwJitterSlider*> rangeSliders;
    std::map<std::string, QDoubleSpinBox*> spinBoxes;
    std::map<std::string, QCheckBox*> checkBoxes;
    std::map<std::string, QComboBox*> comboBoxes;
    std::map<std::string, QToolButton*> colorButtons;
    QComboBox* presetsBox = nullptr;
    int pickingIndex = -1;
    // Narrower controls, no buttons and no description; set before setShader.
    bool compact = false;

public slots:
    void valueChanged(const int& value) override;
    void valueChanged(const double& value) override;
    void buttonHit() override;
    void jitterSliderChanged(ZwJitterSlider* slider);

private:
    void clearControls();
    // The rows of the uniforms, from y; the y below the last.
    int addUniformRows(int y);
    int addUniformRow(const GUIUniform& u, int y);
    int addSliderRow(const GUIUniform& u, int y);
    int addColorRow(const GUIUniform& u, int y);
    int addRangeRow(const GUIUniform& u, int y);
    int addEnumRow(const GUIUniform& u, int y);
    int addButtonsAndDescription(int y);
    void tagControl(QWidget* control, const GUIUniform& u);
    // Every uniform with the label has frame 0 set to the value.
    void writeFrame0(const std::string& label, QMath::Vec4 value);
    // The controls of the uniform show the value.
    void showValue(const GUIUniform& u, QMath::Vec4 value);
    void showSliderValue(const GUIUniform& u, float value);
    void applyPreset(int index);
    void resetToDefaults();
    void showShaderCode();
    void pickColor(const std::string& label);
    void checkOrChoice(QObject* from, int value);
    // True when the signal is the editor's own update or a range slider's, handled.
    bool ignoredOrRange(QObject* from);
};
