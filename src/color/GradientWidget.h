#pragma once
// The saturation/value field of one hue: saturation grows to the right and value
// upward. Drawn with GL into the post-effect cache framebuffer and shown as a pixmap.
#include <QImage>
#include <QLabel>

class GradientWidget : public QLabel {
    Q_OBJECT
public:
    explicit GradientWidget(QWidget* parent = nullptr);

    // Redraws the field and its marker; keeps the last image without a GL framebuffer.
    virtual void paintGL();

    float mHue = 0.0f;
    float mSaturation = 0.0f;
    float mValue = 0.0f;
    // Consecutive moves outside the area the drag accepts.
    float mOutsideMoves = 0.0f;

signals:
    void satAndValChanged(const float& saturation, const float& value);
    void editingFinished();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void takePosition(QPoint pos);

    QImage mImage;
};
