#pragma once
// A small frameless window that follows the mouse over the screen and samples the
// pixel under its cross cursor, for its owning picker or, without one, for the
// painting colour.
#include "foundation/ImageData.h"
#include "foundation/QMath.h"

#include <QCursor>
#include <QSplashScreen>

class ColorPicker;
class ScreenPickerState;

class ScreenPickWidget : public QSplashScreen {
    Q_OBJECT
public:
    // shownTo (null for none) is told when the sampler shows and hides.
    ScreenPickWidget(QMath::IVec2 size, bool showPreview, QWidget* parent, ScreenPickerState* shownTo = nullptr);
    ~ScreenPickWidget() override;

    // Grabs the screen around the mouse, takes the centre pixel into mColor and
    // answers the magnified, framed preview; empty while hidden or when the screen
    // cannot be grabbed.
    ImageData updateImage();
    // Applies mColor to the owner or the painting colour; close also ends sampling.
    void acceptColor(bool close);
    // Whether this display lets a window read the screen's pixels.
    static bool screenGrabAvailable();

    QMath::Vec4 mColor;
    ColorPicker* mOwner = nullptr;
    QCursor mCursor;
    QMath::IVec2 mSize;
    bool mShowPreview = false;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Tells the user that this display keeps its pixels and stops sampling.
    void refuse();
    void tellShown(bool shown);

    ScreenPickerState* mShownTo;
};
