#pragma once
// The "Glow" page: turns the document's glow on and off and tunes its amount,
// radius and multiplied blend; picks the glow pattern from the preset grid, an image
// file or a dropped image, and previews it. Drags and edits record one undo state
// on release; a new pattern records none.
#include "panels/FFGItem.h"

#include <memory>
#include <string>
#include <vector>

class PanelHost;

namespace Ui {
class GlowWidget;
} // namespace Ui

class GlowWidget : public FFGItem {
    Q_OBJECT
public:
    GlowWidget(PanelHost& host, QWidget* parent);
    ~GlowWidget() override;

    void updateUI() override;
    void fileWasLoaded() override;
    // Rebuilds the preset grid from the built-in and the add-on folders.
    void updateInterfaceForCurrentVersion() override;
    // The built-in pattern again, in place of any loaded one.
    void restoreGlow();
    void updateGlowImage();
    void loadCustomGlow();

    // The amount spin box shows the stored amount times this.
    float amountToShown() const { return mAmountToShown; }
    const std::vector<std::string>& presetPaths() const { return mPresets; }

    // Where presets are listed from, each ending in "/": the resources' Glows folder
    // and the add-ons folder's "Glow Presets/".
    std::string mGlowFolder = "./Resources/Glows/";
    std::string mAddOnGlowFolder;

public slots:
    void changeValue(const int& value) override;
    void changeValue(const double& value) override;
    void hitButton() override;
    void addUndoState() override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void choosePreset();
    void enableGlowables();

    PanelHost& mHost;
    std::unique_ptr<Ui::GlowWidget> ui;
    std::vector<std::string> mPresets;
    float mAmountToShown = 1.0f;
    bool updating = false;
};
