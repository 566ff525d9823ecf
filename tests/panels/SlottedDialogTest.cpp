// hookup wires each control type to its generic slots; a dialog that overrides
// nothing behaves as a plain dialog.
#include "panels/ZwSlottedDialog.h"

#include "panels/ZwJitterSlider.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Writes down each generic slot it receives.
class RecordingDialog : public ZwSlottedDialog {
public:
    // Slot names with their argument in order of arrival, so one comparison checks content, order
    // and count. std::to_string gives a double six decimals, so 1.5 is kept as "double 1.500000".
    std::vector<std::string> calls;
    using ZwSlottedDialog::textChanged;
    void valueChanged(const int& v) override { calls.push_back("int " + std::to_string(v)); }
    void valueChanged(const double& v) override { calls.push_back("double " + std::to_string(v)); }
    void buttonHit() override { calls.push_back("button"); }
    // Overriding this form alone would hide the base class's other textChanged overloads, so the
    // using-declaration above brings them back into view.
    void textChanged() override { calls.push_back("text"); }
    void editingFinished() override { calls.push_back("finished"); }
};

struct Case {
    const char* name;
    // Takes the dialog as a possible parent. Only the action row uses it; the other controls are
    // made without one.
    std::function<QObject*(QObject* parent)> make;
    std::function<void(QObject*)> act;
    std::vector<std::string> expected;
};

} // namespace

TEST(SlottedDialog, HookupWiresEachControlTypeToItsSlots)
{
    // The expected lists fix the order too: a push button reports "finished" before "button". A
    // checked box reports 2, the value of Qt::Checked. The combo box starts at index 0 once it has
    // items, so choosing 2 is a real change.
    const std::vector<Case> cases = {
        {"slider", [](QObject*) { return new QSlider(); },
         [](QObject* o) {
             auto* s = static_cast<QSlider*>(o);
             // A new slider stands at 0, so 7 is a change and is signalled. Setting a value in
             // code never counts as a release, so that signal is emitted by hand.
             s->setValue(7);
             emit s->sliderReleased();
         },
         {"int 7", "finished"}},
        {"check box", [](QObject*) { return new QCheckBox(); },
         [](QObject* o) { static_cast<QCheckBox*>(o)->click(); },
         {"int 2", "finished"}},
        {"push button", [](QObject*) { return new QPushButton(); },
         [](QObject* o) { static_cast<QPushButton*>(o)->click(); },
         {"finished", "button"}},
        {"spin box", [](QObject*) { return new QSpinBox(); },
         [](QObject* o) {
             auto* s = static_cast<QSpinBox*>(o);
             s->setValue(3);
             emit s->editingFinished();
         },
         {"int 3", "finished"}},
        {"combo box", [](QObject*) {
             auto* c = new QComboBox();
             c->addItems({"a", "b", "c"});
             return c;
         },
         [](QObject* o) { static_cast<QComboBox*>(o)->setCurrentIndex(2); },
         {"int 2"}},
        {"double spin box", [](QObject*) { return new QDoubleSpinBox(); },
         [](QObject* o) { static_cast<QDoubleSpinBox*>(o)->setValue(1.5); },
         {"double 1.500000"}},
        {"plain text", [](QObject*) { return new QPlainTextEdit(); },
         [](QObject* o) { static_cast<QPlainTextEdit*>(o)->setPlainText("x"); },
         {"text"}},
        {"action", [](QObject* parent) { return new QAction(parent); },
         [](QObject* o) { static_cast<QAction*>(o)->trigger(); },
         {"button"}},
    };
    for (const Case& c : cases) {
        RecordingDialog dialog;
        // Declared after the dialog, so it is destroyed first. The action has the dialog as its
        // parent and takes itself off the parent's child list when deleted; in the other order the
        // dialog would delete it and this pointer would delete it again.
        std::unique_ptr<QObject> control(c.make(&dialog));
        dialog.hookup(control.get());
        c.act(control.get());
        EXPECT_EQ(dialog.calls, c.expected) << c.name;
    }
}

TEST(SlottedDialog, AJitterHandleDragEndsTheEditLikeASliderDrag)
{
    RecordingDialog dialog;
    ZwJitterSlider slider;
    dialog.hookup(&slider);
    emit slider.sliderReleased();
    // The handle was not moved, so no value entry may come before "finished".
    EXPECT_EQ(dialog.calls, std::vector<std::string>{"finished"});
}

TEST(SlottedDialog, WithoutOverridesItAcceptsAndRejectsLikeAPlainDialog)
{
    ZwSlottedDialog dialog;
    // These calls reach the base versions of the slots. The checks below show that accept and
    // reject still set the result as usual after them.
    dialog.buttonHit();
    dialog.valueChanged(3);
    dialog.textChanged(QString("x"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    dialog.reject();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(SlottedDialog, AnUnknownControlIsAProgrammingError)
{
    RecordingDialog dialog;
    QLabel label;
    // In a build with NDEBUG this macro only runs the statement and expects no death. Otherwise
    // the process must die with this text on its error output.
    EXPECT_DEBUG_DEATH(dialog.hookup(&label), "Invalid widget sent to HookUpControl");
    EXPECT_DEBUG_DEATH(dialog.hookup(nullptr), "Invalid widget sent to HookUpControl");
}
