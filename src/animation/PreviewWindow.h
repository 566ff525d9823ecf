#pragma once
// The animation preview: the document's rendered preview of one frame, the current
// frame while idle or the page's own playback of the whole animation, with the main
// view's visible area outlined over it; a click or drag in it pans the main view.
#include "document/PreviewIcon.h"
#include "foundation/QMath.h"
#include "panels/FFGItem.h"

#include <QIcon>

#include <memory>

class Ui_PreviewWidget;

class PreviewWindow : public FFGItem {
    Q_OBJECT
public:
    // The preview is at most this high; wider pictures take the label's width.
    static constexpr int kMaxPreviewHeight = 400;

    explicit PreviewWindow(QWidget* parent);
    ~PreviewWindow() override;

    Ui_PreviewWidget& form() const { return *mUI; }
    int shownFrame() const { return mShownFrame; }
    float playTime() const { return mPlayTime; }

    bool eventFilter(QObject* object, QEvent* event) override;
    float steppedUpdate(float dt) override;
    void updateUI() override;
    void finishInit() override;

    void updateSize();
    // Shows exported frame frame, or the frame the page's mode chooses when it is -1.
    void updatePreview(int frame);
    // Paints the preview and the main view's outline into the label.
    void paints(QWidget* label);
    // Pans the main view to the canvas point under p (page coordinates).
    void focusOnPoint(QMath::IVec2 p);

public slots:
    void changeValue(const int& value) override;
    void hitButton() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // The exported frame that stands for the document's current frame.
    static int currentExportedFrame();
    // The frame the page's own playback shows; false while nothing is to change.
    bool playedFrame(int& frame);

    bool mInitDone = false;
    bool mUpdating = false;
    std::unique_ptr<Ui_PreviewWidget> mUI;
    int mShownFrame = 0;
    int mSeenFrame = 0;
    bool mSliderHeld = false;
    float mPlayTime = 0.0f;
    PreviewIcon mPreviewIcon;
    QIcon mIcon;
    QMath::Vec3 mSeenPan;
};
