/*
 * Lays out a blending box whose chosen index goes straight into the application, and stores each
 * brush icon it receives.
 */
#include "brush/BrushTopWidget_standin.h"

#include "document/Favels.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>

BrushTopWidget::BrushTopWidget(QWidget* parent, FavelApp& app) : QWidget(parent), mPressureMenu(new QMenu(this))
{
    setObjectName("BrushTopWidget");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    mForm.mBlendingBox = new QComboBox(this);
    mForm.mBlendingBox->setObjectName("mBlendingBox");
    mForm.mBlendingBox->addItems({"Normal", "Replace", "Multiply", "Additive"});
    mForm.mBlendingBox->setFocusPolicy(Qt::NoFocus);
    row->addWidget(mForm.mBlendingBox);
    row->addStretch();
    // Connected after the items are added, because the first item moves the index from -1 to 0 and
    // would overwrite the mode.
    connect(mForm.mBlendingBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [&app](int index) { app.mPaintBlendMode = index; });
}

void BrushTopWidget::setBrushPreviewIcon(const ImageData& preview)
{
    mPreviewIcon = preview;
    ++mPreviewIconSets;
}
