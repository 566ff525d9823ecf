/*
 * Holds one borrowed pointer for each side, null until an install; a later install replaces the
 * earlier pointer, and nothing here deletes either.
 */
#include "foundation/GUIHooks.h"

namespace Util {
namespace {
GUIHooks* gGUIHooks = nullptr;
ModelHooks* gModelHooks = nullptr;
} // namespace

void installGUIHooks(GUIHooks* hooks) { gGUIHooks = hooks; }
GUIHooks* installedGUIHooks() { return gGUIHooks; }
void installModelHooks(ModelHooks* hooks) { gModelHooks = hooks; }
ModelHooks* installedModelHooks() { return gModelHooks; }

QWidget* mainWindow() { return gGUIHooks ? gGUIHooks->window() : nullptr; }

} // namespace Util
