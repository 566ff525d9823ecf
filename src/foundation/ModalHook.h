#pragma once
// Stands in for the user at the program's modal dialogs. While a hook is installed,
// every alert and file dialog hands its question to the hook instead of waiting for
// the user, so that code which asks the user can run unattended (the tests do).
#include <QString>

#include <QStringList>

#include <functional>

class QDialog;

namespace Util {

// A file dialog as it is about to open.
struct FileDialogRequest {
    enum Kind { Open, OpenMultiple, Save, Folder };
    Kind kind = Open;
    QString caption;
    // The start folder; for a save, the default path.
    QString path;
    QString filters;
    // The filter preselected in a save dialog.
    QString selectedFilter;
};

class ModalHook {
public:
    virtual ~ModalHook() = default;
    // The dialog is built and shown. The hook answers as the user would: it fills in
    // fields and presses a button, or closes the dialog. A dialog it leaves open is
    // rejected. A dialog that needs time before it can be answered is offered again
    // until it closes.
    virtual void answerDialog(QDialog& dialog) = 0;
    // A hook that answers from the dialog's buttons alone has it answered unshown,
    // which spares laying it out.
    virtual bool answersUnshown() const { return false; }
    // The chosen paths; none for a cancelled dialog.
    virtual QStringList answerFileDialog(const FileDialogRequest& request) = 0;
};

// Null removes the hook. The caller keeps the hook alive while it is installed.
void setModalHook(ModalHook* hook);
ModalHook* modalHook();

// Runs a built dialog modally, with the user or with the installed hook, and
// returns the dialog's result code.
int runModal(QDialog& dialog);

// Counts a modal loop (a dialog waiting for the user) for its lifetime; runModal and
// the file dialogs hold one. The time it waits is left out of the hang detector's.
class ModalLoop {
public:
    ModalLoop();
    ~ModalLoop();
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;

private:
    float mStart;
};

// True while a modal loop runs.
bool inModalLoop();
// Queues the call for once the outermost modal loop has returned: it runs from the
// event loop that runs next, not under the code that opened the dialog.
void afterModalLoops(std::function<void()> call);

} // namespace Util
