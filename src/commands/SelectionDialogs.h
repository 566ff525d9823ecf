#pragma once
// The two small dialogs the border and feather selection actions ask their width in.
#include <optional>

// The border's width and whether it lies outside the selection; none when cancelled.
struct BorderChoice {
    int width = 1;
    bool outside = false;
};
std::optional<BorderChoice> askSelectBorder(bool pixels);
// The feather amount in pixels; none when cancelled.
std::optional<int> askFeather();
