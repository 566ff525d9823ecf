#pragma once
// Scopes around edits: one undo record, opened unless undo is suspended and finished
// once; and a stretch of work during which undo is suspended.
#include <string>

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
