#pragma once
// The display-mode panel, the page titled "Shape": a box that picks the document's
// display mode and, below it, the settings pane of the current mode.
#include "panels/FFGItem.h"

class ColorPickerHost;
class PanelHost;
class QGLWidget;
class Ui_RenderOptions;

class RenderOptions : public FFGItem {
    Q_OBJECT
public:
    // host, pickers and canvas (any may be null) are the window's: its key and focus
    // services, the colour picker that every mode's pane borrows, and the canvas in
    // whose context panes without GL of their own draw their pictures.
    explicit RenderOptions(QWidget* parent, PanelHost* host = nullptr, ColorPickerHost* pickers = nullptr,
                           QGLWidget* canvas = nullptr);
    ~RenderOptions() override;

    void fileWasLoaded() override;
    void updateInterfaceForCurrentVersion() override;
    void finishInit() override;
    // Selects the current mode's row without acting on the change.
    void updateGUI();
    // Makes the mode at index of the mode list current and shows its pane.
    void setDrawer(int index);

    Ui_RenderOptions* mUi;

public slots:
    void changeValue(const int& row) override;
    void changeValue(const double&) override;
    void addUndoState() override;
    void clickRenderModeButton() {}
    void redrawEverything();
    void dropEvent(QDropEvent* event) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;

private:
    PanelHost* mHost;
    bool mUpdatingGUI = false;
};
