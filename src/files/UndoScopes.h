#pragma once
// Scopes around edits: one undo record, opened unless undo is suspended and finished
// once; a record of one cel as a whole; and a stretch of work during which undo is
// suspended.
#include <functional>
#include <string>

class Cel;
class FavelApp;
class UndoField;

class UndoRecordScope {
public:
    // Opens a record of the kind (an UndoField::UndoAction) unless undo is suspended
    // or wanted is false.
    UndoRecordScope(FavelApp& app, int action, const std::string& name, bool wanted = true);
    // Finishes the record unless that happened already.
    ~UndoRecordScope() { finish(); }
    UndoRecordScope(const UndoRecordScope&) = delete;
    UndoRecordScope& operator=(const UndoRecordScope&) = delete;

    // The open record; null when the scope opened none.
    UndoField* record() const { return mRecord; }
    // Undo was recording when the scope began: it opened a record.
    bool recording() const { return mRecording; }
    // Finishes the record now; later calls do nothing.
    void finish();
    // Leaves the record to whatever closes it next: the scope finishes nothing.
    void release() { mPending = false; }

private:
    FavelApp& mApp;
    const bool mRecording;
    bool mPending;
    UndoField* mRecord = nullptr;
};

// The record that a run of calls shares, as a drag of a property does: the open
// record of the kind when continues accepts it, else a new one (none while undo is
// suspended). Only a call that commits finishes it; the others leave it open.
class SharedRecordScope {
public:
    SharedRecordScope(FavelApp& app, int action, const std::string& name,
                      const std::function<bool(const UndoField&)>& continues, bool commit);
    ~SharedRecordScope() { finish(); }
    SharedRecordScope(const SharedRecordScope&) = delete;
    SharedRecordScope& operator=(const SharedRecordScope&) = delete;

    UndoField* record() const { return mRecord; }
    // This call opened the record.
    bool opened() const { return mOpened; }
    // Finishes the record if this call commits; later calls do nothing.
    void finish();

private:
    FavelApp& mApp;
    UndoField* mRecord = nullptr;
    bool mOpened = false;
    bool mPending = false;
};

// A record of an edit of one cel. Whole, it keeps the cel's save data when the scope
// opens and when it finishes (an image cel, or a cel changing its type, which the
// comparison of cells misses); else it is a stroke, compared with the snapshot.
class CelRecordScope {
public:
    CelRecordScope(FavelApp& app, Cel& cel, const std::string& name, bool whole = true);
    ~CelRecordScope() { finish(); }
    CelRecordScope(const CelRecordScope&) = delete;
    CelRecordScope& operator=(const CelRecordScope&) = delete;

    UndoField* record() const { return mScope.record(); }
    // The record names the cel's layer and frame rather than the current ones.
    void placeOn(const Cel& cel);
    // Takes the whole cel as it is now and finishes the record; later calls do nothing.
    void finish();

private:
    UndoRecordScope mScope;
    Cel& mCel;
    const bool mWhole;
    bool mTaken = false;
};

// Suspends undo for the scope's life and puts the previous setting back at its end,
// so that suspensions nest.
class UndoSuspension {
public:
    explicit UndoSuspension(FavelApp& app);
    ~UndoSuspension() { end(); }
    UndoSuspension(const UndoSuspension&) = delete;
    UndoSuspension& operator=(const UndoSuspension&) = delete;

    // Puts the previous setting back now; later calls do nothing.
    void end();

private:
    FavelApp& mApp;
    bool mWasSuspended;
    bool mEnded = false;
};
