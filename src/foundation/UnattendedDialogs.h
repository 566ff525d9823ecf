#pragma once
// Unattended runs: with FAVELS_UNATTENDED set in the environment, every alert and file
// dialog is answered at once with its cancel (escape) button and logged, so that the
// program can start and end without anyone at the screen (tests start it that way).
// FAVELS_UNATTENDED_FILES may hold paths, one a line: the file dialogs take them in
// turn, and those after the last are cancelled. FAVELS_UNATTENDED_OK may hold window
// titles, one a line: a dialog of such a title (not an alert) is answered with its OK;
// an alert whose text is listed is answered OK (a yes/no alert Yes) once for each time
// it is listed. FAVELS_UNATTENDED_HOLD may hold window titles too: a shown dialog of
// such a title stays on the screen, the program running, for kHoldMs before it is
// answered, so that a test can take a picture of it.
#include "foundation/ModalHook.h"

#include <memory>

class UnattendedDialogs : public Util::ModalHook {
public:
    // The environment asks for an unattended run.
    static bool requested();
    // Installed as the modal hook when the environment asks for it; null otherwise.
    static std::unique_ptr<UnattendedDialogs> installIfRequested();
    ~UnattendedDialogs() override;

    static constexpr int kHoldMs = 8000;

    void answerDialog(QDialog& dialog) override;
    QStringList answerFileDialog(const Util::FileDialogRequest& request) override;

private:
    UnattendedDialogs();

    QStringList mFiles;
    QStringList mAccepted;
    QStringList mHeld;
};
