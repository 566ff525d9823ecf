/*
 * Works out the panel's measurements and translates between table rows, layers and cels. Nothing
 * is kept between calls: the row functions take the layer count and current layer as arguments, so
 * a row number holds only until either changes. The cel lookup goes from row to layer to key frame
 * to cel, and a step that fails ends it with -1.
 */
#include "animation/TimelineCells.h"

#include "document/Cel.h"
#include "document/Favels.h"

#include <algorithm>

namespace TimelineCells {

namespace {
constexpr int kLayersViewHeight = 64;

// The largest box of the aspect inside width x height; at least 1 x 1.
QSize fitAspect(double aspect, int width, int height)
{
    // An aspect wider than the box fills the width, any other the height: 2.0 in 48 x 48 gives 48
    // x 24.
    QSize fit = aspect > double(width) / height ? QSize(width, int(width / aspect)) : QSize(int(aspect * height), height);
    return QSize(std::max(fit.width(), 1), std::max(fit.height(), 1));
}
} // namespace

Sizes calcIconSize(double aspect, double slider, bool timelineView, bool dots)
{
    const int base = timelineView ? int(slider) : kLayersViewHeight;
    const double widest = timelineView ? 2.0 : 1.5;
    // Wide pictures are capped: slider 40 and aspect 3 give 80, not 120, and without dots a cell
    // of 81 x 41.
    const int width = std::min(int(base * aspect), int(base * widest));
    Sizes sizes;
    sizes.celIcon = QSize(width, base);
    sizes.frameCell = dots ? QSize(14, 25) : QSize(width + 1, base + 1);
    sizes.layerIcon = timelineView ? fitAspect(aspect, 48, 48) : fitAspect(aspect, 72, 60);
    return sizes;
}

SizeLimits sizeLimits(bool timelineView, bool collapsed, bool floating, int tablesHeight)
{
    constexpr int kUnlimited = 9999;
    const int header = floating ? 45 : 32;
    const int column = floating && !collapsed ? 305 : 295;
    // Outside the timeline view both limits are equal, which fixes the width; collapsing fixes the
    // height likewise.
    const int width[2] = {timelineView ? 540 : column, timelineView ? kUnlimited : column};
    const int height[2] = {collapsed ? header : timelineView ? tablesHeight : 300, collapsed ? header : kUnlimited};
    return {QSize(width[0], height[0]), QSize(width[1], height[1])};
}

int getRowForLayer(int layer, int layerCount, int currentLayer)
{
    return layerCount - layer - (layer >= currentLayer ? 1 : 0);
}

int getRowForCurrentLayer(int layerCount, int currentLayer) { return layerCount - currentLayer - 1; }

int getLayerForRow(int row, int layerCount, int currentLayer)
{
    if (row == getRowForCurrentLayer(layerCount, currentLayer) + 1)
        return -1;
    // Below the extra row k is one too low. With 5 layers and layer 2 current, row 3 is the extra
    // one and row 4 gives k = 0, so layer 1.
    const int k = layerCount - 1 - row;
    return k < currentLayer ? k + 1 : k;
}

int getCelNumberForPreviewAt(FavelApp& app, int row, int frame, bool keyOnly)
{
    const int layer = getLayerForRow(row, app.getLayerCount(), app.getCurrentLayer());
    if (layer < 0 || layer >= app.getLayerCount() || frame < 0 || frame >= app.getNumAnimationFrames())
        return -1;
    const int cel = app.getKeyFrame(frame).celInLayer[size_t(layer)];
    Cel* shown = cel < 0 ? nullptr : app.getCelAtIndex(cel);
    if (!shown || (keyOnly && shown->mProperties.firstFrame != frame))
        return -1;
    return cel;
}

} // namespace TimelineCells
