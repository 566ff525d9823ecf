#pragma once
// What the Brush page does to the preset lists and the brush tip folder, without its
// widgets: saving a preset under its name, the preset Reset goes back to, the presets
// a deleted tip leaves, the names of new tips and exported files, the copying of tip
// images into the add-ons folder, and brush files written so that a failure is said.
#include "brush/Brush.h"

#include <string>
#include <vector>

namespace BrushPresets {

// "Brushes.xml" in the per-user data folder: the user's presets.
std::string userPresetsPath();
// The add-ons folder's "Brushes/", where the user's tip images live.
std::string userTipFolder();

// Writes the brushes; a failure is said in an alert, and the file there is kept.
bool writeOrSay(const std::vector<Brush>& brushes, const std::string& path);
// The user's presets into userPresetsPath(), through writeOrSay.
bool saveUserPresets();

// The first preset of the brush's name takes its place, or it is appended.
void store(std::vector<Brush>& list, const Brush& brush);
// The first built-in preset of that name, else the first user preset of it; null for none.
const Brush* presetForReset(const std::string& name);

// The Texture presets of the list whose tip image was loaded from path.
int countTipUsers(const std::vector<Brush>& list, const std::string& path);
// Those presets become Circle presets; with remove they leave the list instead.
void releaseTip(std::vector<Brush>& list, const std::string& path, bool remove);

// The first "Texture_NNN.png" (at least three digits) that names nothing in the folder.
std::string unusedTipName(const std::string& folder);
// The brush name as a file name: every path separator becomes "_", and an empty
// name is "Brush".
std::string bareFileName(const std::string& name);
// Copies the image file into the tip folder under its own name, asking first when
// another file there has that name; the copy's path (its shared texture reloaded),
// or "" when the user kept the other file or the copy failed (said in an alert).
std::string importTip(const std::string& source);

} // namespace BrushPresets
