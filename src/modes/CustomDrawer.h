#pragma once
// The mode of user-defined cell shapes.
#include "modes/KeptStateDrawer.h"

#include <string>

// STAND-IN: for the custom-shape mode (shape files, presets, tiles); it draws with
// the hexagon geometry of the base and only remembers the shape file and the
// preset it was given.
class CustomDrawer : public KeptStateDrawer {
public:
    std::string getName() override { return "Custom"; }
    void loadCustomShape(const std::string& path) { mShapePath = path; }
    // Only remembers the preset's name.
    void loadPreset(const std::string& name) { mPreset = name; }

    std::string mShapePath;
    std::string mPreset;
};
