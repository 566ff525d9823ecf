#pragma once
// The dock in which the user chooses one colour: a saturation/value field, hue,
// saturation, value and opacity sliders, number and hexadecimal fields, previews of
// the current and the opening colour, fourteen random variations and a screen
// sampler. It edits its own copy and reports through signals; the opener decides
// what the colour is applied to.
#include "foundation/QMath.h"
#include "ui_ColorPicker.h"

#include <QDockWidget>

#include <memory>
#include <string>
#include <vector>

class QToolButton;
class ScreenPickWidget;
class ScreenPickerState;

class ColorPicker : public QDockWidget {
    Q_OBJECT
public:
    // samplers (null for none) hears when the dock's screen sampler shows and hides.
    explicit ColorPicker(QWidget* parent, ScreenPickerState* samplers = nullptr);
    ~ColorPicker() override;

    void setInitialColor(QMath::Vec4 c);
    void setCurrentColor(QColor c, bool initial);
    void setRGB(QMath::Vec4 c);
    void setHSV(float h, float s, float v);
    void setShowAlphaChannel(bool show);
    void setShowDropper(bool show);
    // The opener's tick: mirrors the sampler and takes the focus once after showing.
    void update(float dt);
    void updateScreenPreview();
    void updateScreenCap() {}

    std::unique_ptr<Ui_ColorPicker> mUi;
    float mHue = 0.0f;
    float mSaturation = 1.0f;
    float mValue = 1.0f;
    QMath::Vec4 mColor;
    QMath::Vec4 mInitialColor;
    bool mUpdating = false;
    std::vector<QToolButton*> mVariantButtons;
    std::vector<QMath::Vec4> mVariantColors;
    // Per swatch: hue offset in degrees, saturation and value offsets.
    std::vector<QMath::Vec4> mVariantOffsets;
    bool mFreezeVariants = false;
    bool mZizEditGuard = false;
    std::string mLastZizText;
    ScreenPickWidget* mScreenPicker = nullptr;
    bool mShowAlpha = true;
    bool mMonoChannel = false;
    bool mShowDropper = true;

signals:
    void currentColorChanged(QColor color);
    void rejected();
    void accepted();
    void colorSelected(QColor color);

public slots:
    void setSatAndVal(float s, float v);
    void editingFinished();
    void generateVariants();
    void generateVariantOffsets();
    void colorWasChanged();
    void buttonPressed();
    void valueChanged(int value);
    void valueChanged(double value);
    void zizTextChanged(QString text);
    void accept();
    void reject();
    void showScreenPicker();
    void stopScreenPicker();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void writeControls();
    // Repaints the saturation/value field while the picker shows.
    void paintField();
};

// Seconds until a freshly shown picker takes the keyboard focus; shared by all pickers.
extern float __refocusTimer;
