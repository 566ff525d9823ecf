/*
 * Edits the document's outline width, canvas size and border flag directly, so the canvas can
 * follow while the dialog is open. The constructor records the old values, fills the controls and
 * only then connects their signals, so filling them writes nothing back. The slots tell the
 * controls apart by sender() and share the updating flag, which lets slider and spinner set each
 * other without looping. Both ways out restore the line preview; accepting then records an undo
 * state, while rejecting writes the saved values back.
 */
#include "panels/DocumentSettingsWidget.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilMath.h"

#include "ui_CanvasSizeDialog.h"

#include <cmath>
#include <string>

namespace {

FavelApp& app() { return FavelApp::instance(); }
DocData& doc() { return app().getDocData(); }

void redraw(const char* reason) { Util::redrawMainViewport(reason, true, false); }

std::string nameOf(const QObject* sender) { return sender ? sender->objectName().toLocal8Bit().toStdString() : ""; }

} // namespace

DocumentSettingsWidget::DocumentSettingsWidget(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::CanvasSizeDialog)
{
    ui->setupUi(this);
    const DocData& d = doc();
    mSaved = Saved{d.outlineWidth, d.canvasWidth(), d.canvasHeight(), d.exportBorders};
    ui->mHeightBox->setValue(mSaved.height);
    ui->mWidthBox->setValue(mSaved.width);
    // The slider counts thousandths from 0 to 500, so a width of 0.25 puts it at 250.
    ui->mOutlineWidthSlider->setValue(Util::truncatedInRange(d.outlineWidth * 1000.0, 0, 500));
    ui->mOutlineWidthSpinner->setValue(std::isfinite(d.outlineWidth) ? double(d.outlineWidth) : 0.0);
    // The box shows the opposite of the flag: it is checked when exportBorders is 0.
    ui->mBorderBox->setChecked(d.exportBorders == 0);
    for (QSpinBox* box : {ui->mHeightBox, ui->mWidthBox})
        connect(box, qOverload<int>(&QSpinBox::valueChanged), this, &DocumentSettingsWidget::slider);
    connect(ui->mOutlineWidthSlider, &QSlider::valueChanged, this, &DocumentSettingsWidget::slider);
    connect(ui->mOutlineWidthSpinner, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &DocumentSettingsWidget::doubleSpinner);
    connect(ui->mBorderBox, &QCheckBox::stateChanged, this, &DocumentSettingsWidget::checkBox);
    connect(ui->mButtonBox, &QDialogButtonBox::accepted, this, &DocumentSettingsWidget::accept);
    connect(ui->mButtonBox, &QDialogButtonBox::rejected, this, &DocumentSettingsWidget::reject);
    // Grid width changes only show on the canvas with the high-quality lines.
    Prefs& prefs = Prefs::instance();
    mSavedLinePreview = prefs.HQLinePreview;
    prefs.HQLinePreview = true;
    prefs.setCallback();
    redraw("DocumentSettingsWidget created");
}

DocumentSettingsWidget::~DocumentSettingsWidget() = default;

void DocumentSettingsWidget::slider(const int& value)
{
    if (updating)
        return;
    Loggin::instance()(LOG_ECHO, "doxSlider:  %s\n", nameOf(sender()).c_str());
    updating = true;
    FavelApp& a = app();
    QObject* caller = sender();
    if (caller == ui->mOutlineWidthSlider) {
        const float width = float(value) * 0.001f;
        // The spinner emits valueChanged during this call; updating makes doubleSpinner return at
        // once, so the spinner's rounded value does not replace the width set below.
        ui->mOutlineWidthSpinner->setValue(double(width));
        doc().outlineWidth = width;
    } else if (caller == ui->mHeightBox || caller == ui->mWidthBox) {
        // The setter keeps the canvas inside the grid.
        const bool height = caller == ui->mHeightBox;
        // The setter takes both sides, so the one not being edited is passed as the document holds
        // it.
        a.setCanvasSize(height ? doc().canvasWidth() : value, height ? value : doc().canvasHeight());
        a.pan(0, 0);
    }
    redraw("Document Settings slider");
    updating = false;
}

void DocumentSettingsWidget::doubleSpinner(const double& value)
{
    if (updating)
        return;
    updating = true;
    if (sender() == ui->mOutlineWidthSpinner) {
        ui->mOutlineWidthSlider->setValue(Util::truncatedInRange(value * 1000.0, 0, 500));
        // The document keeps the spinner's finer value: 0.1234 puts the slider at 123 but is
        // stored as 0.1234.
        doc().outlineWidth = float(value);
    }
    redraw("Document Settings spinner");
    updating = false;
    Loggin::instance()(LOG_ECHO, "doxSpinner:  %s\n", nameOf(sender()).c_str());
}

void DocumentSettingsWidget::checkBox(const int& state)
{
    if (updating)
        return;
    redraw("Document Settings checkbox");
    doc().exportBorders = !ui->mBorderBox->isChecked();
    Loggin::instance()(LOG_ECHO, "Doxcheckbox:  %s[%i]\n", nameOf(sender()).c_str(), state);
}

void DocumentSettingsWidget::restoreLinePreview()
{
    Prefs& prefs = Prefs::instance();
    prefs.HQLinePreview = mSavedLinePreview;
    prefs.setCallback();
}

void DocumentSettingsWidget::accept()
{
    // The edits are already in the document, so there are no values left to apply here.
    restoreLinePreview();
    app().createDocDataUndoState(false, false);
    redraw("Document settings accepted");
    QDialog::accept();
}

// Escape and the window's close button also end up here through QDialog, so they undo the edits
// just as Cancel does.
void DocumentSettingsWidget::reject()
{
    restoreLinePreview();
    DocData& d = doc();
    d.outlineWidth = mSaved.outlineWidth;
    d.exportBorders = mSaved.exportBorders;
    app().setCanvasSize(mSaved.width, mSaved.height);
    app().pan(0, 0);
    redraw("Document Settings rejected");
    QDialog::reject();
}
