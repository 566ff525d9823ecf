#pragma once
// The Voronoi mode's settings pane: jitter, row offset, width and diagonal offset as
// slider and number-box pairs (sliders in thousandths), a reseed button, the preset
// list that glides to a lattice, and the experimental outline style.
#include "modes/FavelDrawerWidget.h"

class QSlider;
class Ui_VoronoiDrawer;
class VoronoiDrawer;
struct AnimatedValue;

class VoronoiDrawerWidget : public FavelDrawerWidget {
public:
    VoronoiDrawerWidget();
    ~VoronoiDrawerWidget() override;

    void setDrawer(FavelDrawer* drawer) override;
    void controlChanged(const int&) override;
    void controlChanged(const double&) override;
    void buttonHit() override;
    void updateUI() override;
    void triggerUndoState() override;

    Ui_VoronoiDrawer* mUi;
    VoronoiDrawer* mVoronoiDrawer = nullptr;

private:
    // An edit applies only the value of the control that sent it, so a setting no
    // control holds exactly (a typed value, a preset's width) is never rounded away.
    void applySliderEdit(const QObject* from);
    void applyBoxEdit(const QObject* from);
    void setLattice(AnimatedValue& setting, float value);
    void setJitter(float value);
    // The canvas and its lit-up grid after an edit, unless the pane is hidden.
    void redrawCanvas();
};
