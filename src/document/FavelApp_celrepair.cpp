// The load pass over the cel table. Reading a document or an undo state never
// repairs anything while it reads; these run once afterwards.
#include "document/Favels.h"

#include "foundation/Loggin.h"
#include "foundation/UtilMath.h"

#include <unordered_set>

namespace {

// A random id, not 0 and none of those taken. One set of the table's ids: searching
// the table for each id would make a load of many old cels quadratic.
uint32_t freshId(const std::unordered_set<uint32_t>& taken)
{
    for (;;) {
        const uint32_t uid = uint32_t(Util::randomInt());
        if (uid != 0 && taken.count(uid) == 0)
            return uid;
    }
}

// Gives every cel whose id is 0 or taken by an earlier cel a fresh id.
void makeIdsUnique(FavelApp& app)
{
    std::unordered_set<uint32_t> taken;
    for (int i = 0; i < app.getCelCount(); ++i)
        taken.insert(app.getCelAtIndex(i)->mUID);
    std::unordered_set<uint32_t> seen;
    for (int i = 0; i < app.getCelCount(); ++i) {
        Cel* cel = app.getCelAtIndex(i);
        if (cel->mUID == 0 || !seen.insert(cel->mUID).second) {
            const uint32_t fresh = freshId(taken);
            Loggin::instance()(LOG_WARN, "Cel %i had the id %u of another cel; it is now %u\n", i, cel->mUID, fresh);
            app.setCelUID(*cel, fresh);
            taken.insert(fresh);
            seen.insert(fresh);
        }
    }
}

// The first cel that is not an instance along the chain of targets from the cel;
// null when the chain breaks or comes back to a cel it passed.
Cel* endOfChain(FavelApp& app, Cel* cel)
{
    std::unordered_set<const Cel*> passed{cel};
    for (Cel* at = cel;;) {
        Cel* next = app.getCelByUID(at->mProperties.instanceTarget, at->mInstanceHint);
        if (!next || !passed.insert(next).second)
            return nullptr;
        if (next->mType != Cel::InstanceCel)
            return next;
        at = next;
    }
}

} // namespace

void FavelApp::repairCelLinks()
{
    ScopedBlock block("repairCelLinks");
    makeIdsUnique(*this);
    const int count = getCelCount();
    for (int i = 0; i < count; ++i) {
        Cel* cel = getCelAtIndex(i);
        if (cel->mType != Cel::InstanceCel || cel->mProperties.instanceTarget == 0)
            continue;
        if (Cel* end = endOfChain(*this, cel); end && end->mUID != cel->mProperties.instanceTarget) {
            Loggin::instance()(LOG_WARN, "Cel %i named an instance as its target; it now shows cel %i\n", i,
                               end->mIndex);
            cel->mProperties.instanceTarget = end->mUID;
        }
    }
}

bool FavelApp::repairBrokenInstances()
{
    ScopedBlock block("repairBrokenInstances");
    bool repaired = false;
    for (int i = 0; i < getCelCount(); ++i) {
        Cel* cel = getCelAtIndex(i);
        if (cel->mType != Cel::InstanceCel || cel->resolve())
            continue;
        Loggin::instance()(LOG_WARN, "Cel %i is an instance of no cel it can show\n", i);
        cel->checkAndRepairInstanceLinkage();
        repaired = true;
    }
    return repaired;
}
