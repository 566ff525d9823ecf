#pragma once
// The Shards mode's settings pane: the cells' aspect ratio (a preset or a typed
// ratio) and the Super Grid options in the Shape panel, and the nine shape brushes
// in the window's top strip (a bar of buttons, or a grid box on an image cel).
#include "modes/FavelDrawerWidget.h"

#include <array>
#include <string>
#include <vector>

class QAbstractButton;
class ShardDrawer;
class Ui_ShardBrushes;
class Ui_ShardDrawer;

class ShardDrawerWidget : public FavelDrawerWidget {
public:
    struct WidthPreset {
        WidthPreset(std::string name, std::string icon, float numerator, float denominator)
            : name(std::move(name)), icon(std::move(icon)), numerator(numerator), denominator(denominator)
        {
        }
        std::string name;
        std::string icon; // below "./Resources/ui/"
        float numerator, denominator;
    };

    ShardDrawerWidget();
    ~ShardDrawerWidget() override;

    void controlChanged(const int& value) override;
    void controlChanged(const double&) override;
    void buttonHit() override;
    void triggerUndoState() override;
    void updateUI() override;
    // Brush index 1..9 makes its shard mode current; any other index is refused.
    bool selectBrush(unsigned int index) override;
    bool nextBrush() override;
    bool previousBrush() override;
    void setDrawer(FavelDrawer* drawer) override;
    void finishInit() override;

    // The brush index (1..9) of a shard mode; -1 for a value outside 0..8.
    static int modeToBrushIndex(int shardMode);

    std::vector<WidthPreset> mWidthPresets;
    Ui_ShardDrawer* mUi;
    Ui_ShardBrushes* mBrushesUi;
    ShardDrawer* mShardDrawer = nullptr;

private:
    // The nine shape-brush buttons in brush-index order.
    std::array<QAbstractButton*, 9> brushButtons() const;
    // The refresh that follows any edit of the mode: the canvas and its lit-up grid.
    void redrawAfterEdit(const char* reason);
    void refreshRatioBoxes();
    void selectPresetRow(float ratio);
    void fillGridBox();
};
