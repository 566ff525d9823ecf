/*
 * Works out row heights and draws the cells of a layer tree and of its cel table. Painting first
 * resolves the index to a live row, then leaves column 0 to Qt's stock drawing plus a selection
 * frame, while the frame columns are built up in a fixed order: background, pictures, border, dot
 * or veil, tween icon, selection. Colours, icons and cel sizes come from the installed
 * LayerTreeTimeline, which can be absent, so both sizing and painting have a fallback for that.
 */
#include "layers/LayerItemDelegate.h"

#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "layers/LayerModel.h"
#include "layers/LayerTreeIndexWidget.h"
#include "layers/LayerTreePictures.h"
#include "layers/LayerTreeTimeline.h"
#include "layers/ZwLayerTree.h"

#include <QPainter>

#include <cstdio>
#include <exception>

namespace {
constexpr int kPropertyRowHeight = 20;
// Cells shorter than this show no property-key dots.
constexpr int gMinDotDotDotHeight = 30;
const QColor kGrey(100, 100, 100);

// Discards the colour's own alpha. The veil needs this because its alpha is applied through the
// painter's opacity, and keeping both would fade it twice.
QColor opaque(QColor c)
{
    c.setAlpha(255);
    return c;
}

bool isGroupOrRoot(const Layer& layer)
{
    return layer.mType == Layer::LayerGroup || layer.mType == Layer::LayerRoot;
}

void drawCentred(QPainter* painter, const QRect& cell, const QPixmap& picture)
{
    if (picture.isNull())
        return;
    const QSize size = picture.size();
    painter->drawPixmap(QRect(cell.center() - QPoint(size.width() / 2, size.height() / 2), size), picture);
}

void drawSelectionFrame(QPainter* painter, const QRect& r, const QColor& accent)
{
    // The painter is shared with the rest of the cell's drawing, so the pen, brush and opacity set
    // here have to be restored.
    painter->save();
    painter->setOpacity(1.0);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(accent, 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter->drawRect(r);
    painter->restore();
}

QColor accentColour(const LayerTreeTimeline* timeline)
{
    return timeline ? opaque(timeline->definedColor("UIAccentColor")) : QColor(Qt::white);
}

// The three squares that say a collapsed layer has property keys at the frame.
void drawKeyDots(QPainter* painter, const QRect& cell, const QColor& accent)
{
    // QRect's right() and bottom() are the last pixels inside, hence the + 1. In a cell 40 wide
    // and 30 high at the origin the squares start at x 24, 29 and 34 and at y 24, which leaves 3
    // pixels free at the right and the bottom.
    for (int left : {16, 11, 6})
        painter->fillRect(QRect(cell.right() + 1 - left, cell.bottom() + 1 - 6, 3, 3), accent);
}
} // namespace

LayerItemDelegate::LayerItemDelegate(ZwLayerTree* tree) : QStyledItemDelegate(tree), mTree(tree) {}

int LayerItemDelegate::treeRowHeight(LayerRow* row, const QModelIndex& index, int celRowHeight) const
{
    if (row->asShaderProperties() || row->asPropertyRoot())
        return kPropertyRowHeight;
    Layer* layer = row->asLayer();
    if (!layer) {
        Util::debuggerBreak("What else could we possibly need a sizehint for?!");
        return kPropertyRowHeight;
    }
    switch (layer->mType) {
    case Layer::LayerGroup:
    case Layer::LayerRoot:
        // paintLayerPictures repeats this test to leave out the pictures of a shrunk row; the two
        // have to change together.
        return layer->expanded && ZwLayerTree::gShrinkExpandedGroups ? kPropertyRowHeight : celRowHeight;
    case Layer::LayerPlain:
    case Layer::LayerMask:
        return celRowHeight;
    default:
        return kPropertyRowHeight;
    }
}

void LayerItemDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // Row widgets go back to the tree for another row instead of being deleted; other editors get
    // Qt's normal disposal.
    if (auto* row = qobject_cast<LayerTreeIndexWidget*>(editor))
        mTree->keepSpareWidget(row);
    else
        QStyledItemDelegate::destroyEditor(editor, index);
}

QSize LayerItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    LayerRow* row = LayerModel::rowOf(index);
    const LayerTreeTimeline* timeline = LayerTreeTimeline::installed();
    if (!row || !timeline)
        return QSize(180, 500);
    const int width = index.column() <= 1 ? timeline->celColumnWidth() : ZwLayerTree::layerListWidth;
    // The cel table copies the height its twin gives the same row, so that the two views line up.
    // The twin's model can take an index of this model in parent() because rows are found by the
    // serial in the index, not by the model it came from.
    if (mTree->isCelTable() && mTree->mTwin) {
        const QModelIndex twin = mTree->mTwin->layerModel()->index(index.row(), 0, mTree->mTwin->layerModel()->parent(index));
        return QSize(width, mTree->mTwin->visualRect(twin).height());
    }
    return QSize(width, treeRowHeight(row, index, timeline->celRowHeight()));
}

void LayerItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    LayerRow* row = LayerModel::rowOf(index);
    if (!row)
        return;
    if (index.column() == 0) {
        paintNameCell(painter, option, index);
        return;
    }
    // Qt does not support exceptions passing through its event handling, so one thrown while a
    // cell is drawn ends here and costs only the rest of that cell.
    try {
        paintFrameCell(painter, option, row, index.column());
    } catch (const std::exception&) {
        std::printf("Got an exception while trying to paint something on the cel table\n");
    }
}

void LayerItemDelegate::paintNameCell(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    QStyleOptionViewItem plain(option);
    // Clearing the flag on a copy keeps the style from filling the selected row with its
    // highlight; the frame below marks the selection instead.
    plain.state &= ~QStyle::State_Selected;
    QStyledItemDelegate::paint(painter, plain, index);
    if (option.state & QStyle::State_Selected)
        drawSelectionFrame(painter, option.rect.adjusted(0, 0, -3, 0), accentColour(LayerTreeTimeline::installed()));
}

void LayerItemDelegate::paintFrameCell(QPainter* painter, const QStyleOptionViewItem& option, LayerRow* row,
                                       int column) const
{
    const QRect cell = option.rect;
    LayerTreeTimeline* timeline = LayerTreeTimeline::installed();
    painter->fillRect(cell, timeline ? opaque(timeline->definedColor("TimelineCelBG")) : QColor(Qt::darkGray));
    if (!timeline)
        return;
    const int n = LayerModel::frameCount();
    const int frame = LayerModel::frameOfColumn(column);
    const bool dots = timeline->drawTableAsDots();
    if (!dots)
        paintPictures(painter, cell, *timeline, row, column);
    painter->setPen(kGrey);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(cell.adjusted(0, 0, -1, -1));
    // With 24 frames, column 24 is the last frame and column 25 is the extra loop column, which
    // counts as keyed: it gets a filled dot, or no veil. A property group row is not asked for
    // keys at all.
    const bool keyedOrBeyond = (!row->asPropertyRoot() && row->hasKeyAtFrame(frame)) || column > n;
    ShaderProperties* set = row->asShaderProperties();
    if (dots) {
        if (!row->asPropertyRoot())
            drawCentred(painter, cell,
                        timeline->mark(keyedOrBeyond ? LayerTreeTimeline::CelFilled : LayerTreeTimeline::CelEmpty));
    } else if (!set && !keyedOrBeyond) {
        // The veil covers layer and property group rows only; a parameter set shows its keys by
        // the grey box from paintPictures and the tween icon.
        const QColor fade = timeline->definedColor("TimelineCelFade");
        painter->save();
        painter->setOpacity(fade.alphaF());
        painter->fillRect(cell, opaque(fade));
        painter->restore();
    }
    if (!dots && set && set->animated && set->keyFlags[size_t(frame)] != 0) {
        const QRect box = cell.adjusted(2, 3, -2, -2);
        const QPixmap tween = timeline->tweenIcon(set->tweens[size_t(frame)]);
        // The null test has to come before scaled(), which prints a warning for a null pixmap.
        if (!tween.isNull())
            drawCentred(painter, box, tween.scaled(box.size(), Qt::KeepAspectRatio, Qt::FastTransformation));
    }
    if (option.state & QStyle::State_Selected)
        drawSelectionFrame(painter, cell.adjusted(1, 1, -1, -1), accentColour(timeline));
}

void LayerItemDelegate::paintPictures(QPainter* painter, const QRect& cell, LayerTreeTimeline& timeline,
                                      LayerRow* row, int column) const
{
    const int frame = LayerModel::frameOfColumn(column);
    if (Layer* layer = row->asLayer()) {
        paintLayerPictures(painter, cell, timeline, *layer, column);
        return;
    }
    ShaderProperties* set = row->asShaderProperties();
    // Frame 0 can show its box even when the set is not animated; later frames need both a key and
    // animation.
    if (set && set->layer && set->layer->propertyIsKeyAtFrame(set, frame) && (frame == 0 || set->animated))
        painter->fillRect(QRect(QPoint(cell.left() + 2, cell.top() + 2), QPoint(cell.right() - 1, cell.bottom() - 1)),
                          kGrey);
}

void LayerItemDelegate::paintLayerPictures(QPainter* painter, const QRect& cell, LayerTreeTimeline& timeline,
                                           Layer& layer, int column) const
{
    // The row is only as high as a property row in this case, with no room for cel pictures.
    const bool shrunk = isGroupOrRoot(layer) && layer.expanded && ZwLayerTree::gShrinkExpandedGroups;
    if (layer.mType == Layer::LayerAdjustment || shrunk)
        return;
    const int n = LayerModel::frameCount();
    const int frame = LayerModel::frameOfColumn(column);
    drawCentred(painter, cell, timeline.layerIcon(layer, frame));
    Cel* cel = layer.getCelAtFrame(frame);
    const LayerTreePictures& pictures = LayerTreePictures::get();
    // An instance cel held over several frames carries its mark only on its first one, in the
    // bottom right corner.
    if (cel && cel->mType == Cel::InstanceCel && cel->mProperties.firstFrame == frame) {
        const QSize size = pictures.instancePixmap.size();
        const QRect box(cell.bottomRight() - QPoint(size.width(), size.height()), size);
        pictures.instancePixmapIcon.paint(painter, box);
    }
    // An expanded layer shows its keys on its property rows, so the dots stand in for them only
    // while it is collapsed and the cell is at least 30 pixels high.
    if (layer.hasPropertyKeysAtFrame(frame) && !layer.expanded && cell.height() >= gMinDotDotDotHeight)
        drawKeyDots(painter, cell, accentColour(&timeline));
    if (column > n)
        drawCentred(painter, cell, timeline.mark(LayerTreeTimeline::LoopRewind));
    // Looping mode 2 has no extra column, so its mark goes on the last real frame: frame 23,
    // column 24, when there are 24 frames.
    if (FavelApp::instance().getDocData().propertyLooping == 2 && frame == n - 1)
        drawCentred(painter, cell, timeline.mark(LayerTreeTimeline::LoopApproach));
}
