#include "foundation/ModalHook.h"

#include <QDialog>

namespace Util {
namespace {
ModalHook* gModalHook = nullptr;
} // namespace

void setModalHook(ModalHook* hook) { gModalHook = hook; }
ModalHook* modalHook() { return gModalHook; }

int runModal(QDialog& dialog)
{
    if (!gModalHook)
        return dialog.exec();
    if (!dialog.isVisible() && !gModalHook->answersUnshown())
        dialog.show();
    gModalHook->answerDialog(dialog);
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}

} // namespace Util
