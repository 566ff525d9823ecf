/*
 * One flag for the whole process, false at start, kept until the next call changes it.
 */
#include "foundation/UtilFalseDrag.h"

namespace Util {
namespace {
bool __falseDragFlagBLEH = false;
} // namespace

void setFalseDrag() { __falseDragFlagBLEH = true; }
void clearFalseDrag() { __falseDragFlagBLEH = false; }
bool falseDrag() { return __falseDragFlagBLEH; }

} // namespace Util
