/*
 * Carries SIGTERM and SIGINT from the signal handler to the event loop: the handler writes the
 * signal's number into a pipe, whose notifier calls readSignal, which emits quitRequested. The
 * pipe and notifier must exist before the handlers are installed, and the destructor undoes this
 * in reverse.
 */
#include "document/QuitSignals.h"

#include "foundation/Loggin.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The self-pipe: the handler may only write, so the GUI thread reads the signal's number.
int gPipe[2] = {-1, -1};
const int kSignals[] = {SIGTERM, SIGINT};

extern "C" void onQuitSignal(int signalNumber)
{
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    const ssize_t written = ::write(gPipe[1], &number, 1);
    (void)written;
}

void setHandler(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : kSignals)
        sigaction(signalNumber, &action, nullptr);
}

} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent)
{
    // Non-blocking at both ends: a full pipe can't stall the handler, and the loop in readSignal
    // ends once the pipe is empty.
    if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        Loggin::instance()(LOG_WARN, "Couldn't create the quit-signal pipe; SIGTERM ends the program at once\n");
        return;
    }
    mNotifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, &QuitSignals::readSignal);
    setHandler(onQuitSignal);
}

QuitSignals::~QuitSignals()
{
    if (!mNotifier)
        return;
    // The handlers go first, so that no signal writes to a closed descriptor.
    setHandler(SIG_DFL);
    delete mNotifier;
    ::close(gPipe[0]);
    ::close(gPipe[1]);
    gPipe[0] = gPipe[1] = -1;
}

void QuitSignals::readSignal()
{
    unsigned char number = 0;
    while (::read(gPipe[0], &number, 1) == 1) {
        Loggin::instance()(LOG_ECHO, "Got signal %i: quitting\n", int(number));
        emit quitRequested(number);
    }
}
