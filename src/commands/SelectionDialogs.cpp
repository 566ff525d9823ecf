/*
 * Asks for a width in a small modal dialog and returns it, or nothing when the user cancels. Both
 * functions build a WidthDialog, add any rows of their own, call run() and read the widgets while
 * the dialog still exists.
 */
#include "commands/SelectionDialogs.h"

#include "foundation/ModalHook.h"
#include "mainwindow/MainWindow.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// A dialog with no title-bar buttons: a label, the width box and its units.
struct WidthDialog {
    // Owns the widgets as their parent, so the two pointers below need no delete and are valid
    // only as long as this struct.
    QDialog dialog;
    QGridLayout* layout;
    QSpinBox* width;

    WidthDialog(const char* objectName, const QString& label, const QString& units)
        : dialog(MainWindow::getMW(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint)
    {
        dialog.setObjectName(objectName);
        dialog.setWindowTitle("Dialog");
        layout = new QGridLayout(&dialog);
        layout->addWidget(new QLabel(label, &dialog), 0, 0);
        width = new QSpinBox(&dialog);
        width->setObjectName("mWidthBox");
        // The result is thus at least 1; QSpinBox's default maximum of 99 still applies.
        width->setMinimum(1);
        layout->addWidget(width, 0, 1);
        QLabel* unitsLabel = new QLabel(units, &dialog);
        unitsLabel->setObjectName("mUnitsLabel");
        layout->addWidget(unitsLabel, 0, 2);
    }

    bool run()
    {
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        // Goes below whatever rows exist by now, so callers add theirs before run(): row 2 for the
        // border, row 1 for the feather.
        layout->addWidget(buttons, layout->rowCount(), 0, 1, 3);
        width->selectAll();
        return Util::runModal(dialog) == QDialog::Accepted;
    }
};

} // namespace

std::optional<BorderChoice> askSelectBorder(bool pixels)
{
    WidthDialog d("SelectBorderDialog", "Border Width:", pixels ? "Pixels" : "Favels");
    QRadioButton* inside = new QRadioButton("Inside", &d.dialog);
    inside->setObjectName("mInsideRadio");
    inside->setChecked(true);
    // Radio buttons with the same parent exclude each other, so reading this one alone settles the
    // choice.
    QRadioButton* outside = new QRadioButton("Outside", &d.dialog);
    outside->setObjectName("mOutsideRadio");
    d.layout->addWidget(inside, 1, 0);
    d.layout->addWidget(outside, 1, 1);
    if (!d.run())
        return std::nullopt;
    return BorderChoice{d.width->value(), outside->isChecked()};
}

std::optional<int> askFeather()
{
    WidthDialog d("SelectFeatherDialog", "Feather Amount:", "Pixels");
    if (!d.run())
        return std::nullopt;
    return d.width->value();
}
