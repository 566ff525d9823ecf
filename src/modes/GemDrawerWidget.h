#pragma once
// The Starburst mode's settings pane: band and width, each as a slider and a number
// box, and the inner and outer colour buttons.
#include "modes/FavelDrawerWidget.h"

class GemDrawer;
class Ui_GemWidget;

class GemDrawerWidget : public FavelDrawerWidget {
public:
    GemDrawerWidget();
    ~GemDrawerWidget() override;

    void controlChanged(const int& value) override;
    void controlChanged(const double& value) override;
    void buttonHit() override;
    void updateUI() override;
    void setDrawer(FavelDrawer* drawer) override;

    Ui_GemWidget* mUi;
    GemDrawer* mGemDrawer = nullptr;

private:
    // Only the sender's value reaches the mode.
    void apply(float band, float width, const QObject* bandControl, const QObject* widthControl);
};
