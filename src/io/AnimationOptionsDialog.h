#pragma once
// The animation options dialog of Export Animation: the kind of file (animated GIF,
// sprite sheet, folder of frames, animated PNG), the sheet's rows, the optimisation
// and the range of frames, on a copy of the last export's settings that the caller
// reads back after OK.
#include "io/ExportSettings.h"
#include "panels/ZwSlottedDialog.h"

#include <memory>

class FavelApp;

namespace Ui {
class AnimationOptionsDialog;
}

class AnimationOptionsDialog : public ZwSlottedDialog {
    Q_OBJECT
public:
    AnimationOptionsDialog(FavelApp& app, QWidget* parent);
    ~AnimationOptionsDialog() override;

    // The working copy and the controls from the last export.
    void setupState();
    // The options of the current type.
    void updateUI();

    ExportSettings settings;
    std::unique_ptr<Ui::AnimationOptionsDialog> ui;

public slots:
    void buttonHit() override;
    void valueChanged(const int& value) override;
    void valueChanged(const double& value) override;

private:
    FavelApp& mApp;
    // Set while the dialog writes its own controls, whose change handlers then do nothing.
    bool mUpdating = false;
};
