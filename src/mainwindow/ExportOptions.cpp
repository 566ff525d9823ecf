/*
 * Runs two option forms through one shared routine that builds the form, loads it from the
 * settings, shows it modally and stores the controls after OK. Each dialog supplies only its load
 * and store steps, which have to cover the same fields, or a choice would be shown and then lost.
 */
#include "mainwindow/ExportOptions.h"

#include "foundation/ModalHook.h"
#include "ui_PSDExportOptions.h"
#include "ui_SVGExportOptions.h"

#include <QDialog>

namespace {

// Builds the form, loads it, runs it and on OK stores what it shows.
template <class Form, class Load, class Store>
bool runOptionsForm(QWidget* parent, Load load, Store store)
{
    // The dialog lives on the stack and owns the form's widgets, so store has to read them before
    // this function returns.
    QDialog dialog(parent);
    Form form;
    form.setupUi(&dialog);
    load(form);
    if (Util::runModal(dialog) != QDialog::Accepted)
        return false;
    store(form);
    return true;
}

} // namespace

bool showPSDOptionsDialog(ExportSettings& settings, QWidget* parent)
{
    return runOptionsForm<Ui_PSDExportOptions>(
        parent,
        [&](Ui_PSDExportOptions& form) {
            form.mHiddenLayersBox->setChecked(settings.includeHiddenLayers);
            form.mPerLayerGlowBox->setChecked(settings.perLayerGlow);
            form.mSeparateOutlinesBox->setChecked(settings.separateOutlines);
            form.mSeparateGridBox->setChecked(settings.separateGrid);
            // Any other mode keeps the form's choice, Bake Per-Layer.
            if (settings.effectsMode == 1)
                form.mBakeLayersButton->setChecked(true);
            if (settings.effectsMode == 3)
                form.mDiscardEffectsButton->setChecked(true);
        },
        [&](const Ui_PSDExportOptions& form) {
            settings.includeHiddenLayers = form.mHiddenLayersBox->isChecked();
            settings.perLayerGlow = form.mPerLayerGlowBox->isChecked();
            settings.separateOutlines = form.mSeparateOutlinesBox->isChecked();
            settings.separateGrid = form.mSeparateGridBox->isChecked();
            // If neither button is checked, the mode keeps its earlier value: 2 would stay 2.
            if (form.mBakeLayersButton->isChecked())
                settings.effectsMode = 1;
            else if (form.mDiscardEffectsButton->isChecked())
                settings.effectsMode = 3;
        });
}

bool showSVGOptionsDialog(ExportSettings& settings, QWidget* parent)
{
    return runOptionsForm<Ui_SVGExportOptions>(
        parent,
        [&](Ui_SVGExportOptions& form) {
            form.mGroupColorsBox->setChecked(settings.svgGroupColors);
            form.mCombineBox->setChecked(settings.svgCombine);
            // The PSD form uses this same field, so a choice made in one form appears in the other
            // when both edit the same settings.
            form.mHiddenLayersBox->setChecked(settings.includeHiddenLayers);
            form.mSnapBox->setChecked(settings.svgSnap);
            // A Qt spin box limits a value to its own range, so OK can store a different bleed
            // from the one loaded.
            form.mBleedBox->setValue(settings.svgBleed);
        },
        [&](const Ui_SVGExportOptions& form) {
            settings.svgGroupColors = form.mGroupColorsBox->isChecked();
            settings.svgCombine = form.mCombineBox->isChecked();
            settings.includeHiddenLayers = form.mHiddenLayersBox->isChecked();
            settings.svgSnap = form.mSnapBox->isChecked();
            settings.svgBleed = float(form.mBleedBox->value());
        });
}
