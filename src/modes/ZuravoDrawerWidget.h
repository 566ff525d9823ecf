#pragma once
// The Zuravos Classic mode's settings pane: width, X-shift and pitch as sliders in
// thousandths and as number boxes, rotation, alignment and de-skew, and the
// conversion of the document to the Shards mode.
#include "modes/FavelDrawerWidget.h"

class Ui_ZuravoDrawer;
class ZuravoDrawer;

class ZuravoDrawerWidget : public FavelDrawerWidget {
public:
    ZuravoDrawerWidget();
    ~ZuravoDrawerWidget() override;

    void setDrawer(FavelDrawer* drawer) override;
    void controlChanged(const int& value) override;
    void controlChanged(const double& value) override;
    void buttonHit() override;
    void updateUI() override;

    Ui_ZuravoDrawer* mUi;
    ZuravoDrawer* mZuravoDrawer = nullptr;

private:
    // The mode's corners follow the edit, the canvas shows it, the controls mirror it.
    void finishEdit();
};
