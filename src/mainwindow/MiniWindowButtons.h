#pragma once
// The main form's small toggle buttons: the cell grid, pixel grid and glow switches,
// which double as shortcuts to their pages on a double click, and the framing tool's
// button.
class PanelHost;
class QAbstractButton;
class QAction;
class QObject;

class MiniWindowButtons {
public:
    struct Buttons {
        QAbstractButton* grid = nullptr;
        QAbstractButton* pixelGrid = nullptr;
        QAbstractButton* glow = nullptr;
        QAbstractButton* exportOptions = nullptr;
        // The menu's grid switch, kept in step with the grid button.
        QAction* gridAction = nullptr;
    };

    // refreshing is the window's guard, set while a refresh changes the buttons.
    MiniWindowButtons(PanelHost& panels, bool& refreshing) : mPanels(panels), mRefreshing(refreshing) {}
    void setButtons(const Buttons& buttons) { mButtons = buttons; }

    // What a click on the sender does; nothing while the window refreshes.
    void hit(QObject* sender);

    // Two clicks closer than this, in seconds on the profiler's clock, are a double click.
    static constexpr double kDoubleClick = 0.4;

private:
    void hitGrid();
    void hitGlow();
    void hitExportOptions();

    PanelHost& mPanels;
    bool& mRefreshing;
    Buttons mButtons;
    double mLastGridClick = 0.0;
    double mLastGlowClick = 0.0;
};
