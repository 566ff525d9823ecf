#pragma once
// The older Zuravos Classic mode that documents may still use.
#include "modes/KeptStateDrawer.h"

// STAND-IN: for the Zuravos Classic mode (its triangles and deskewing); it draws
// with the hexagon geometry of the base.
class ZuravoDrawer : public KeptStateDrawer {
public:
    std::string getName() override { return "Zuravo"; }
    bool isDeprecated() override { return true; }
};
