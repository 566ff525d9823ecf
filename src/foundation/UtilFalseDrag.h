#pragma once
// The false-drag flag: set when a drag starts or is let go, so that the stray mouse
// moves that follow a finished drag are not taken for a new drag.
namespace Util {

void setFalseDrag();
void clearFalseDrag();
bool falseDrag();

} // namespace Util
