/*
 * Implements MenuHost on top of the main window, so menu code can depend on the interface alone.
 * The object holds nothing but its reference to the window, and works out its answers when asked.
 */
#pragma once
// What the menus ask of the main window, forwarded to it and to its panels.
#include "mainwindow/MenuHost.h"

class MainWindow;

class MainWindowMenus : public MenuHost {
public:
    explicit MainWindowMenus(MainWindow& window) : mWindow(window) {}
    MainWindowMenus(const MainWindowMenus&) = delete;
    MainWindowMenus& operator=(const MainWindowMenus&) = delete;

    void openFile(const std::string& path) override;
    void reloadGUIValues(bool full) override;
    void repaintCanvas() override;
    bool waitingInLoop() const override;
    bool showLayerPropertiesWindow(bool blend, int effect) override;
    void showLayerPicker() override;
    void showPrefs(int tab) override;
    void showSettingsTab(int tab) override;
    void showTimeline() override;
    void showFeedbackForm(bool modal) override;
    void showLegalDialog() override;
    void effectMenusChanged() override;
    void importImage() override;
    void quickExport() override;
    void chooseCanvasImage() override;
    bool askToSave() override;
    bool exportImage(const std::string& path, bool toCanvas) override;
    // Deletes the window's dialog, so a pointer to it kept elsewhere must not be used afterwards.
    void forgetNewFileDialog() override;
    // False when there is no timeline, as with pasting.
    bool timelineCopy() override;
    bool timelinePaste() override;
    void toggleFullScreen() override;
    bool isFullScreen() const override;
    void runImageTests() override;
    void exportRenderPathLater() override;

private:
    // Not owned; it must stay valid for as long as the menus use this host.
    MainWindow& mWindow;
};
