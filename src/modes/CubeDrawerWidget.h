#pragma once
// The Cubes mode's settings pane: the selected light's locality and colour, the
// preview cube's colour, and the GL preview in which the mode drags its lights.
#include "modes/FavelDrawerWidget.h"

class CubeDrawer;
class Ui_CubeDrawer;

class CubeDrawerWidget : public FavelDrawerWidget {
public:
    CubeDrawerWidget();
    ~CubeDrawerWidget() override;

    void controlChanged(const int& value) override;
    void buttonHit() override;
    void colorChanged(const QColor& color) override;
    void updateUI() override;
    void showColorPicker() override;
    void setDrawer(FavelDrawer* drawer) override;

    Ui_CubeDrawer* mUi;
    CubeDrawer* mCubeDrawer = nullptr;
};
