/*
 * Answers modal dialogs by two routes. Dialogs that consult the modal hook arrive in answerDialog
 * or answerFileDialog, while a timer polls for message boxes that do not. Both dialog routes run
 * the inspector, fill in the fields and then press what chosenButton picks. mLastDialog keeps the
 * timer away from the dialog the hook was last offered.
 */
#include "support/ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>

namespace testsupport {

ModalAnswerer::ModalAnswerer(QMessageBox::StandardButton answer) : mAnswer(answer)
{
    mPreviousHook = Util::modalHook();
    Util::setModalHook(this);
    // The timer also runs inside a box's own event loop, for boxes the hook never sees.
    connect(&mTimer, &QTimer::timeout, this, &ModalAnswerer::answerOpenBox);
    mTimer.start(10);
}

ModalAnswerer::~ModalAnswerer()
{
    // When a newer answerer is installed, its hook stays in place.
    if (Util::modalHook() == this)
        Util::setModalHook(mPreviousHook);
}

void ModalAnswerer::answerOpenBox()
{
    // Only the answerer installed last answers, as it does for the hook.
    if (Util::modalHook() != this)
        return;
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // The cast gives null for no modal widget or another kind of dialog, so the timer answers
    // message boxes only.
    if (!box || !box->isVisible() || box == mLastDialog)
        return;
    mTexts << box->text();
    if (mInspect)
        mInspect(*box);
    fillIn(*box);
    QAbstractButton* button = chosenButton(*box);
    if (button)
        button->click();
    else
        box->done(0);
}

void ModalAnswerer::answerDialog(QDialog& dialog)
{
    // A dialog may be offered repeatedly; it is counted and its text kept once, though the
    // inspector below runs each time.
    if (&dialog != mLastDialog) {
        mLastDialog = &dialog;
        ++mDialogsSeen;
        if (auto* box = qobject_cast<QMessageBox*>(&dialog))
            mTexts << box->text();
    }
    if (mInspect)
        mInspect(dialog);
    // The inspector may have closed the dialog itself, which leaves nothing to answer.
    if (!dialog.isVisible())
        return;
    // Filling in comes before the enabled check, because a dialog may enable its button only once
    // a field has a value.
    fillIn(dialog);
    QAbstractButton* button = chosenButton(dialog);
    if (!button)
        dialog.reject();
    else if (button->isEnabled())
        button->click();
}

QStringList ModalAnswerer::answerFileDialog(const Util::FileDialogRequest& request)
{
    mFileRequests.push_back(request);
    return mFiles;
}

void ModalAnswerer::fillIn(QDialog& dialog) const
{
    if (mCheckbox)
        for (QCheckBox* checkbox : dialog.findChildren<QCheckBox*>())
            checkbox->setChecked(*mCheckbox);
    // Only the dialog's own fields: a spin box keeps a line edit inside it.
    if (mText)
        for (QLineEdit* field : dialog.findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
            field->setText(*mText);
    // The spin box clamps the number to its own range and rounds it to its decimals.
    if (mNumber)
        for (QDoubleSpinBox* field : dialog.findChildren<QDoubleSpinBox*>())
            field->setValue(*mNumber);
}

QAbstractButton* ModalAnswerer::chosenButton(QDialog& dialog) const
{
    if (!mLabel.isEmpty()) {
        // Check boxes are abstract buttons too, so they are passed over. The label must match
        // exactly, including any mnemonic ampersand: "OK" does not match "&OK".
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
            if (!qobject_cast<QCheckBox*>(button) && button->text() == mLabel)
                return button;
        return nullptr;
    }
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        if (QAbstractButton* button = box->button(mAnswer))
            return button;
        if (QAbstractButton* button = box->escapeButton())
            return button;
        // As Qt does, a box with one button escapes with it.
        return box->buttons().size() == 1 ? box->buttons().front() : nullptr;
    }
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        // The cast works because Qt gives both StandardButton enums the same values.
        if (QAbstractButton* button = buttons->button(QDialogButtonBox::StandardButton(int(mAnswer))))
            return button;
        for (QAbstractButton* button : buttons->buttons()) {
            const QDialogButtonBox::ButtonRole role = buttons->buttonRole(button);
            if (role == QDialogButtonBox::RejectRole || role == QDialogButtonBox::NoRole)
                return button;
        }
    }
    return nullptr;
}

} // namespace testsupport
