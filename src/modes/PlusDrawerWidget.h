#pragma once
// The Plus mode's settings pane: the crossbar amount and the upright bar's shift,
// each as a slider and a number box.
#include "modes/FavelDrawerWidget.h"

class PlusDrawer;
class Ui_PlusDrawer;

class PlusDrawerWidget : public FavelDrawerWidget {
public:
    PlusDrawerWidget();
    ~PlusDrawerWidget() override;

    void controlChanged(const int& value) override;
    void controlChanged(const double& value) override;
    void updateUI() override;
    void setDrawer(FavelDrawer* drawer) override;

    Ui_PlusDrawer* mUi;
    PlusDrawer* mPlusDrawer = nullptr;

private:
    // Only the sender's value (both without one) reaches the mode.
    void apply(float amount, float shift, const QObject* amountControl, const QObject* shiftControl,
               const char* reason);
};
