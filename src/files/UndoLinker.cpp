/*
 * Groups the applied records made during an object's lifetime by remembering the newest one at the
 * start and walking back to it at the end. With start S and then A, B and C, the walk collects C,
 * B, A; A and B become linked, or, when destructive, C and B are removed.
 */
#include "files/UndoLinker.h"

#include "document/Favels.h"
#include "files/UndoField.h"
#include "foundation/Loggin.h"
#include "foundation/UtilStrings.h"

#include <cstdio>
#include <vector>

UndoLinker::UndoLinker(FavelApp& app, std::string groupName, bool destroyAllButFirst)
    : mApp(app), name(std::move(groupName)), destructive(destroyAllButFirst)
{
    mApp.finishUndoState();
    UndoField* first = mApp.getCurrentUndoField();
    // With 0 the destructor has no start to look for and takes all applied records as its own.
    startSerial = first ? first->serial : 0;
    if (!first)
        std::printf("Undolinker starting as first undo\n");
    else
        std::printf("Undolinker starting out on undostate %s (%s)\n",
                    Util::SillyName((unsigned long)(first)).c_str(), first->name.c_str());
}

// The scope's records are those above the start among the applied ones; redo
// records that lie above the start when the scope made none are not the scope's.
UndoLinker::~UndoLinker()
{
    if (mApp.undoSuspended() || mApp.getUndoCount() < 2)
        return;
    std::vector<UndoField*> scope; // newest first
    bool foundStart = false;
    for (int i = mApp.getUndoIndex() - 1; i >= 0 && !foundStart; --i) {
        UndoField* record = mApp.getUndoState(i);
        foundStart = startSerial != 0 && record->serial == startSerial;
        if (!foundStart)
            scope.push_back(record);
    }
    const int counted = scope.empty() ? 0 : int(scope.size()) - 1;
    nameAndLink(scope);
    // If the start has been trimmed away, the scope reaches back to the oldest record left, so
    // this returns before a destructive linker removes any.
    if (startSerial != 0 && !foundStart) {
        Loggin::instance()(LOG_WARN, "UndoLinker linked %i undos and never found its original state!\n", counted);
        return;
    }
    if (destructive)
        removeAllButFirst(counted);
    else if (startSerial != 0 && counted > 0)
        Loggin::instance()(LOG_ECHO, "UndoLinker %s linked %i undos\n", name.c_str(), counted);
}

void UndoLinker::nameAndLink(const std::vector<UndoField*>& scope) const
{
    for (size_t k = 0; k < scope.size(); ++k) {
        if (!name.empty())
            scope[k]->linkName = name;
        // Entry 0 is the newest and is not linked here, since the flag ties a record to the next
        // newer one and would draw a later edit into the group.
        if (k > 0 && !destructive) {
            scope[k]->linked = true;
            std::printf("linked:  %s\n", scope[k]->name.c_str());
        }
    }
}

void UndoLinker::removeAllButFirst(int count) const
{
    // Redo records lie at the end of the list, where the pops below would take them instead of the
    // scope's own.
    if (count > 0)
        mApp.blowAwayRedo();
    for (int i = 0; i < count; ++i) {
        UndoField* newest = mApp.getUndoState(mApp.getUndoCount() - 1);
        Loggin::instance()(LOG_ECHO, "Destructive undolinker remove undo state called %s (%i, %s)\n",
                           newest->name.c_str(), mApp.getUndoCount(),
                           Util::SillyName((unsigned long)(newest)).c_str());
        mApp.popUndoState();
    }
    Loggin::instance()(LOG_ECHO, "Done removing undooz\n");
}
