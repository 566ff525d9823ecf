// The timeline's tables: cell sizes, the full refresh, the thumbnail caches and
// their poll, the row mapping of the one-row-per-layer tables and the drag hooks.
#include "animation/Timeline.h"

#include "animation/TimelineCells.h"
#include "animation/TimelineDrags.h"
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "layers/ZwLayerTree.h"
#include "ui_Timeline.h"

#include <QMimeData>

#include <cmath>

namespace {

QMath::IVec2 ivec(QSize size) { return QMath::IVec2(size.width(), size.height()); }

// The table's item at (row, column), made empty first when there is none.
QTableWidgetItem* getOrCreateWidgetItem(QTableWidget* table, int row, int column)
{
    // item() returns null for a cell that was never filled. setItem hands the new item to the
    // table, which then owns and deletes it, so callers must not.
    QTableWidgetItem* item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem();
        table->setItem(row, column, item);
    }
    return item;
}

} // namespace

// The lowest slider position stands for the dot view. calcIconSize passes it on to the sizing, and
// refreshTables then skips the cel pictures.
bool Timeline::drawTableAsDots() const { return mUI->mScaleSlider->value() == mUI->mScaleSlider->minimum(); }

void Timeline::calcIconSize()
{
    FavelApp& app = FavelApp::instance();
    const QMath::Vec4 area = app.getCroppedExportArea();
    // An area of z 1920 and w 1080 gives an aspect of about 1.78. A w of zero or less falls back
    // to a square instead of dividing by zero.
    const double aspect = area.w > 0.0f ? double(area.z) / double(area.w) : 1.0;
    const TimelineCells::Sizes sizes =
        TimelineCells::calcIconSize(aspect, mUI->mScaleSlider->adjustedValue(), mShowTimeline, drawTableAsDots());
    mCelIconSize = sizes.celIcon;
    mFrameCellSize = sizes.frameCell;
    mLayerIconSize = sizes.layerIcon;
}

QMath::IVec2 Timeline::layerIconSize() const { return ivec(mLayerIconSize); }

// Refills the whole panel from the document. It does nothing while the panel is folded, while a
// refill is already running, or when there is no current layer; refreshControls relies on that
// last test.
void Timeline::updateUI()
{
    if (isCollapsed())
        return;
    ScopedBlock block("updateUI");
    FavelApp& app = FavelApp::instance();
    if (mIgnoreSignals || !app.getLayer(app.getCurrentLayer()))
        return;
    // Filling the widgets makes them emit signals, and this flag keeps the slots from writing
    // those values back to the document. A return added before the flag is cleared would leave the
    // panel deaf to its tables.
    mIgnoreSignals = true;
    const bool pixels = app.getDocData().pixelsPerCell > 0;
    mUI->mAddPixelLayerButton->setEnabled(pixels);
    mUI->mAddPixelLayerButton->setToolTip(pixels ? "Add pixel layer"
                                                 : "Pixel layers require Pixelation to be enabled in the Document tab.");
    mUI->mLayerTable->refresh(false);
    mUI->mCelTable->refresh(false);
    mUI->mFloaterTabBar->setCurrentRow(app.getDocData().showTimeline);
    mUI->mPlayButton->setChecked(isPlaying());
    refreshControls();
    const bool timelineView = app.getDocData().showTimeline != 0;
    // The view is settled before the sizes, because calcIconSize depends on mShowTimeline, and the
    // sizes before refreshTables, which applies them to rows, columns and icons.
    if (mShowTimeline != timelineView)
        setShowTimeline(timelineView);
    calcIconSize();
    refreshTables();
    mIgnoreSignals = false;
    repaint();
}

void Timeline::refreshControls()
{
    FavelApp& app = FavelApp::instance();
    // Used without a null test, since updateUI has already checked that the current layer exists.
    Layer* layer = app.getLayer(app.getCurrentLayer());
    const bool plain = layer->mType != Layer::LayerRoot && layer->mType != Layer::LayerMask;
    mUI->mClippedButton->setChecked(layer->getClippingLayerNum() != -1);
    mUI->mClippedButton->setEnabled(plain);
    mUI->mCopyLayerButton->setEnabled(plain);
    mUI->mAddMaskButton->setEnabled(!layer->getMaskLayer() && layer->mType != Layer::LayerMask);
    // Left alone while it has the focus, so a refresh does not overwrite a number being typed.
    if (!mUI->mFrameCountBox->hasFocus())
        mUI->mFrameCountBox->setValue(app.getNumAnimationFrames());
    mUI->mLoopBox->setChecked(app.getDocData().loopPlayback != 0);
    mUI->mAddNextButton->setEnabled(app.canAddCelToRight());
    const Layer::DynamicProps props = app.getCurrentLayerDynamicProperties();
    // The slider works in whole steps from 0 to 255 and the cast truncates: an opacity of 0.5
    // gives 127.
    mUI->mOpacitySlider->setValue(int(props.opacity * 255));
    mUI->mGlowSlider->setAdjustedValue(props.glow);
    // Written only on a real difference. A spinner at 0.5 is left alone when the property is
    // 0.5004, so rounding does not cause needless resets.
    if (std::fabs(mUI->mOpacitySpinner->value() - props.opacity) > 0.001)
        mUI->mOpacitySpinner->setValue(props.opacity);
    if (std::fabs(mUI->mGlowSpinner->value() - props.glow) > 0.001)
        mUI->mGlowSpinner->setValue(props.glow);
}

void Timeline::refreshTables()
{
    FavelApp& app = FavelApp::instance();
    const int frames = app.getNumAnimationFrames();
    // Property looping adds a column after the last frame: 12 frames give 13 columns.
    // refreshFrameCells fills it with the first frame's picture.
    const int columns = frames + (app.getDocData().propertyLooping == 1 ? 1 : 0);
    mUI->mFrameNumberTable->setColumnCount(frames);
    mUI->mPlayheadTable->setColumnCount(frames);
    mUI->mFrameTable->setColumnCount(columns);
    mUI->mCelTable->updateUI();
    mUI->mLayerTable->updateUI();
    for (int column = 0; column < mUI->mPlayheadTable->columnCount(); ++column)
        getOrCreateWidgetItem(mUI->mPlayheadTable, 0, column);
    mUI->mFrameTable->setRowCount(1);
    mUI->mPlayheadTable->setRowCount(1);
    mUI->mFrameTable->setRowHeight(0, mFrameCellSize.height());
    for (int column = 0; column < columns; ++column)
        for (QTableWidget* table : {static_cast<QTableWidget*>(mUI->mFrameTable), static_cast<QTableWidget*>(mUI->mPlayheadTable),
                                    static_cast<QTableWidget*>(mUI->mFrameNumberTable)})
            table->setColumnWidth(column, mFrameCellSize.width());
    mUI->mFrameTable->setIconSize(mCelIconSize);
    mUI->mCelTable->setIconSize(mCelIconSize);
    mUI->mLayerTable->setIconSize(mLayerIconSize);
    // Brings the cel pictures up to date for the cels that the layers show. A cel without a valid
    // preview is replaced by the first cel of its layer. The cache is indexed by the cel's mIndex,
    // not by frame, so frames that share a cel share one picture.
    if (!drawTableAsDots())
        for (int layer = 0; layer < app.getLayerCount(); ++layer)
            for (int frame = 0; frame < frames; ++frame) {
                const int cel = getCelNumberForPreviewAt(getRowForLayer(layer), frame, false);
                Cel* taken = cel < 0 ? nullptr : app.getCelAtIndex(cel);
                if (taken && !taken->mPreviewImage.valid)
                    if (Cel* first = app.getFirstCelInLayer(layer))
                        taken = first;
                if (taken && taken->mPreviewImage.valid && taken->mIndex >= 0 &&
                    taken->mIndex < kCelIcons)
                    mCelIcons[size_t(taken->mIndex)].updateFromData(taken->mPreviewImage, ivec(mCelIconSize));
            }
    refreshFrameCells();
    const int padding = mShowTimeline ? mUI->BottomStuff->height() + mUI->mFrameTable->height()
                                      : mUI->mBottomBottomLeft->height() + mUI->mLayerControls->height();
    if (padding >= 11) {
        // Equal minimum and maximum fix the height, matching the controls of the view being shown.
        // A sum below 11 keeps the previous height.
        mUI->bottomLeftPadding->setMinimumHeight(padding);
        mUI->bottomLeftPadding->setMaximumHeight(padding);
    }
}

void Timeline::refreshFrameCells()
{
    FavelApp& app = FavelApp::instance();
    const int frames = app.getNumAnimationFrames();
    // The test for frames keeps the modulo below from dividing by zero in an empty document.
    for (int column = 0; column < mUI->mFrameTable->columnCount() && frames > 0; ++column) {
        // Wraps the looping column back to the start: with 12 frames, column 12 shows frame 0.
        const int frame = column % frames;
        QTableWidgetItem* number = getOrCreateWidgetItem(mUI->mFrameNumberTable, 0, column);
        number->setTextAlignment(Qt::AlignCenter);
        number->setText(QString());
        QTableWidgetItem* item = getOrCreateWidgetItem(mUI->mFrameTable, 0, column);
        ImageData& preview = app.getKeyFrame(frame).preview;
        // Without a valid preview, or past the cache's kFrameIcons entries, the cell keeps the
        // picture it had.
        if (preview.valid && frame < kFrameIcons) {
            mFrameIcons[size_t(frame)].updateFromData(preview, ivec(mCelIconSize));
            item->setData(Qt::DecorationRole, QIcon(QPixmap::fromImage(mFrameIcons[size_t(frame)].image)));
        }
        // column == frame holds for the real frames only. The looping column gets no flags, so it
        // can be neither selected, dragged nor dropped on.
        item->setFlags(column == frame ? Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled |
                                             Qt::ItemIsEnabled
                                       : Qt::NoItemFlags);
    }
}

// Called on every tick. It compares the cached pictures with the document's previews and refreshes
// the panel at most once, however many of them changed.
bool Timeline::pollThumbnails()
{
    FavelApp& app = FavelApp::instance();
    const QMath::IVec2 size = ivec(mCelIconSize);
    bool changed = false;
    const int frames = std::min(app.getNumAnimationFrames(), kFrameIcons);
    for (int frame = 0; frame < frames; ++frame)
        changed |= mFrameIcons[size_t(frame)].updateFromData(app.getKeyFrame(frame).preview, size);
    const int cels = std::min(app.getCelCount(), kCelIcons);
    for (int cel = 0; cel < cels; ++cel)
        changed |= mCelIcons[size_t(cel)].updateFromData(app.getCelAtIndex(cel)->mPreviewImage, size);
    if (changed)
        updateUI();
    return changed;
}

// The mapping depends on the layer count and the current layer as well, so a row must not be kept
// across a change of either.
int Timeline::getRowForLayer(int layer) const
{
    FavelApp& app = FavelApp::instance();
    return TimelineCells::getRowForLayer(layer, app.getLayerCount(), app.getCurrentLayer());
}

int Timeline::getRowForCurrentLayer() const
{
    FavelApp& app = FavelApp::instance();
    return TimelineCells::getRowForCurrentLayer(app.getLayerCount(), app.getCurrentLayer());
}

int Timeline::getLayerForRow(int row) const
{
    FavelApp& app = FavelApp::instance();
    return TimelineCells::getLayerForRow(row, app.getLayerCount(), app.getCurrentLayer());
}

int Timeline::getLayerForCurrentRow() const { return FavelApp::instance().getCurrentLayer(); }

int Timeline::getCelNumberForPreviewAt(int row, int frame, bool keyOnly) const
{
    return TimelineCells::getCelNumberForPreviewAt(FavelApp::instance(), row, frame, keyOnly);
}

QPixmap Timeline::celIcon(int cel) const
{
    // A cel outside the cache, or one whose picture has not been made yet, gives a null pixmap.
    if (cel < 0 || cel >= kCelIcons || mCelIcons[size_t(cel)].image.isNull())
        return QPixmap();
    return QPixmap::fromImage(mCelIcons[size_t(cel)].image);
}

QPixmap Timeline::layerIcon(const Layer& layer, int frame) const
{
    const bool has = frame >= 0 && frame < int(layer.mIcons.size()) && !layer.mIcons[size_t(frame)].image.isNull();
    return has ? QPixmap::fromImage(layer.mIcons[size_t(frame)].image) : QPixmap();
}

QPixmap Timeline::mark(Mark which) const
{
    // The order must match the values of Mark, because which is used directly as the index,
    // without a range test.
    const QIcon* icons[] = {&mCelFilledIcon, &mCelEmptyIcon, &mLoopRewindIcon, &mLoopApproachIcon};
    return icons[which]->pixmap(mFrameCellSize);
}

QPixmap Timeline::tweenIcon(int type) const
{
    return type >= 0 && type < int(mTweenIcons.size()) ? mTweenIcons[size_t(type)].pixmap(16, 16) : QPixmap();
}

QColor Timeline::playheadColor() const
{
    // Values outside 0 to 1 are clamped before scaling, since QColor accepts only 0 to 255. A
    // value of 0.5 becomes 127.
    auto channel = [](float v) { return int(qBound(0.0f, v, 1.0f) * 255.0f); };
    return QColor(channel(mPlayheadColor.x), channel(mPlayheadColor.y), channel(mPlayheadColor.z));
}

void Timeline::getTableData(const QTableWidget* table, int, int column, QMimeData* data)
{
    if (!data || (table != mUI->mFrameTable && table != mUI->mFrameNumberTable))
        return;
    // The cast relies on the test above, which lets through only the two frame tables. Without a
    // valid pressed index, the column passed in serves as the press.
    const auto* drop = static_cast<const ZwDropTable*>(table);
    const int press = drop->mPressedIndex.isValid() ? drop->mPressedIndex.column() : column;
    TimelineDrags::addFrameData(*data, column, press, FavelApp::instance().getNumAnimationFrames());
}

bool Timeline::canDragTo(QTableWidget* table, int, int column, const QMimeData*)
{
    // Only the frame table limits where a drag may land; for every other table the answer is true.
    return table != mUI->mFrameTable || TimelineDrags::frameTableTakes(column, FavelApp::instance().getNumAnimationFrames());
}

QPixmap Timeline::getDragIcon(QWidget* widget, int row, int column) const
{
    if (widget == mUI->mFrameNumberTable)
        return QPixmap();
    FavelApp& app = FavelApp::instance();
    QImage image;
    if (widget == mUI->mLayerTable) {
        // The layer is represented by its first cel. A row without a layer, or a layer without
        // cels, gets the empty thumbnail, while a first cel without pixels leaves the image null
        // for framedDragIcon.
        const int layer = getLayerForRow(row);
        Cel* first = layer < 0 ? nullptr : app.getFirstCelInLayer(layer);
        if (!first)
            image = TimelineDrags::emptyThumbnail(mCelIconSize);
        else if (first->mPreviewImage.hasPixels())
            image = celPreview(first->mIndex).image;
    } else if (widget == mUI->mCelTable) {
        const int cel = getCelNumberForPreviewAt(row, column, false);
        if (cel >= 0 && cel < kCelIcons)
            image = celPreview(cel).image;
    } else if (widget == mUI->mFrameTable && column >= 0 && column < kFrameIcons) {
        image = framePreview(column).image;
    }
    return TimelineDrags::framedDragIcon(image);
}
