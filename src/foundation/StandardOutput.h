#pragma once
// Standard output while the program runs: fully buffered, so that a printed line costs
// a copy and not a write. The program writes it out each time its event loop is about
// to wait (a modal dialog's or a menu's loop too) and before it waits for the user;
// exit writes what is left, and the handler of a fatal signal does
// (BufferedLogFile::flushOnFatalSignals). Elsewhere (tests, benchmarks) it is written
// when the buffer is full and at exit.
#include <QMetaObject>

class QAbstractEventDispatcher;

namespace StandardOutput {

// Gives standard output a buffer of its own, written out only when it is full. Before
// the first write to it: on a stream already used, glibc writes the next write
// straight out.
void bufferFully();
// Writes standard output out each time the dispatcher is about to wait for events,
// until the connection is broken.
QMetaObject::Connection flushWhenIdle(QAbstractEventDispatcher& dispatcher);

} // namespace StandardOutput
