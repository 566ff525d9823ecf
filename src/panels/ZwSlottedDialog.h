#pragma once
// The base of the program's modal dialogs: one fixed set of generic slots with empty
// defaults, and hookup, which wires a form's control to them by the control's type.
// Dialogs override the slots they need and tell controls apart by sender().
#include "foundation/QMath.h"

#include <QDialog>

class CircleColorPicker;
class QAction;
class QListWidgetItem;
class QTableWidgetItem;

class ZwSlottedDialog : public QDialog {
    Q_OBJECT
public:
    explicit ZwSlottedDialog(QWidget* parent = nullptr);

public slots:
    void accept() override { QDialog::accept(); }
    void reject() override { QDialog::reject(); }
    virtual void valueChanged(const int&) {}
    virtual void valueChanged(const double&) {}
    virtual void buttonHit() {}
    virtual void button2() {}
    virtual void textChanged() {}
    virtual void itemChanged(QTableWidgetItem*) {}
    virtual void itemChanged(QListWidgetItem*) {}
    virtual void textChanged(const QString&) {}
    virtual void menuAction(QAction*) {}
    // Connects the control's value signal and its end-of-edit signal to the slots
    // above; an unknown control type is a programming error.
    virtual void hookup(QObject* control);
    virtual void editingFinished() {}
    virtual void colorChanged(const QColor&) {}
    virtual void cancelColor() {}
    virtual void acceptColor() {}
    virtual void showColorPicker(QWidget*, QMath::Vec4, bool) {}

protected:
    // The colour-picking state of dialogs with colour buttons; they own its meaning.
    CircleColorPicker* mColorPicker = nullptr;
    QMath::Vec4 mOriginalColor;
    uint32_t mEditedColor = 0;
};
