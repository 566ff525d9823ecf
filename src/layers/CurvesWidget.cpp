/*
 * Keeps eight points and a mask of inactive ones per channel, and turns them into uniforms. Active
 * points shape the curve; inactive ones are laid back onto it by updateAutoPoints, so the eight
 * points sent always come with matching positions for the edited channel. Loading starts from the
 * defaults, overwrites what the set holds and repairs the result. Edits follow one order: change
 * points or mask, refresh the inactive points and slopes, then draw and send. Much of the work
 * acts on mCurrentChannel rather than on a channel passed in.
 */
#include "layers/CurvesWidget.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "io/ImageProcessing.h"
#include "layers/CurveMath.h"
#include "render/VisualDebug.h"
#include "ui_CurvesWidget.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

// The end points are written as indexes 0 and 7 and the uniform pairs run up to "78", so this
// count cannot change alone.
const int gMaxCurvePoints = 8;
// The name, histogram letter and colour tables are indexed by channel and need this many entries.
const int gChannelCount = 7;

namespace {

const char* const gCurveChannelNames[] = {"RGB", "R", "G", "B", "A", "VALUE", "HUE"};
const char gHistogramLetters[] = {'v', 'r', 'g', 'b', 'a', 'v', 'h'};
// A set bit marks an inactive point. 126 is binary 01111110: the six inner points are inactive,
// the two ends active.
constexpr uint32_t kDefaultMask = 126;
// calcK divides by the x distance of neighbours, so two points must not share an x.
constexpr float kPointGap = 0.002f;

float distance2D(QMath::Vec3 a, QMath::Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// std::clamp would let a NaN through, and a NaN would break the sorting by x.
float clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

} // namespace

CurvesWidget::CurvesWidget(QWidget* parent, bool noForm)
    : GenericShaderPropertiesWidget(parent),
      mPoints(size_t(gChannelCount), std::vector<QMath::Vec3>(size_t(gMaxCurvePoints), QMath::Vec3(0, 0, 0))),
      mInactiveMask(size_t(gChannelCount), kDefaultMask)
{
    if (!noForm) {
        mUi = std::make_unique<Ui_CurvesWidget>();
        mUi->setupUi(this);
        mPlotLabel = mUi->ourmGLWidget;
        mChannelButtons = {mUi->mRGBButton, mUi->mRButton, mUi->mGButton, mUi->mBButton,
                           mUi->mAButton,   mUi->mVButton, mUi->mHueButton};
    }
    // mUi must be settled before this, because loadDefaults tests it to choose between flat line
    // and diagonal.
    for (int c = 0; c < gChannelCount; ++c)
        loadDefaults(c);
    mSelectedPoint = -1;
    if (!mUi)
        return;
    connect(mUi->mResetLever, &QPushButton::clicked, this, &CurvesWidget::buttonHit);
    connect(mUi->mResetAllLever, &QPushButton::clicked, this, &CurvesWidget::buttonHit);
    for (QToolButton* button : mChannelButtons)
        connect(button, &QToolButton::clicked, this, &CurvesWidget::buttonHit);
    updateGL();
}

CurvesWidget::~CurvesWidget() = default;

void CurvesWidget::loadDefaults(int channel)
{
    if (channel < 0 || channel >= gChannelCount) {
        Util::debuggerBreak("Bad channel for load defaults");
        return;
    }
    // The pro variant edits channel 0 only, as a flat line; its others stay diagonals,
    // which are default and so never drawn nor applied.
    const bool flat = !mUi && channel == 0;
    for (int i = 0; i < gMaxCurvePoints; ++i) {
        const float x = float(i) / 7.0f;
        // The z of 1 is the slope of the diagonal; for the current channel updateAutoPoints then
        // computes it anew.
        mPoints[size_t(channel)][size_t(i)] = QMath::Vec3(x, flat ? 0.5f : x, 1.0f);
    }
    mInactiveMask[size_t(channel)] = kDefaultMask;
    updateAutoPoints();
}

bool CurvesWidget::channelIsDefault(int channel) const
{
    // With all inner points inactive the two ends fix the curve, so only they are compared,
    // without their slopes. The flat line starts at (0, 0.5), which is 0.5 from the corner, so it
    // does not count as default.
    const std::vector<QMath::Vec3>& p = mPoints[size_t(channel)];
    return (mInactiveMask[size_t(channel)] & 0xff) == kDefaultMask && distance2D(p[0], QMath::Vec3(0, 0, 0)) < 0.01f &&
           distance2D(p[7], QMath::Vec3(1, 1, 0)) < 0.01f;
}

bool CurvesWidget::pointIsInactive(int i) const
{
    if (i > 12 || i < 0) {
        Util::debuggerBreak("CurvesWidget::Invalid point for pointIsInactive");
        return false;
    }
    if (i == 0 || i == 7)
        return false;
    return (mInactiveMask[size_t(mCurrentChannel)] >> i) & 1u;
}

void CurvesWidget::setPointInactive(int i, bool inactive)
{
    if (i > 12 || i < 0) {
        Util::debuggerBreak("CurvesWidget::Invalid point for pointIsInactive");
        return;
    }
    uint32_t& mask = mInactiveMask[size_t(mCurrentChannel)];
    if (inactive)
        mask |= 1u << i;
    else
        mask &= ~(1u << i);
    // Clears the bits of both ends whatever was asked, so they stay active and every run of
    // inactive points has an active one on each side.
    mask &= 0xffu & ~1u & ~(1u << 7);
}

std::vector<QMath::Vec3> CurvesWidget::getPointsForChannel(int channel, bool includeInactive) const
{
    std::vector<QMath::Vec3> points;
    const uint32_t mask = mInactiveMask[size_t(channel)];
    for (int i = 0; i < gMaxCurvePoints; ++i) {
        const bool inactive = i != 0 && i != 7 && ((mask >> i) & 1u);
        if (includeInactive || !inactive)
            points.push_back(mPoints[size_t(channel)][size_t(i)]);
    }
    return points;
}

void CurvesWidget::updateKnots()
{
    // Uses all eight points, inactive ones included, because the slopes are sent for all eight.
    // The first and last triples also supply the slopes of the ends.
    std::vector<QMath::Vec3>& p = mPoints[size_t(mCurrentChannel)];
    for (int i = 1; i <= 6; ++i) {
        const QMath::Vec3 k = calcK(p[size_t(i - 1)], p[size_t(i)], p[size_t(i + 1)]);
        p[size_t(i)].z = k.y;
        if (i == 1)
            p[0].z = k.x;
        if (i == 6)
            p[7].z = k.z;
    }
}

void CurvesWidget::updateAutoPoints()
{
    // Each run of inactive points is spread evenly between its active neighbours, with y read from
    // the curve through the active points. With points 0, 3 and 7 active at x = 0, 0.6 and 1,
    // points 1 and 2 go to 0.2 and 0.4, and points 4 to 6 to 0.7, 0.8 and 0.9.
    const std::vector<QMath::Vec3> active = getPointsForChannel(mCurrentChannel, false);
    std::vector<QMath::Vec3>& p = mPoints[size_t(mCurrentChannel)];
    for (int b = 1; b <= 7;) {
        if (!pointIsInactive(b)) {
            ++b;
            continue;
        }
        int g = 0;
        // Point 7 never reads as inactive, so the run ends there at the latest.
        while (pointIsInactive(b + g))
            ++g;
        const float xPrev = p[size_t(b - 1)].x, xNext = p[size_t(b + g)].x;
        for (int j = 1; j <= g; ++j) {
            const float m = float(j) / float(g + 1);
            const float x = m * xNext + (1.0f - m) * xPrev;
            p[size_t(b + j - 1)] = QMath::Vec3(x, cubicInterpolate(x, active), 0.0f);
        }
        updateKnots();
        b += g;
    }
    updateKnots();
}

void CurvesWidget::setUniform(const std::string& name, QMath::Vec4 value)
{
    // A uniform that the set does not have is skipped silently.
    if (GUIUniform* u = properties.getProperty(name))
        u->values.set(0, value);
}

void CurvesWidget::updateUniforms() { writeCurveUniforms(); }

void CurvesWidget::writeCurveUniforms()
{
    for (int c = 0; c < gChannelCount; ++c) {
        const std::string n = gCurveChannelNames[c];
        const std::vector<QMath::Vec3>& p = mPoints[size_t(c)];
        // Each pair packs two points as x, y, x, y: "R34" holds points 2 and 3 of the red channel.
        // Their slopes follow in K1 for points 0 to 3 and K2 for 4 to 7.
        const char* pairs[] = {"12", "34", "56", "78"};
        for (int k = 0; k < 4; ++k)
            setUniform(n + pairs[k], QMath::Vec4(p[size_t(2 * k)].x, p[size_t(2 * k)].y, p[size_t(2 * k + 1)].x,
                                                 p[size_t(2 * k + 1)].y));
        setUniform(n + "_Active", QMath::Vec4(channelIsDefault(c) ? 0.0f : 1.0f, 0, 0, 0));
        setUniform(n + "_MASK", QMath::Vec4(float(mInactiveMask[size_t(c)]), 0, 0, 0));
        setUniform(n + "K1", QMath::Vec4(p[0].z, p[1].z, p[2].z, p[3].z));
        setUniform(n + "K2", QMath::Vec4(p[4].z, p[5].z, p[6].z, p[7].z));
        VDB::drawFormat("%s: active %i, mask %u\n", n.c_str(), channelIsDefault(c) ? 0 : 1, mInactiveMask[size_t(c)]);
    }
    emit valuesChanged();
    Util::redrawMainViewport("Updated curves", true, false);
}

void CurvesWidget::applyDefaults()
{
    for (int c = 0; c < gChannelCount; ++c)
        loadDefaults(c);
    updateUniforms();
    updateGL();
}

void CurvesWidget::valueChanged(const int&)
{
    updateUniforms();
    updateGL();
}

void CurvesWidget::regenerateHistogram() { mHistogram = Util::generateHistogram(mEffectImage, getInputChannel()); }

void CurvesWidget::buttonHit()
{
    QObject* from = sender();
    if (mUi && from == mUi->mResetLever)
        loadDefaults(mCurrentChannel);
    if (mUi && from == mUi->mResetAllLever)
        for (int c = 0; c < gChannelCount; ++c)
            loadDefaults(c);
    // The channel has to change before the histogram is rebuilt, since getInputChannel picks the
    // histogram by it.
    for (size_t i = 0; i < mChannelButtons.size(); ++i)
        if (from == mChannelButtons[i])
            mCurrentChannel = int(i);
    editingFinished();
    regenerateHistogram();
    updateUniforms();
    updateGL();
}

char CurvesWidget::getInputChannel()
{
    return mCurrentChannel >= 1 && mCurrentChannel <= 6 ? gHistogramLetters[mCurrentChannel] : 'v';
}

QMath::Vec3 CurvesWidget::mouseToCoords(QMath::IVec2 p)
{
    // Takes a position in this widget, not in the label, and may return values outside 0..1. The 2
    // pixel border is left out and y turned upward: for a label at x = 10 and 104 wide, pixel 12
    // gives 0 and pixel 112 gives 1. Without a label the 5 x 5 rectangle keeps the divisors at 1.
    const QRect r = mPlotLabel ? mPlotLabel->geometry() : QRect(0, 0, 5, 5);
    const float w = float(r.width()), h = float(r.height());
    return QMath::Vec3((float(p.x) - float(r.x()) - 2.0f) / (w - 4.0f), (h - 4.0f + float(r.y()) + 2.0f - float(p.y)) / (h - 4.0f),
                       1.0f);
}

void CurvesWidget::repairLoadedPoints(std::vector<QMath::Vec3>& points)
{
    for (QMath::Vec3& p : points)
        p = QMath::Vec3(clamp01(p.x), clamp01(p.y), p.z);
    sortByX(points);
    keepApart(points);
}

void CurvesWidget::keepApart(std::vector<QMath::Vec3>& points)
{
    // The first pass pushes points right, possibly beyond 1, and the second pulls them back from
    // the right end: 0.5, 1, 1 becomes 0.5, 1, 1.002 and then 0.5, 0.998, 1.
    for (size_t i = 1; i < points.size(); ++i)
        points[i].x = std::max(points[i].x, points[i - 1].x + kPointGap);
    for (size_t i = points.size(); i-- > 0;)
        points[i].x = std::min(points[i].x, i + 1 < points.size() ? points[i + 1].x - kPointGap : 1.0f);
}

void CurvesWidget::loadChannel(int channel, const ShaderProperties& set, float frame)
{
    // Whatever the set lacks keeps its default.
    loadDefaults(channel);
    const std::string n = gCurveChannelNames[channel];
    std::vector<QMath::Vec3> found;
    for (const char* pair : {"12", "34", "56", "78"})
        if (const GUIUniform* u = set.getProperty(n + pair)) {
            const QMath::Vec4 v = u->getValue(frame, &set);
            found.push_back(QMath::Vec3(v.x, v.y, 1.0f));
            found.push_back(QMath::Vec3(v.z, v.w, 1.0f));
        }
    if (const GUIUniform* u = set.getProperty(n + "_MASK")) {
        // Odd, negative, non-finite and large words are not masks.
        const float value = u->getValue(frame, &set).x + 0.001f;
        // The small addition above keeps 125.9995 from being cut to 125. The range test comes
        // before the conversion to int, which is undefined for NaN and for values too large; a NaN
        // fails both comparisons.
        if (value >= 0.0f && value < 384.0f && int(value) % 2 == 0)
            mInactiveMask[size_t(channel)] = uint32_t(int(value) % 256);
    }
    // With fewer than two pairs the default points stay, while a mask read above still applies.
    if (found.size() < 4)
        return;
    repairLoadedPoints(found);
    std::vector<QMath::Vec3>& points = mPoints[size_t(channel)];
    for (size_t i = 0; i < found.size() && i < points.size(); ++i)
        points[i] = found[i];
    // Defaults kept after fewer than eight loaded points must not meet them.
    keepApart(points);
}

void CurvesWidget::updateFromProperties(ShaderProperties set)
{
    GenericShaderPropertiesWidget::updateFromProperties(set);
    FavelApp& app = FavelApp::instance();
    // When nothing can be rendered, the histogram is made from the image already held.
    if (app.canRenderOffscreen())
        mEffectImage = app.drawEffect(&set, true);
    regenerateHistogram();
    const float frame = float(currentFrame());
    for (int c = 0; c < gChannelCount; ++c)
        loadChannel(c, set, frame);
    // Has to precede the last two calls, because the uniforms carry the positions and slopes it
    // computes.
    updateAutoPoints();
    updateGL();
    updateUniforms();
}

void CurvesWidget::sortPoints()
{
    std::vector<QMath::Vec3>& p = mPoints[size_t(mCurrentChannel)];
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 0; i + 1 < gMaxCurvePoints; ++i) {
            if (!(p[size_t(i)].x > p[size_t(i + 1)].x))
                continue;
            std::swap(p[size_t(i)], p[size_t(i + 1)]);
            // Both bits are read before either is written; otherwise the second write would copy
            // the first.
            const bool a = pointIsInactive(i), b = pointIsInactive(i + 1);
            setPointInactive(i, b);
            setPointInactive(i + 1, a);
            if (mSelectedPoint == i)
                mSelectedPoint = i + 1;
            else if (mSelectedPoint == i + 1)
                mSelectedPoint = i;
            swapped = true;
        }
    }
}

void CurvesWidget::constrainPoint(QMath::Vec3& p) const { p.x = std::clamp(p.x, mDragMinX, mDragMaxX); }
