/*
 * Decides what a selection of cels means as a range of frames and whether that range may become a
 * sub-loop. Nothing is kept between calls: the functions read the strings and loop lists they are
 * handed. Adding changes the caller's copy of the properties, and storing that copy is left to the
 * caller.
 */
#include "animation/LoopletCommands.h"

#include "document/Favels.h"
#include "document/Locator.h"

#include <algorithm>
#include <string>

namespace LoopletCommands {

std::optional<Stretch> selectedStretch(const std::string& locators, int layer)
{
    constexpr size_t kUnit = Locator::kTextLength;
    if (locators.empty() || locators.size() % kUnit != 0)
        return std::nullopt;
    // The ends start inverted, so the first locator sets both: frames 7, 3 and 5 give 3 to 7.
    Stretch stretch{Locator::kMaxTextNumber, -Locator::kMaxTextNumber};
    bool keyCel = false;
    for (size_t at = 0; at < locators.size(); at += kUnit) {
        const Locator locator(locators.substr(at, kUnit));
        if ((locator.kind != Locator::KeyCel && locator.kind != Locator::EmptyCel) || locator.layer != layer)
            return std::nullopt;
        keyCel |= locator.kind == Locator::KeyCel;
        stretch.start = std::min(stretch.start, locator.frame);
        stretch.end = std::max(stretch.end, locator.frame);
    }
    if (!keyCel)
        return std::nullopt;
    return stretch;
}

bool isApart(const std::vector<Layer::CelLoop>& loops, Stretch stretch)
{
    const auto inside = [](int frame, int start, int end) { return start <= frame && frame <= end; };
    // Both ends are inclusive: a loop 2 to 5 blocks a stretch 5 to 8 but not 6 to 8. The last two
    // tests catch a stretch lying wholly within a loop.
    return std::none_of(loops.begin(), loops.end(), [&](const Layer::CelLoop& loop) {
        return inside(loop.start, stretch.start, stretch.end) || inside(loop.end, stretch.start, stretch.end) ||
               inside(stretch.start, loop.start, loop.end) || inside(stretch.end, loop.start, loop.end);
    });
}

int firstLoopHolding(const std::vector<Layer::CelLoop>& loops, int frame)
{
    const auto found = std::find_if(loops.begin(), loops.end(), [frame](const Layer::CelLoop& loop) {
        return loop.start <= frame && frame <= loop.end;
    });
    return found == loops.end() ? -1 : int(found - loops.begin());
}

bool addLoop(FavelApp& app, Layer::StaticProps& props, const Layer::CelLoop& loop)
{
    if (props.addLoop(loop))
        return true;
    app.showWarning("A layer holds at most " + std::to_string(Layer::kMaxLoops) + " sub-loops.");
    return false;
}

} // namespace LoopletCommands
