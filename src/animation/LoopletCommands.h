#pragma once
// What the sub-loop commands decide: the stretch of frames a selection of cels
// names, whether it stays apart from a layer's loops, and adding within the cap.
#include "document/Layer.h"

#include <optional>
#include <string>
#include <vector>

class FavelApp;

namespace LoopletCommands {

struct Stretch {
    int start, end;
};

// The smallest and largest frame of a locator string when every locator is a key
// or empty cel of layer and one at least is a key cel; nothing otherwise.
std::optional<Stretch> selectedStretch(const std::string& locators, int layer);
// True when no loop, enabled or not, touches or overlaps the stretch.
bool isApart(const std::vector<Layer::CelLoop>& loops, Stretch stretch);
// The index of the first loop whose range holds frame, -1 for none.
int firstLoopHolding(const std::vector<Layer::CelLoop>& loops, int frame);
// Appends the loop; at the layer's cap the canvas warns and nothing changes.
bool addLoop(FavelApp& app, Layer::StaticProps& props, const Layer::CelLoop& loop);

} // namespace LoopletCommands
