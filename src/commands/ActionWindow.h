#pragma once
// What the actions ask of the main window: its dialogs, pickers, tool-group buttons,
// file commands and menus. The base does what a program without a window does:
// nothing, and dialogs answer cancelled. The main window installs its own
// (Akt::setActionWindow); tests install recorders.
#include <map>
#include <string>
#include <vector>

class ActionWindow {
public:
    virtual ~ActionWindow() = default;

    virtual void focusOnFavels() {}
    virtual void showForegroundColorPicker() {}
    virtual void activateScreenPicker() {}
    virtual void deactivateScreenPicker(bool accept) {}
    virtual void showColorAdjustmentDialog() {}
    virtual void applyAdjustmentAgain() {}
    virtual bool canApplyAdjustmentAgain() const { return false; }
    virtual void showBrushPresetsMenuAtMouse() {}
    virtual void cycleFillTool() {}
    virtual void cycleShapeTool() {}
    virtual void cycleSelectTool() {}
    virtual void showSettingsTab(int tab) {}
    // False when cancelled.
    virtual bool showLayerPropertiesWindow() { return false; }
    virtual void saveFile() {}
    virtual void exportAs(bool again) {}
    virtual void exportAnimation(bool again) {}
    virtual void importMultipleImages(const std::vector<std::string>& files) {}
    virtual void importSpriteSheet() {}
    virtual void showAnimationSettings() {}
    virtual void addGroupWithSelection() {}
    virtual void deleteSelectedLayer() {}
    virtual bool isPlaying() const { return false; }
    // The tool the fill (0), select (1) or shape (2) group button shows; -1 none.
    virtual int groupTool(int group) const { return -1; }

    // The menus: applies the bindings to them, the fixed menu shortcuts (key text to
    // the item's text) and the actions that menu items run (whose keys the menus own).
    virtual void updateShortcuts() {}
    virtual std::map<std::string, std::string> reservedShortcuts() const { return {}; }
    virtual bool actionIsOnMenu(int action) const { return false; }
};
