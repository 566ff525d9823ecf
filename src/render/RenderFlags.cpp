/*
 * Defines the two global render switches, both off at start.
 */
#include "render/RenderFlags.h"

bool gStickTurbo = false;
bool gDrawUIToFBO = false;
