#pragma once
// The Bevel mode's settings pane: the bevel amount, the light's angle and height,
// each as a slider and a number box, and the highlight colour's button.
#include "modes/FavelDrawerWidget.h"

class EmbossDrawer;
class Ui_EmbossWidget;

class EmbossDrawerWidget : public FavelDrawerWidget {
public:
    EmbossDrawerWidget();
    ~EmbossDrawerWidget() override;

    void controlChanged(const int& value) override;
    void controlChanged(const double& value) override;
    void buttonHit() override;
    void colorChanged(const QColor& color) override { FavelDrawerWidget::colorChanged(color); }
    void updateUI() override;
    void setDrawer(FavelDrawer* drawer) override;

    Ui_EmbossWidget* mUi;
    EmbossDrawer* mEmbossDrawer = nullptr;

private:
    // Amount, angle and height as the form holds them; only the sender's (all of
    // them without one) reach the mode, so that another control's rounding never does.
    void apply(float amount, float theta, float phi, const QObject* amountControl, const QObject* thetaControl,
               const QObject* phiControl);
};
