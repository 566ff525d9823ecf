/*
 * Lets file commands reach the main window through the FileWindow interface, so code holding a
 * FileWindow does not need the window's definition.
 */
#pragma once
// What the file commands ask of the main window, forwarded to it.
#include "mainwindow/FileCommands.h"

class MainWindow;

class MainWindowFiles : public FileWindow {
public:
    explicit MainWindowFiles(MainWindow& window) : mWindow(window) {}
    MainWindowFiles(const MainWindowFiles&) = delete;
    MainWindowFiles& operator=(const MainWindowFiles&) = delete;

    QWidget* dialogParent() override;
    void raise() override;
    void activate() override;
    bool newFileDialogShowing() const override;
    void closeNewFileDialog() override;
    void showDocument(const QString& title, const QString& path) override;
    void repaintCanvas(bool immediate) override;
    void reloadGUIValues() override;
    void effectMenusChanged() override;

private:
    // Not owned: the window has to outlive this object.
    MainWindow& mWindow;
};
