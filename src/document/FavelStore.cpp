/*
 * Erases outline entries without a line, continuing from the iterator that erase returns, and
 * calls dirtyCache() once if any went.
 */
#include "document/FavelStore.h"

#include "foundation/Loggin.h"

bool FavelStore::pruneOutlines()
{
    ScopedBlock block("pruneOutlines");
    bool erased = false;
    for (auto it = outlines.cells.begin(); it != outlines.cells.end();) {
        if (it->second.hasLine()) {
            ++it;
            continue;
        }
        it = outlines.cells.erase(it);
        erased = true;
    }
    if (erased)
        dirtyCache();
    return erased;
}
