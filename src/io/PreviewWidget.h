#pragma once
// The export dialog's live preview: the export area rendered with the dialog's
// settings, shown as the label's pixmap. The mouse drags it and the wheel zooms it.
// A pixel-mode document is rendered whole once per reset and dragging only crops
// that picture; otherwise every redraw renders the visible part.
#include "foundation/ImageData.h"
#include "io/ExportSettings.h"

#include <QLabel>

class ExportPreviewSource;
struct RenderData;

class PreviewWidget : public QLabel {
    Q_OBJECT
public:
    explicit PreviewWidget(QWidget* parent = nullptr);

    // Nothing is drawn until the preview has a document to read.
    void setSource(ExportPreviewSource* source) { mSource = source; }

    // New settings: the caches rebuilt, the magnification 1 and the pan at its start.
    void reset(const ExportSettings& settings);
    // Renders and shows the preview for the settings, which it keeps.
    void draw(const ExportSettings& settings);
    // Keeps the pan within its limits.
    void constrainPan();

    void setSVG(bool svg) { mSVG = svg; }
    float magnification() const { return mMagnification; }
    QSize previewSize() const { return QSize(mPreviewWidth, mPreviewHeight); }
    QPointF pan() const { return QPointF(mPanX, mPanY); }
    const ExportSettings& settings() const { return mSettings; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    ExportPreviewSource* mSource = nullptr;
    // The fraction of the rendered picture shown, 0.01..1.
    float mMagnification = 1.0f;
    // The render size, always even.
    int mPreviewWidth = 514, mPreviewHeight = 466;
    // The view position in canvas units, relative to the export area.
    float mPanX = 0.0f, mPanY = 0.0f;
    QPoint mLastMouse;
    bool mDragging = false;
    bool mSVG = false;
    // The whole export at its pixel size (pixel mode), and that scaled to the fixed size.
    ImageData mRasterCache, mScaledCache;
    ExportSettings mSettings;

    void redraw() { draw(mSettings); }
    // The fixed output size when the settings scale to it, else the export size.
    QMath::IVec2 shownSize() const;
    // The rendered picture for the render, before the crop to the view.
    ImageData picture(const RenderData& render, float preScale);
    // The pixels (rows bottom-up) shown flipped, stretched to the preview's size.
    void show(const ImageData& image);
};
