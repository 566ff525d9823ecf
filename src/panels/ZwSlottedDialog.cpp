/*
 * Wires a form's control to the dialog's generic virtual slots, so a subclass reacts by overriding
 * a slot instead of connecting signals itself. hookup finds the control's type by a chain of casts
 * and connects its value signal; sliders, buttons and spin boxes also get their end-of-edit signal
 * tied to editingFinished. Combo boxes, text edits and actions report changes only.
 */
#include "panels/ZwSlottedDialog.h"

#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilStrings.h"

#include <QAbstractSlider>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <cstdio>

ZwSlottedDialog::ZwSlottedDialog(QWidget* parent)
    : QDialog(parent)
{
}

namespace {

using IntSlot = void (ZwSlottedDialog::*)(const int&);
using DoubleSlot = void (ZwSlottedDialog::*)(const double&);
using PlainSlot = void (ZwSlottedDialog::*)();

// valueChanged and textChanged are overloaded, so these typed pointers select the overload whose
// argument fits the signal.
const IntSlot intSlot = &ZwSlottedDialog::valueChanged;
const DoubleSlot doubleSlot = &ZwSlottedDialog::valueChanged;
const PlainSlot textSlot = &ZwSlottedDialog::textChanged;

// A value signal, then, only when that connected, the end-of-edit signal.
template <class Control, class ValueSignal, class ValueSlot, class EndSignal>
bool connectPair(ZwSlottedDialog* dialog, Control* control, ValueSignal value, ValueSlot slot, EndSignal end)
{
    // The && skips the second connect when the first fails, and a false result from either makes
    // hookup show its alert.
    return QObject::connect(control, value, dialog, slot) &&
           QObject::connect(control, end, dialog, &ZwSlottedDialog::editingFinished);
}

} // namespace

// Call it once per control: the connections are not made unique, so a second call would run the
// slots twice for each change.
void ZwSlottedDialog::hookup(QObject* control)
{
    bool connected = false;
    // The order of the casts matters: a QCheckBox is also a QAbstractButton and must be tested
    // first to report its state through valueChanged. For other buttons Qt emits released before
    // clicked, so editingFinished runs ahead of buttonHit.
    if (auto* slider = qobject_cast<QAbstractSlider*>(control))
        connected = connectPair(this, slider, &QAbstractSlider::valueChanged, intSlot, &QAbstractSlider::sliderReleased);
    else if (auto* check = qobject_cast<QCheckBox*>(control))
        connected = connectPair(this, check, &QCheckBox::stateChanged, intSlot, &QAbstractButton::released);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        connected = connectPair(this, button, &QAbstractButton::clicked, &ZwSlottedDialog::buttonHit,
                                &QAbstractButton::released);
    else if (auto* spin = qobject_cast<QSpinBox*>(control))
        connected = connectPair(this, spin, qOverload<int>(&QSpinBox::valueChanged), intSlot,
                                &QAbstractSpinBox::editingFinished);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        connected = connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, intSlot);
    else if (auto* doubleSpin = qobject_cast<QDoubleSpinBox*>(control))
        connected = connectPair(this, doubleSpin, qOverload<double>(&QDoubleSpinBox::valueChanged), doubleSlot,
                                &QAbstractSpinBox::editingFinished);
    else if (auto* text = qobject_cast<QPlainTextEdit*>(control))
        connected = connect(text, &QPlainTextEdit::textChanged, this, textSlot);
    else if (auto* action = qobject_cast<QAction*>(control))
        connected = connect(action, &QAction::triggered, this, &ZwSlottedDialog::buttonHit);
    else {
        // A null control fails each cast above and ends up here, so it must not be asked for its
        // class name.
        if (!control)
            std::printf("hookup was handed a null control\n");
        const char* className = control ? control->metaObject()->className() : "";
        Loggin::instance()(LOG_ERROR, "Don't know how to hook up a %s\n", className);
        Q_ASSERT_X(false, "ZwSlottedDialog::hookup", "Invalid widget sent to HookUpControl()!");
        // Q_ASSERT_X does nothing in builds without assertions; this return then keeps a null
        // control from the alert below, which dereferences it.
        return;
    }
    if (!connected)
        Util::showAlert(Util::escapeForAlert(Util::stringWithFormat("Problem connecting %s %s\n",
                                                          control->metaObject()->className(),
                                                          control->objectName().toUtf8().constData())));
}
