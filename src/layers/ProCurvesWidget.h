#pragma once
// The editor of the "Pro Curves" effect: one curve mapping a chosen input channel
// onto a chosen output channel, a flat line at 0.5 when unchanged.
#include "layers/CurvesWidget.h"

#include <memory>

class QComboBox;
class Ui_ProCurvesWidget;

class ProCurvesWidget : public CurvesWidget {
    Q_OBJECT
public:
    explicit ProCurvesWidget(QWidget* parent);
    ~ProCurvesWidget() override;

    void updateFromProperties(ShaderProperties set) override;
    char getInputChannel() override;
    void updateUniforms() override;

    int mInputChannel = 0;
    int mOutputChannel = 0;
    unsigned char mFillingBoxes = 0;

public slots:
    void valueChanged(const int& value) override;
    void buttonHit() override;

private:
    // Fills the box with the words of the shader's enum; the choice read from the set.
    void fillChoice(const ShaderProperties& set, const ShaderProperties& declared, const char* name, int& choice,
                    QComboBox* box);

    std::unique_ptr<Ui_ProCurvesWidget> mProUi;
};
