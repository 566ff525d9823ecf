#include "files/UndoScopes.h"

#include "document/Favels.h"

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

UndoSuspension::UndoSuspension(FavelApp& app) : mApp(app), mWasSuspended(app.undoSuspended())
{
    mApp.setUndoSuspended(true);
}

void UndoSuspension::end()
{
    if (mEnded)
        return;
    mEnded = true;
    mApp.setUndoSuspended(mWasSuspended);
}
