/*
 * Stands between code that calls the Util hooks and the main window, so that such code needs
 * neither the window's header nor those of its panels. The object's lifetime decides how long the
 * hooks answer: constructing it installs it and destroying it withdraws it.
 */
#pragma once
// The interface hooks as the main window answers them: through the window, its
// canvas and its panels. Installed for the life of the window.
#include "foundation/GUIHooks.h"

class MainWindow;
class Timeline;
class ZwLayerTree;

class MainWindowHooks : public Util::GUIHooks {
public:
    explicit MainWindowHooks(MainWindow& window);
    ~MainWindowHooks() override;
    // A copy would bypass the constructor that installs the hooks, so copying is ruled out.
    MainWindowHooks(const MainWindowHooks&) = delete;
    MainWindowHooks& operator=(const MainWindowHooks&) = delete;

    QWidget* window() const override;
    void repaintCanvas(bool immediate) override;
    float secondsSinceCanvasPainted() const override;
    // Null without a canvas; otherwise the painter the canvas holds at that moment, so ask again
    // for each use.
    QPainter* canvasPainter() const override;
    void playPause() override;
    void stopAnimation() override;
    void playAnimation() override;
    bool animationIsPlaying() const override;
    void fileWasLoaded() override;
    void toolWasChanged(int tool, bool temporary) override;
    void recentFilesChanged() override;
    void updateScrollBars() override;
    void rendererChanged() override;
    void updateInterfaceForCurrentVersion() override;
    void keyWasPressed() override;
    void fileOpenRequested() override;
    bool askToSave() override;
    void showBrushPresetsMenuAtMouse() override;
    void focusCanvas() override;
    void hideSplashScreen() override;
    void reloadGUIValues(bool full) override;
    void setLayerSelection(const std::string& selection, bool celTable) override;
    std::string getLayerSelection(bool celTable) const override;
    void updateCelPreviewInUI(int cel) override;
    void updateFramePreviewInUI(int frame) override;
    QMath::IVec2 layerIconSize() const override;

private:
    // May be null, so check the result before use.
    Timeline* timeline() const;
    // Null when there is no timeline to take the tree from.
    ZwLayerTree* table(bool celTable) const;

    MainWindow& mWindow;
};
