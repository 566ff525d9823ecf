/*
 * Fills a layer's row from the document. An index is resolved to its layer, whose state is written
 * into the labels and boxes, and the picture is chosen by layer type and by whether the document
 * shows the timeline. With the timeline shown a row has a type picture and an onion skin box,
 * without it a framed preview with a badge. The boxes report to the installed timeline, and
 * setting a check in an update emits the same toggled signal as a click.
 */
#include "layers/LayerTreeLayerWidget.h"

#include "document/Favels.h"
#include "document/Layer.h"
#include "document/PreviewIcon.h"
#include "foundation/Loggin.h"
#include "layers/LayerModel.h"
#include "layers/LayerTreePictures.h"
#include "layers/LayerTreeTimeline.h"
#include "ui_LayerDisplay.h"

#include <QPainter>

namespace {
// Masks count as cell layers too; groups, the root and adjustment layers do not.
bool isCellLayer(const Layer& layer)
{
    return layer.mStatic.pixelLayer == 0 && (layer.mType == Layer::LayerPlain || layer.mType == Layer::LayerMask);
}

// A layer's preview as a pixmap; null while it has none.
QPixmap previewOf(const Layer& layer)
{
    // The pixmap is made anew from the image, so painting a badge on it leaves the layer's own
    // preview as it is.
    const QImage image = layer.getLayerIconPreview().image;
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

// The badge of the layers-only view: pixel or cell layer, in the bottom-left corner.
void paintBadge(QPixmap& preview, const Layer& layer)
{
    const LayerTreePictures& pictures = LayerTreePictures::get();
    const QIcon* badge = layer.mStatic.pixelLayer ? &pictures.pixelPixmapIcon
                         : isCellLayer(layer)     ? &pictures.vectorPixmapIcon
                                                  : nullptr;
    if (!badge)
        return;
    QPainter painter(&preview);
    // The 9 pixel badge ends 2 pixels above the edge: in a preview 40 high it covers rows 29 to
    // 37.
    badge->paint(&painter, QRect(0, preview.height() - 11, 9, 9));
}
} // namespace

LayerTreeLayerWidget::LayerTreeLayerWidget(QWidget* parent)
    : LayerTreeIndexWidget(parent), mUi(new Ui_LayerDisplay), mFolderPicture("./Resources/ui/folder.png")
{
    ScopedBlock block("LayerTreeLayerWidget");
    mUi->setupUi(this);
    mUi->mIcon->setPixmap(mFolderPicture);
    mUi->mActiveBox->setWhatsThis("MasterViz");
    mUi->mLockBox->setWhatsThis("MasterLock");
    mUi->mOnionSkinBox->setWhatsThis("MasterOnionSkin");
    // The boxes are connected only here, so a row made before a timeline is installed stays
    // unconnected.
    if (LayerTreeTimeline* timeline = LayerTreeTimeline::installed()) {
        QObject* controls = timeline->rowControls();
        for (QAbstractButton* box : {static_cast<QAbstractButton*>(mUi->mActiveBox),
                                     static_cast<QAbstractButton*>(mUi->mLockBox),
                                     static_cast<QAbstractButton*>(mUi->mOnionSkinBox)})
            connect(box, SIGNAL(toggled(bool)), controls, SLOT(boolHit(bool)));
    }
    mUi->mIcon->setStyleSheet(mIconStyle);
}

// Defined here because the header only declares Ui_LayerDisplay, and unique_ptr needs the whole
// type to delete it.
LayerTreeLayerWidget::~LayerTreeLayerWidget() = default;

void LayerTreeLayerWidget::setText(const QString& text) { mUi->mNameLabel->setText(text); }

void LayerTreeLayerWidget::updateFromIndex(const QModelIndex& index)
{
    LayerRow* row = LayerModel::rowOf(index);
    updateFromLayer(row ? row->asLayer() : nullptr);
}

void LayerTreeLayerWidget::setIconPixmap(const QPixmap& pixmap, bool framed)
{
    QLabel& icon = *mUi->mIcon;
    // A style sheet set, even the same one, polishes the whole row again.
    const QString style = framed ? mIconStyle : QString();
    // An unframed picture clears the sheet only if it is the frame set here; another sheet stays.
    if (icon.styleSheet() != style && (framed || icon.styleSheet() == mIconStyle))
        icon.setStyleSheet(style);
    icon.setPixmap(pixmap);
    // Equal minimum and maximum pin the label to the picture; a null pixmap shrinks it to 0 x 0.
    icon.setMinimumSize(pixmap.size());
    icon.setMaximumSize(pixmap.size());
    icon.resize(pixmap.size());
    icon.setVisible(true);
}

void LayerTreeLayerWidget::showPicture(Layer& layer, bool timelineShown)
{
    const LayerTreePictures& pictures = LayerTreePictures::get();
    QPixmap preview = previewOf(layer);
    if (!preview.isNull() && !timelineShown)
        paintBadge(preview, layer);
    // The order decides: a group shows the folder in both views, even with pixelLayer set. A mask
    // without pixelLayer shows the vector picture beside the timeline and its own preview
    // otherwise. The last branch is left for types with no picture while the timeline is shown.
    if (layer.mType == Layer::LayerGroup || layer.mType == Layer::LayerRoot)
        setIconPixmap(pictures.folderPixmap, false);
    else if (timelineShown && layer.mStatic.pixelLayer)
        setIconPixmap(pictures.pixelPixmap, false);
    else if (timelineShown && isCellLayer(layer))
        setIconPixmap(pictures.vectorPixmap, false);
    else if (layer.mType == Layer::LayerAdjustment)
        setIconPixmap(pictures.adjustPixmap, false);
    else if (!timelineShown)
        setIconPixmap(preview, true);
    else
        mUi->mIcon->setVisible(false);
}

void LayerTreeLayerWidget::updateFromLayer(Layer* layer)
{
    const bool timelineShown = FavelApp::instance().getDocData().showTimeline != 0;
    if (!layer) {
        mUi->mIcon->setVisible(!timelineShown);
        return;
    }
    mUi->mClipIcon->setVisible(layer->getClippingLayerNum() != -1);
    showPicture(*layer, timelineShown);
    const bool adjustment = layer->mType == Layer::LayerAdjustment;
    // Set before the checks below: setChecked emits toggled at once when the state changes, and a
    // slot reading LayerID must find this layer, not the one the row showed before.
    for (QWidget* box : {static_cast<QWidget*>(mUi->mActiveBox), static_cast<QWidget*>(mUi->mLockBox),
                         static_cast<QWidget*>(mUi->mOnionSkinBox), static_cast<QWidget*>(mUi->mNameLabel)})
        box->setProperty("LayerID", layer->mNumber);
    mUi->mLockBox->setVisible(!adjustment);
    mUi->mOnionSkinBox->setVisible(timelineShown && !adjustment);
    mUi->mOnionSkinBox->setChecked(layer->mStatic.onionSkin);
    mUi->mLockBox->setChecked(layer->mStatic.locked);
    mUi->mActiveBox->setChecked(layer->mStatic.visible);
    setText(QString::fromStdString(layer->mStatic.name));
}
