#pragma once
// Where a drag started. Qt names the source object only for a drag that began in
// this program; a drag from another program has none, and may bring files only:
// locators and layer keys are acted on only for drags of our own widgets.
class QDropEvent;
class QObject;

namespace DragOrigin {

// The widget the drag started in; null for a drag from another program.
QObject* source(const QDropEvent& event);
inline bool isOurs(const QDropEvent& event) { return source(event) != nullptr; }

// Synthetic drag events run no drag, so Qt gives them no source: while a synthetic source
// lives, its object is the source of every drag event that has none of its own.
class SyntheticSource {
public:
    explicit SyntheticSource(QObject* source);
    ~SyntheticSource();
    SyntheticSource(const SyntheticSource&) = delete;
    SyntheticSource& operator=(const SyntheticSource&) = delete;

private:
    QObject* mPrevious;
};

} // namespace DragOrigin
