/*
 * Runs an effect preview by restoring and baking again: each parameter change puts the saved cel
 * and the application's previous state back, then bakes the effect with the current parameters.
 * begin takes both snapshots, so it has to run before a preview. setShader swaps in the effect's
 * parameter editor, whose valuesChanged signal copies its values to mShaderProperties and leads to
 * apply(false). The embedded colour picker replaces the other controls while a colour parameter is
 * edited.
 */
#include "color/ColorAdjustmentDialog.h"

#include "color/ColorPicker.h"
#include "document/Cel.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "layers/GenericShaderPropertiesWidget.h"
#include "layers/ShaderProperties.h"
#include "render/TykShader.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QMenu>

#include <cstdio>

namespace {
FavelApp& app() { return FavelApp::instance(); }
const char* const kDefaultEffect = "Hue Saturation";
} // namespace

ColorAdjustmentDialog::ColorAdjustmentDialog(QWidget* parent)
    : ZwSlottedDialog(parent), mUi(new Ui_AdjustmentsDialog), mShaderProperties(new ShaderProperties())
{
    mUi->setupUi(this);
    mNormalSize[0] = width();
    mNormalSize[1] = height();
    mParamWidget = mUi->mShaderPropertiesWidget;
    mPicker = new ColorPicker(this, &app().screenPickers());
    mPicker->setTitleBarWidget(new QWidget(mPicker));
    mPicker->hide();
    mUi->verticalLayout_2->insertWidget(0, mPicker);
    mShaderMenu = new QMenu(this);
    mUi->mShaderButton->setMenu(mShaderMenu);
    connect(mParamWidget, &GenericShaderPropertiesWidget::valuesChanged, this, &ColorAdjustmentDialog::valuesChanged);
    connect(mUi->mShaderSelectionBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            qOverload<const int&>(&ColorAdjustmentDialog::valueChanged));
    connect(mPicker, &ColorPicker::currentColorChanged, this, &ColorAdjustmentDialog::colorChanged);
    connect(mPicker, &ColorPicker::rejected, this, &ColorAdjustmentDialog::cancelColor);
    connect(mPicker, &ColorPicker::accepted, this, &ColorAdjustmentDialog::acceptColor);
    connect(mUi->buttonBox, &QDialogButtonBox::accepted, this, &ColorAdjustmentDialog::accept);
    connect(mUi->buttonBox, &QDialogButtonBox::rejected, this, &ColorAdjustmentDialog::reject);
    mUi->mShaderSelectionBox->hide();
    mBake = [](Cel* cel, ShaderProperties* properties, bool final) { app().bakeShader(cel, *properties, final, true); };
}

// Defined here, where ShaderProperties is a complete type: the header only declares it, and the
// unique_ptr has to delete it.
ColorAdjustmentDialog::~ColorAdjustmentDialog() = default;

Cel* ColorAdjustmentDialog::currentCel() { return app().getCurrentCel(); }

// With no current cel the backup is emptied, so restoreCel cannot write an earlier cel's data into
// another one. The effect named on the button is reused only after one has been applied; until
// then kDefaultEffect is chosen.
void ColorAdjustmentDialog::begin()
{
    if (Cel* cel = currentCel())
        mCelBackup = cel->createSaveData(true, false);
    else
        mCelBackup = BinaryData();
    app().copyToPrevoiusState();
    mUpdating = true;
    const std::string effect = mApplied ? mUi->mShaderButton->text().toStdString() : kDefaultEffect;
    rebuildMenu();
    setShader(effect);
    if (canGoAgain())
        apply(false);
    mUpdating = false;
}

// Effects that are not atomic are offered only for image cels. Two groups become two submenus on
// an image cel; on another cel their atomic effects go straight into the one menu.
void ColorAdjustmentDialog::rebuildMenu()
{
    mShaderMenu->clear();
    const Cel* cel = currentCel();
    const bool imageCel = cel && cel->mType == Cel::ImageCel;
    const auto groups = app().getPostShaderLists();
    const bool subMenus = groups.size() > 1 && imageCel;
    for (const auto& [category, shaders] : groups) {
        QMenu* target = nullptr;
        for (TykShader* shader : shaders) {
            if (!shader->mAtomic && !imageCel)
                continue;
            // Made at the first effect that qualifies, so a category without one leaves no empty
            // submenu.
            if (!target)
                target = subMenus ? mShaderMenu->addMenu(QString::fromStdString(category)) : mShaderMenu;
            const QString name = QString::fromStdString(shader->mShortName);
            QAction* action = target->addAction(name);
            // radioButton recognises effect entries by this status tip and finds the effect by the
            // action's text.
            action->setStatusTip("PFXShader");
            action->setObjectName("PFX " + name);
            connect(action, &QAction::triggered, this, &ColorAdjustmentDialog::radioButton);
        }
    }
}

bool ColorAdjustmentDialog::canGoAgain() const { return mApplied && currentCel(); }

void ColorAdjustmentDialog::setShader(std::string name)
{
    mUi->mShaderButton->setText(QString::fromStdString(name));
    TykShader* shader = app().getPostShader(name);
    if (!shader)
        return;
    // begin, radioButton and valueChanged already hold mUpdating when they call, so the former
    // value is put back at the end instead of false.
    const bool wasUpdating = mUpdating;
    mUpdating = true;
    // deleteLater keeps the old editor alive until control returns to the event loop; takeWidget
    // detaches it so that setWidget does not delete it at once.
    if (mParamWidget)
        mParamWidget->deleteLater();
    mParamWidget = GenericShaderPropertiesWidget::createWidgetForShader(name, nullptr);
    mUi->mOptionsArea->takeWidget();
    mUi->mOptionsArea->setWidget(mParamWidget);
    mParamWidget->setShader(shader);
    mParamWidget->updateFromProperties(ShaderProperties(shader));
    *mShaderProperties = mParamWidget->properties;
    // Connected before applyDefaults, so a change it signals reaches mShaderProperties through
    // valuesChanged, which does not test mUpdating.
    connect(mParamWidget, &GenericShaderPropertiesWidget::valuesChanged, this, &ColorAdjustmentDialog::valuesChanged);
    mParamWidget->applyDefaults();
    mParamWidget->owner = this;
    apply(false);
    mUpdating = wasUpdating;
}

void ColorAdjustmentDialog::restoreCel()
{
    Cel* cel = currentCel();
    if (cel && mCelBackup.data)
        cel->fromData(mCelBackup.data, unsigned(mCelBackup.size));
}

// Each bake starts from the unedited cel, so previews do not pile up: moving a parameter from 10
// to 20 bakes 20 alone, not 20 on top of 10. For a FavelCel the backup is skipped and only
// restorePreviousState runs. The bake gets a copy of the parameters and cannot alter
// mShaderProperties.
void ColorAdjustmentDialog::apply(bool final)
{
    if (final)
        mApplied = true;
    Cel* cel = currentCel();
    if (cel && cel->mType != Cel::FavelCel)
        restoreCel();
    app().restorePreviousState();
    ShaderProperties copy(*mShaderProperties);
    if (cel)
        mBake(cel, &copy, final);
}

// Unlike apply, this restores nothing first, so the effect goes on top of what the cel holds now,
// with the parameters last used.
void ColorAdjustmentDialog::applyAgain()
{
    if (!mApplied)
        return;
    ShaderProperties copy(*mShaderProperties);
    mBake(currentCel(), &copy, true);
}

TykShader* ColorAdjustmentDialog::getCurrentShader()
{
    ScopedBlock block("getCurrentShader");
    TykShader* shader = app().getPostShader(mUi->mShaderSelectionBox->currentText().toStdString());
    if (!shader)
        Util::debuggerBreak("Shader not found");
    return shader;
}

void ColorAdjustmentDialog::valuesChanged()
{
    if (mParamWidget)
        *mShaderProperties = mParamWidget->properties;
    apply(false);
}

void ColorAdjustmentDialog::valueChanged(const int&)
{
    if (mUpdating)
        return;
    mUpdating = true;
    if (TykShader* shader = getCurrentShader())
        setShader(shader->mShortName);
    mUpdating = false;
}

void ColorAdjustmentDialog::valueChanged(const double&)
{
    if (mUpdating)
        return;
    mUpdating = true;
    apply(false);
    mUpdating = false;
}

void ColorAdjustmentDialog::radioButton()
{
    if (mUpdating)
        return;
    mUpdating = true;
    QObject* from = sender();
    std::printf("This a radio button:  %s\n", from ? from->objectName().toLocal8Bit().constData() : "");
    auto* action = qobject_cast<QAction*>(from);
    if (action && action->statusTip() == "PFXShader")
        if (TykShader* shader = app().getPostShader(action->text().toStdString()))
            setShader(shader->mShortName);
    mUpdating = false;
}

void ColorAdjustmentDialog::accept()
{
    // The bake records the one undo step; nothing else closes a state here.
    apply(true);
    ZwSlottedDialog::accept();
}

// While the picker is open, Cancel closes only the picker: its rejected signal runs cancelColor,
// and the dialog stays open with its preview. The next Cancel restores the cel.
void ColorAdjustmentDialog::reject()
{
    if (mPicker->isVisible()) {
        mPicker->reject();
        return;
    }
    restoreCel();
    app().restorePreviousState();
    app().postCelUpdate();
    Util::redrawMainViewport("Color Adjustment Dialog rejected", true, false);
    ZwSlottedDialog::reject();
}

// mUpdating stops the currentColorChanged sent by setInitialColor from reaching the parameter
// editor as an edit. The alpha setting comes before the colour because the picker forces alpha to
// 1 while its alpha channel is off.
void ColorAdjustmentDialog::showColorPicker(QWidget*, QMath::Vec4 colour, bool showAlpha)
{
    mEditedColour = colour;
    mUpdating = true;
    mUi->everythingButPicker->hide();
    mPicker->setShowAlphaChannel(showAlpha);
    mPicker->setShowDropper(false);
    mPicker->show();
    mPicker->setInitialColor(colour);
    mPicker->generateVariants();
    const QRect g = mPicker->geometry();
    // QRect::right is left + width - 1, so a picker 300 pixels wide gives 299 + 25 = 324.
    setFixedSize(g.right() - g.left() + 25, g.bottom() - g.top() + 25);
    mUpdating = false;
}

void ColorAdjustmentDialog::colorChanged(const QColor& colour)
{
    if (mUpdating || !mParamWidget)
        return;
    mParamWidget->colorChanged(QMath::Vec4(float(colour.redF()), float(colour.greenF()), float(colour.blueF()),
                                           float(colour.alphaF())));
}

void ColorAdjustmentDialog::acceptColor()
{
    if (mParamWidget)
        mParamWidget->colorAccepted();
    mPicker->hide();
    mUi->everythingButPicker->show();
    setFixedSize(mNormalSize[0], mNormalSize[1]);
}

void ColorAdjustmentDialog::cancelColor()
{
    if (mParamWidget)
        mParamWidget->colorCanceled();
    acceptColor();
}
