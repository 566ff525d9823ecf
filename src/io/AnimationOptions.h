#pragma once
// The animation options dialog of the animation exports.
#include "io/ExportSettings.h"

// STAND-IN: for the animation options dialog: it opens nothing and answers OK with
// the settings as they are; a type that is no animation becomes a sprite sheet.
bool runAnimationOptions(ExportSettings& settings);
