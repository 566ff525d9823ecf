/*
 * Ties the opening and closing of undo records, and the suspension of recording, to objects with
 * an explicit end. While undo is suspended no record is opened, so code that fills one tests for
 * null first. A flag makes repeated calls of finish() or end() do nothing.
 */
#include "files/UndoScopes.h"

#include "document/Cel.h"
#include "document/Favels.h"
#include "files/UndoField.h"

UndoRecordScope::UndoRecordScope(FavelApp& app, int action, const std::string& name, bool wanted)
    : mApp(app), mRecording(wanted && !app.undoSuspended()), mPending(mRecording)
{
    if (mRecording)
        mRecord = mApp.addUndoState(action, name);
}

void UndoRecordScope::finish()
{
    if (!mPending)
        return;
    mPending = false;
    mApp.finishUndoState();
}

SharedRecordScope::SharedRecordScope(FavelApp& app, int action, const std::string& name,
                                     const std::function<bool(const UndoField&)>& continues, bool commit)
    : mApp(app)
{
    if (mApp.undoSuspended())
        return;
    // Without commit, finish() leaves the record open, so that a later scope of the same action
    // can join it.
    mPending = commit;
    UndoField* newest = mApp.newestUndoState();
    if (newest && !newest->finished && newest->action == action && continues(*newest)) {
        mRecord = newest;
        return;
    }
    mRecord = mApp.addUndoState(action, name);
    mOpened = mRecord != nullptr;
}

void SharedRecordScope::finish()
{
    if (!mPending)
        return;
    mPending = false;
    mApp.finishUndoState();
}

CelRecordScope::CelRecordScope(FavelApp& app, Cel& cel, const std::string& name, bool whole)
    : mScope(app, whole ? UndoField::ModifyCel : UndoField::Stroke, name), mCel(cel), mWhole(whole)
{
    if (UndoField* record = mScope.record(); record && mWhole)
        record->celsData.oldCel = mCel.createSaveData(false, true);
}

void CelRecordScope::placeOn(const Cel& cel)
{
    if (UndoField* record = mScope.record()) {
        record->layerData.layer = cel.mProperties.layer;
        record->frameData.frame = cel.mProperties.firstFrame;
    }
}

void CelRecordScope::finish()
{
    if (mTaken)
        return;
    mTaken = true;
    // The cel's state after the edit has to be stored before mScope.finish() closes the record.
    if (UndoField* record = mScope.record(); record && mWhole)
        record->celsData.newCel = mCel.createSaveData(false, true);
    mScope.finish();
}

UndoSuspension::UndoSuspension(FavelApp& app) : mApp(app), mWasSuspended(app.undoSuspended())
{
    mApp.setUndoSuspended(true);
}

void UndoSuspension::end()
{
    if (mEnded)
        return;
    mEnded = true;
    // Restores the earlier state instead of plain false, so an inner suspension that ends leaves
    // an outer one in force.
    mApp.setUndoSuspended(mWasSuspended);
}
