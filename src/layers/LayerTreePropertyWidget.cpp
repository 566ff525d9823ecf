/*
 * Serves two kinds of row with one widget: the document's property group row shows only the cog, a
 * property set's row its switch, keying button and name. Each update picks the form from the row
 * object, and since a widget can pass from one kind to the other, it has to show again what the
 * other form hid.
 */
#include "layers/LayerTreePropertyWidget.h"

#include "document/Favels.h"
#include "document/Layer.h"
#include "layers/LayerModel.h"
#include "layers/LayerTreeTimeline.h"
#include "ui_PropertyDisplay.h"

LayerTreePropertyWidget::LayerTreePropertyWidget(QWidget* parent)
    : LayerTreeIndexWidget(parent), mUi(new Ui_PropertyDisplay)
{
    mUi->setupUi(this);
    mUi->mActiveBox->setWhatsThis("PropertyViz");
    mUi->mAnimatedBox->setWhatsThis("PropertyAnimated");
    // As in the layer's row, the buttons are connected only if a timeline is installed by now.
    if (LayerTreeTimeline* timeline = LayerTreeTimeline::installed()) {
        QObject* controls = timeline->rowControls();
        connect(mUi->mActiveBox, SIGNAL(stateChanged(int)), controls, SLOT(checkboxHit(int)));
        connect(mUi->mAnimatedBox, SIGNAL(toggled(bool)), controls, SLOT(boolHit(bool)));
        connect(mUi->mCogButton, SIGNAL(clicked()), controls, SLOT(button()));
    }
}

LayerTreePropertyWidget::~LayerTreePropertyWidget() = default;

void LayerTreePropertyWidget::setText(const QString& text) { mUi->mNameLabel->setText(text); }

void LayerTreePropertyWidget::updateFromIndex(const QModelIndex& index)
{
    LayerRow* row = LayerModel::rowOf(index);
    if (!row) {
        mUi->mCogButton->hide();
        return;
    }
    // Only the property root of the layer found under number -1 gets the cog; other layers'
    // property roots hide it and leave at the check for a set below.
    const bool documentProperties = row->asPropertyRoot() && row->getLayer() == FavelApp::instance().getLayer(-1);
    mUi->mCogButton->setVisible(documentProperties);
    if (documentProperties) {
        mUi->mActiveBox->hide();
        mUi->mAnimatedBox->hide();
        mUi->mNameLabel->clear();
        mUi->mCogButton->setWhatsThis("Root Cog");
    }
    ShaderProperties* set = row->asShaderProperties();
    if (!set)
        return;
    // The widget may have shown the document's row before.
    mUi->mActiveBox->show();
    mUi->mAnimatedBox->show();
    setText(QString::fromStdString(set->name));
    mUi->mActiveBox->setChecked(set->enabled);
    mUi->mAnimatedBox->setChecked(set->animated);
    const int layer = set->layer ? set->layer->mNumber : -1;
    // With a mask on the layer, the row number runs one ahead of the property number: row 3 gives
    // property 2, and without a mask 3.
    const int property = index.row() - (set->layer && set->layer->getMaskLayer() ? 1 : 0);
    for (QWidget* box : {static_cast<QWidget*>(mUi->mActiveBox), static_cast<QWidget*>(mUi->mAnimatedBox)}) {
        box->setProperty("LayerID", layer);
        box->setProperty("PropertyID", property);
    }
}
