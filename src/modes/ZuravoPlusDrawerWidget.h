#pragma once
// The X-el mode's settings pane: the block width as a slider in thousandths and as a
// number box. Its conversion button stays disabled: no conversion to shards exists.
#include "modes/FavelDrawerWidget.h"

class Ui_ZuravoPlusDrawer;
class ZuravoPlusDrawer;

class ZuravoPlusDrawerWidget : public FavelDrawerWidget {
public:
    ZuravoPlusDrawerWidget();
    ~ZuravoPlusDrawerWidget() override;

    void setDrawer(FavelDrawer* drawer) override;
    void controlChanged(const int& value) override;
    void controlChanged(const double& value) override;
    void updateUI() override;

    Ui_ZuravoPlusDrawer* mUi;
    ZuravoPlusDrawer* mZuravoPlusDrawer = nullptr;

private:
    // Takes a block width of the sender's into the mode; a refused one is shown back.
    void setBlockWidth(float width, const char* reason);
};
