#include "foundation/ModalHook.h"

#include "foundation/Loggin.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>

#include <cstdio>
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

ModalLoop::ModalLoop() : mStart(Loggin::getCurrentTime())
{
    ++gModalLoops;
    // What was printed reaches its reader before the program waits for the user: the
    // loop of a native dialog need not be one whose waits write standard output.
    std::fflush(stdout);
}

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
