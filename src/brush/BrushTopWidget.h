#pragma once
// The brush options bar above the canvas: size, opacity, flow, hardness, the pixel brush
// mode, the selection tip, blending, the eraser's targets, the polygon shape, the paint
// effect and pen pressure. It keeps no brush state: controls write into the application
// and every refresh reads back from it.
#include "foundation/ImageData.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class FavelApp;
class QAction;
class QMenu;
class Ui_BrushToolWidget;

class BrushTopWidget : public QWidget {
    Q_OBJECT
public:
    // What the bar asks of its window.
    struct Window {
        std::function<void(bool full)> reloadGUIValues;
        // True once a pen tablet has been seen.
        std::function<bool()> hasTablet;
        // A filter that sends the tool hotkeys typed into a number box to the canvas.
        std::function<std::unique_ptr<QObject>()> makeKeyRedirect;
    };

    BrushTopWidget(QWidget* parent, FavelApp& app, Window window);
    ~BrushTopWidget() override;

    Ui_BrushToolWidget& form() { return *mForm; }
    QMenu* pressureMenu() const { return mPressureMenu; }
    QMenu* presetsMenu() const { return mPresetsMenu; }

    void finishInit();
    void updateUI();
    void setBrushPreviewIcon(const ImageData& preview);
    void showPresetsMenu(bool atCursor);

    // When a presets menu was last hidden, in seconds on the profiler clock.
    static inline float __presetMenuHideTime = -1.0f;

public slots:
    void valueChanged(int value);
    void valueChanged(double) {}
    void buttonHit();
    void textChanged() {}
    void textChanged(QString) {}
    void menuAction(QAction* action);
    void editingFinished() {}

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void connectControls();
    void showSettings();
    void showPolygonControls();
    void showPaintEffect(bool gpuBrush);
    void hitEraseBox(QObject* from);
    // The pressure actions with their mask bits, None first with 0.
    std::vector<std::pair<QAction*, int>> pressureActions() const;

    FavelApp& mApp;
    Window mWindow;
    std::unique_ptr<Ui_BrushToolWidget> mForm;
    bool mUpdating = true;
    QMenu* mPressureMenu;
    QMenu* mPresetsMenu = nullptr;
    std::vector<std::unique_ptr<QObject>> mKeyRedirects;
};
