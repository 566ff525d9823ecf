#pragma once
// The tool options strip above the canvas: one option page per tool slot (related
// tools share one), the seven option forms on them, the tool column's groups and
// pictures, and the slots that turn the options into the application's settings.
#include <QObject>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class BrushEditorWidget;
class BrushTopWidget;
class FavelApp;
class QWidget;
class Ui_ColorDropToolWidget;
class Ui_CropToolWidget;
class Ui_FreeTransformToolWidget;
class Ui_GradientToolWidget;
class Ui_GridToolWidget;
class Ui_LayerTransformToolWidget;
class Ui_MainWindow;
class Ui_ZoomToolWidget;

class ToolOptionsStrip : public QObject {
    Q_OBJECT
public:
    static constexpr int kSlots = 24;

    // What the strip asks of its window.
    struct Window {
        // Receives the buttons in its slot menuItem() and the opacity controls in
        // alphaValueChanged(int); both tell their senders apart.
        QObject& dispatcher;
        // Set while the window pushes model values into the controls; the value slots
        // return at once while it is set.
        bool& refreshing;
        std::function<void(bool full)> reloadGUIValues;
        std::function<void(float alpha)> updateAlphaSliders;
        // A filter that sends the tool hotkeys typed into a number box to the canvas.
        std::function<std::unique_ptr<QObject>()> makeKeyRedirect;
        // True once a pen tablet has been seen.
        std::function<bool()> hasTablet;
    };

    // The Brush page takes the brush bar's pen-pressure menu and form.
    ToolOptionsStrip(Ui_MainWindow& form, FavelApp& app, BrushEditorWidget& brushPage, Window window);
    ~ToolOptionsStrip() override;

    // Builds the pages and forms into the form's tool spot and finishes the tool column; once.
    void setup();
    // Shows the page of the tool; temporary leaves the tool buttons showing the chosen tool.
    void toolChanged(int tool, bool temporary);

    QWidget* page(int tool) const { return mPages[tool]; }
    BrushTopWidget& brushBar() const { return *mBrushBar; }
    Ui_GradientToolWidget& gradientForm() const { return *mGradient; }
    Ui_ColorDropToolWidget& colorDropForm() const { return *mColorDrop; }
    Ui_GridToolWidget& gridForm() const { return *mGrid; }
    Ui_ZoomToolWidget& zoomForm() const { return *mZoom; }
    Ui_CropToolWidget& cropForm() const { return *mCrop; }
    Ui_LayerTransformToolWidget& layerTransformForm() const { return *mLayerTransform; }
    Ui_FreeTransformToolWidget& freeTransformForm() const { return *mFreeTransform; }

    // The value slots' work, for the control `from` (ToolOptionValues.cpp): the line
    // width pair, the canvas scroll bars and the mask opacity; the tolerance pair, the
    // framing ratio and mode and the sampling method; the layer transform boxes; the
    // check boxes.
    void toolSliderChanged(QObject* from, int value);
    void numberBoxChanged(QObject* from, int value);
    void numberBoxChanged(QObject* from, double value);
    void hitCheckBox(QObject* from, int state);
    // A click on the tool column (ToolOptionsStrip_column.cpp): the checked button's
    // tool becomes the application's; `from` is the clicked button.
    void changeTool(QObject* from);

public slots:
    void toolSliderChanged(const int& value) { toolSliderChanged(sender(), value); }
    void numberBoxChanged(const int& value) { numberBoxChanged(sender(), value); }
    void numberBoxChanged(const double& value) { numberBoxChanged(sender(), value); }
    void hitCheckBox(const int& state) { hitCheckBox(sender(), state); }

private:
    void finishToolColumn();
    // Deletes the pages of the tools and gives them `page`.
    void share(std::initializer_list<int> tools, QWidget* page);
    void setupGradientForm();
    void setupColorDropForm();
    void setupGridForm();
    void setupZoomForm();
    void setupCropForm();
    void setupLayerTransformForm();
    void setupFreeTransformForm();
    void tintPressedIcons();
    void redirectKeys();
    // The frame rectangle snapped, a settings undo state and a redraw after a framing edit.
    void finishFrameEdit();
    void panFromScrollBar(QObject* bar, int value);

    Ui_MainWindow& mForm;
    FavelApp& mApp;
    BrushEditorWidget& mBrushPage;
    Window mWindow;
    std::array<QWidget*, kSlots> mPages{};
    BrushTopWidget* mBrushBar = nullptr;
    std::unique_ptr<Ui_GradientToolWidget> mGradient;
    std::unique_ptr<Ui_ColorDropToolWidget> mColorDrop;
    std::unique_ptr<Ui_GridToolWidget> mGrid;
    std::unique_ptr<Ui_ZoomToolWidget> mZoom;
    std::unique_ptr<Ui_CropToolWidget> mCrop;
    std::unique_ptr<Ui_LayerTransformToolWidget> mLayerTransform;
    std::unique_ptr<Ui_FreeTransformToolWidget> mFreeTransform;
    std::vector<std::unique_ptr<QObject>> mKeyRedirects;
    // The program clock's time of the Zoom button's last click.
    float mLastZoomClick = -1.0f;
};
