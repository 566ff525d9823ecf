#pragma once
// The Squares mode's settings pane: it says the shape is no longer supported and
// offers the conversion to pixel layers; its brush controls (square or circle,
// hardness) sit in the window's top strip.
#include "modes/FavelDrawerWidget.h"

#include <array>

class PixelDrawer;
class QAbstractButton;
class Ui_PixelBrushes;
class Ui_PixelDrawer;

class PixelDrawerWidget : public FavelDrawerWidget {
public:
    PixelDrawerWidget();
    ~PixelDrawerWidget() override;

    void controlChanged(const int& value) override;
    void buttonHit() override;
    void updateUI() override;
    void setDrawer(FavelDrawer* drawer) override;
    void finishInit() override;

    Ui_PixelDrawer* mUi;
    Ui_PixelBrushes* mBrushesUi;
    PixelDrawer* mPixelDrawer = nullptr;

private:
    // By footprint: square, circle.
    std::array<QAbstractButton*, 2> brushButtons() const;
};
