/*
 * Finds a drag event's source, Qt's own before the synthetic one. Nested SyntheticSource objects
 * must end in reverse order, as each restores its predecessor.
 */
#include "panels/DragOrigin.h"

#include <QDropEvent>

namespace DragOrigin {
namespace {
QObject* gSyntheticSource = nullptr;
}

QObject* source(const QDropEvent& event)
{
    QObject* own = event.source();
    return own ? own : gSyntheticSource;
}

SyntheticSource::SyntheticSource(QObject* source) : mPrevious(gSyntheticSource) { gSyntheticSource = source; }

SyntheticSource::~SyntheticSource() { gSyntheticSource = mPrevious; }

} // namespace DragOrigin
