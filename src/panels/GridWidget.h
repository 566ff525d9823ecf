#pragma once
// The "Document" page: the document settings (pixel or vector art, canvas size in
// cells or pixels, pixel options with a size overview, background, wrapping preview,
// anti-aliasing, tone mapping, premultiplied transparency, border trimming, guide
// grids). Edits apply at once; releasing a control records one undo state.
#include "panels/FFGItem.h"

#include <memory>

class PanelHost;

namespace Ui {
class GridWidget;
class PixelOptions;
} // namespace Ui

class GridWidget : public FFGItem {
    Q_OBJECT
public:
    GridWidget(PanelHost& host, QWidget* parent);
    ~GridWidget() override;

    void updateUI() override;
    void updateInterfaceForCurrentVersion() override;
    // The page's height: the pixel options' frame only shows in pixel mode.
    void readjustSize();
    void hide26Stuff();


public slots:
    void sliderMoved(const int& value);
    void spinner(const double& value);
    void checkBoxHit(const int& state);
    void radioClicked();
    void buttonHit();
    void chooseCanvasImage();
    void addUndoState() override;

protected:
    void leaveEvent(QEvent* event) override;

private:
    // The size overview of the pixel options, as rich text; empty without an export size.
    QString sizeOverview() const;
    void connectControls();
    void showCanvasSize();
    void showGridControls();
    void showTrimming();
    void showBackground();
    void changeCanvasSize(QObject* caller, int value);
    void changePixelFactors();
    void changeSizeUnits(int index);

    PanelHost& mHost;
    std::unique_ptr<Ui::GridWidget> ui;
    std::unique_ptr<Ui::PixelOptions> pixelUi;
    bool updating = false;
};
