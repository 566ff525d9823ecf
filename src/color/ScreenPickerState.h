#pragma once
// Which screen samplers are shown. While one is, the canvas draws no brush cursor,
// which the sampler would pick up with the screen's pixels.
#include <algorithm>
#include <vector>

class ScreenPickerState {
public:
    // A sampler tells its showing and hiding; telling the same twice changes nothing.
    void setShown(const void* sampler, bool shown)
    {
        const auto at = std::find(mShown.begin(), mShown.end(), sampler);
        if (shown && at == mShown.end())
            mShown.push_back(sampler);
        else if (!shown && at != mShown.end())
            mShown.erase(at);
    }
    bool shown() const { return !mShown.empty(); }

private:
    std::vector<const void*> mShown;
};
