#include "foundation/StandardOutput.h"

#include <QAbstractEventDispatcher>

#include <cstdio>

namespace StandardOutput {

namespace {

// Larger than a tick's lines, so that a busy tick writes them at most once.
char gBuffer[size_t(64) << 10];

} // namespace

void bufferFully() { std::setvbuf(stdout, gBuffer, _IOFBF, sizeof gBuffer); }

QMetaObject::Connection flushWhenIdle(QAbstractEventDispatcher& dispatcher)
{
    return QObject::connect(&dispatcher, &QAbstractEventDispatcher::aboutToBlock, [] { std::fflush(stdout); });
}

} // namespace StandardOutput
