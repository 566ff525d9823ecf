/*
 * Registers itself as the model's hooks and forwards redraw requests, the blocked state and the
 * tool slot to the application.
 */
#include "document/AppModelHooks.h"

#include "document/Favels.h"

AppModelHooks::AppModelHooks(FavelApp& app) : mApp(app) { Util::installModelHooks(this); }

AppModelHooks::~AppModelHooks()
{
    if (Util::installedModelHooks() == this)
        Util::installModelHooks(nullptr);
}

void AppModelHooks::postRedraw(const std::string& reason) { mApp.postRedraw(reason, true); }

bool AppModelHooks::isBlocked() const { return mApp.isBlocked(); }

int AppModelHooks::currentToolSlot() const { return mApp.getCurrentToolSlot(); }

void AppModelHooks::markCelPreviews(const std::string& reason, int cel)
{
    // A cel of -1 means all of them: with 5 cels the range is 0 to 4, with none it is 0 to -1 and
    // the loop does not run. Another index off the list is ignored.
    const int first = cel == -1 ? 0 : cel;
    const int last = cel == -1 ? mApp.getCelCount() - 1 : cel;
    if (first < 0 || last >= mApp.getCelCount())
        return;
    for (int i = first; i <= last; ++i)
        if (Cel* target = mApp.getCelAtIndex(i))
            target->mPreviewNote = reason;
}
