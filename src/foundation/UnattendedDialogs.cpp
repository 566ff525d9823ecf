/*
 * Answers dialogs in place of a user when the environment asks for it. The constructor reads three
 * lists from the environment, and installIfRequested registers the object as the modal hook. Each
 * dialog handed to it is then matched against the lists, accepted or cancelled, and logged. File
 * paths and alert texts are used up as they are matched, so the order and number of entries
 * matter.
 */
#include "foundation/UnattendedDialogs.h"

#include "foundation/Loggin.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

// A variable that is set but empty does not count as a request.
bool UnattendedDialogs::requested() { return !qEnvironmentVariableIsEmpty("FAVELS_UNATTENDED"); }

std::unique_ptr<UnattendedDialogs> UnattendedDialogs::installIfRequested()
{
    if (!requested())
        return nullptr;
    std::unique_ptr<UnattendedDialogs> hook(new UnattendedDialogs);
    // The hook is a bare pointer, so the caller must keep the returned object for as long as
    // dialogs are to be answered.
    Util::setModalHook(hook.get());
    Loggin::instance()(LOG_ECHO, "Running unattended: every dialog is cancelled\n");
    return hook;
}

UnattendedDialogs::UnattendedDialogs()
    : mFiles(qEnvironmentVariable("FAVELS_UNATTENDED_FILES").split('\n', Qt::SkipEmptyParts)),
      mAccepted(qEnvironmentVariable("FAVELS_UNATTENDED_OK").split('\n', Qt::SkipEmptyParts)),
      mHeld(qEnvironmentVariable("FAVELS_UNATTENDED_HOLD").split('\n', Qt::SkipEmptyParts))
{
}

UnattendedDialogs::~UnattendedDialogs()
{
    // Another hook installed since then is left alone.
    if (Util::modalHook() == this)
        Util::setModalHook(nullptr);
}

void UnattendedDialogs::answerDialog(QDialog& dialog)
{
    auto* box = qobject_cast<QMessageBox*>(&dialog);
    // Alerts are matched by their message, other dialogs by their window title.
    const QString text = box ? box->text() : dialog.windowTitle();
    if (dialog.isVisible() && mHeld.contains(dialog.windowTitle())) {
        Loggin::instance()(LOG_ECHO, "Unattended dialog shown:  %s\n", dialog.windowTitle().toLocal8Bit().constData());
        // A nested event loop keeps the dialog painted and the program running during the wait.
        QEventLoop held;
        QTimer::singleShot(kHoldMs, &held, &QEventLoop::quit);
        held.exec();
    }
    // Null for an alert, which takes the branch below. A plain dialog's entry is not removed, so
    // it answers every dialog of that title.
    const QDialogButtonBox* buttons = box ? nullptr : dialog.findChild<QDialogButtonBox*>();
    if (QPushButton* ok = buttons && mAccepted.contains(text) ? buttons->button(QDialogButtonBox::Ok) : nullptr) {
        Loggin::instance()(LOG_ECHO, "Unattended dialog accepted:  %s\n", text.toLocal8Bit().constData());
        ok->click();
        return;
    }
    QAbstractButton* yes = box ? box->button(QMessageBox::Ok) : nullptr;
    if (box && !yes)
        yes = box->button(QMessageBox::Yes);
    if (QAbstractButton* ok = mAccepted.contains(text) ? yes : nullptr) {
        // Removed before the click, whose handlers run at once and may open the same alert again.
        // A text listed twice is accepted twice, and the third alert is cancelled.
        mAccepted.removeOne(text);
        Loggin::instance()(LOG_ECHO, "Unattended alert accepted:  %s\n", text.toLocal8Bit().constData());
        ok->click();
        return;
    }
    Loggin::instance()(LOG_ECHO, "Unattended dialog cancelled:  %s\n", text.toLocal8Bit().constData());
    // Clicking the button lets the box report it as the user's choice; a box without one is
    // rejected like other dialogs.
    if (QAbstractButton* escape = box ? box->escapeButton() : nullptr)
        escape->click();
    else
        dialog.reject();
}

QStringList UnattendedDialogs::answerFileDialog(const Util::FileDialogRequest& request)
{
    if (!mFiles.isEmpty()) {
        const QString path = mFiles.takeFirst();
        Loggin::instance()(LOG_ECHO, "Unattended file dialog answered:  %s:  %s\n",
                           request.caption.toLocal8Bit().constData(), path.toLocal8Bit().constData());
        return {path};
    }
    Loggin::instance()(LOG_ECHO, "Unattended file dialog cancelled:  %s\n", request.caption.toLocal8Bit().constData());
    return {};
}
