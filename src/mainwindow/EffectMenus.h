#pragma once
// The Add Layer Effect and Set Blend Mode menus, made from the loaded shaders' groups.
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QMenu;

// A category and the display names of its shaders, in order.
using ShaderNameGroup = std::pair<std::string, std::vector<std::string>>;

// Status tips that tell the dispatcher a generated entry from the form's.
inline constexpr char kEffectEntryTip[] = "PFXShader";
inline constexpr char kBlendEntryTip[] = "BlendShader";

// Empties both menus and fills them. Effects of two or more groups go in one submenu per
// group; blend modes stand in their menu, checkable, after a disabled heading per group
// when there are two or more. connect wires each new entry.
void fillEffectMenus(QMenu& effects, QMenu& blends, const std::vector<ShaderNameGroup>& effectGroups,
                     const std::vector<ShaderNameGroup>& blendGroups,
                     const std::function<void(QAction&)>& connect);
