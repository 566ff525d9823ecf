#pragma once
// The actions' side of the main window, installed for the life of the window.
#include "commands/ActionWindow.h"

class MainWindow;

// What the window has is forwarded to it, the layer commands to its timeline.
class MainWindowActions : public ActionWindow {
public:
    explicit MainWindowActions(MainWindow& window);
    ~MainWindowActions() override;
    MainWindowActions(const MainWindowActions&) = delete;
    MainWindowActions& operator=(const MainWindowActions&) = delete;

    void focusOnFavels() override;
    void saveFile() override;
    void showBrushPresetsMenuAtMouse() override;
    bool isPlaying() const override;
    bool showLayerPropertiesWindow() override;
    void updateShortcuts() override;
    std::map<std::string, std::string> reservedShortcuts() const override;
    bool actionIsOnMenu(int action) const override;
    void showForegroundColorPicker() override;
    void showColorAdjustmentDialog() override;
    void applyAdjustmentAgain() override;
    bool canApplyAdjustmentAgain() const override;
    void showSettingsTab(int tab) override;
    void addGroupWithSelection() override;
    void deleteSelectedLayer() override;
    void activateScreenPicker() override;
    void deactivateScreenPicker(bool accept) override;
    void exportAs(bool again) override;
    void exportAnimation(bool again) override;
    // Import Frames: the files as the frames of one layer.
    void importMultipleImages(const std::vector<std::string>& files) override;
    void importSpriteSheet() override;
    void showAnimationSettings() override;
    void cycleFillTool() override;
    void cycleShapeTool() override;
    void cycleSelectTool() override;
    int groupTool(int group) const override;

private:
    MainWindow& mWindow;
};
