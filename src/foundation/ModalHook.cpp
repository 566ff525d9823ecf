#include "foundation/ModalHook.h"

#include "foundation/Loggin.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>

#include <utility>
#include <vector>

namespace Util {
namespace {
ModalHook* gModalHook = nullptr;
int gModalLoops = 0;
std::vector<std::function<void()>> gAfterModalLoops;
} // namespace

void setModalHook(ModalHook* hook) { gModalHook = hook; }
ModalHook* modalHook() { return gModalHook; }

int runModal(QDialog& dialog)
{
    ModalLoop loop;
    if (!gModalHook)
        return dialog.exec();
    if (!dialog.isVisible() && !gModalHook->answersUnshown())
        dialog.show();
    gModalHook->answerDialog(dialog);
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}

ModalLoop::ModalLoop() : mStart(Loggin::getCurrentTime()) { ++gModalLoops; }

ModalLoop::~ModalLoop()
{
    // A nested loop's time is inside its outer one's.
    if (--gModalLoops > 0)
        return;
    addTimeWaitingForUser(Loggin::getCurrentTime() - mStart);
    for (std::function<void()>& call : std::exchange(gAfterModalLoops, {}))
        QTimer::singleShot(0, QCoreApplication::instance(), std::move(call));
}

bool inModalLoop() { return gModalLoops > 0; }

void afterModalLoops(std::function<void()> call) { gAfterModalLoops.push_back(std::move(call)); }

} // namespace Util
