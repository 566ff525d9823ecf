#pragma once
// The editor of the "Curves" effect: one tone curve per channel, shaped by dragging
// up to eight control points over the histogram of the effect's input. The points
// are sent as uniforms of the editor's set.
#include "foundation/BinaryData.h"
#include "foundation/ImageData.h"
#include "layers/GenericShaderPropertiesWidget.h"

#include <QIcon>

#include <memory>
#include <vector>

class QLabel;
class QToolButton;
class Ui_CurvesWidget;

extern const int gMaxCurvePoints;
extern const int gChannelCount;

class CurvesWidget : public GenericShaderPropertiesWidget {
    Q_OBJECT
public:
    CurvesWidget(QWidget* parent, bool noForm);
    ~CurvesWidget() override;

    void updateFromProperties(ShaderProperties set) override;
    void applyDefaults() override;

    // Points (i/7, i/7, 1), or (i/7, 0.5, 1) without the channel form, and only the
    // two end points active.
    void loadDefaults(int channel);
    bool channelIsDefault(int channel) const;
    bool pointIsInactive(int i) const;
    void setPointInactive(int i, bool inactive);
    std::vector<QMath::Vec3> getPointsForChannel(int channel, bool includeInactive) const;
    // Virtual so that the pro variant's channel choices go out with every edit.
    virtual void updateUniforms();

    virtual void updateGL();
    virtual void drawGL();
    virtual void drawCurve(std::vector<QMath::Vec3> points);
    virtual void updateKnots();
    virtual void updateAutoPoints();
    virtual char getInputChannel();
    virtual QMath::Vec3 mouseToCoords(QMath::IVec2 p);

    std::vector<std::vector<QMath::Vec3>> mPoints;
    std::vector<uint32_t> mInactiveMask;
    int mCurrentChannel = 0;
    int mSelectedPoint = -1;
    unsigned char mDragging = 0;
    unsigned char mDragHidden = 0;
    float mDragMinX = 0.0f;
    float mDragMaxX = 1.0f;
    QMath::Vec3 mMouse{0.5f, 0.5f, 1.0f};
    std::vector<QToolButton*> mChannelButtons;
    QLabel* mPlotLabel = nullptr;
    BinaryData mHistogram;
    ImageData mEffectImage;

public slots:
    void valueChanged(const int&) override;
    void buttonHit() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    // The curve uniforms of every channel, then valuesChanged and a redraw.
    void writeCurveUniforms();
    void regenerateHistogram();
    // Bubble passes over the current channel, its mask bits and the selection moving along.
    void sortPoints();
    void constrainPoint(QMath::Vec3& p) const;
    // Points read from a file: in 0..1, sorted, at least 0.002 apart in x.
    static void repairLoadedPoints(std::vector<QMath::Vec3>& points);
    // Each x at least 0.002 past the one before, within 0..1, the order kept.
    static void keepApart(std::vector<QMath::Vec3>& points);

    std::unique_ptr<Ui_CurvesWidget> mUi;

private:
    void setUniform(const std::string& name, QMath::Vec4 value);
    void loadChannel(int channel, const ShaderProperties& set, float frame);
    void pickOrAddPoint();
    void dragTo(QMath::Vec3 p);
    void drawHistogram();
    void drawGrid();
};
