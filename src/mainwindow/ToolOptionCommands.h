#pragma once
// The tool option forms' buttons as entries of the menu dispatcher: the framing,
// zoom and transform commands, the gradient's shape and end, and the outline mode
// buttons that each dispatch reads.
class FavelApp;
class MenuDispatcher;
class ToolOptionsStrip;

void addToolOptionCommands(MenuDispatcher& dispatcher, const ToolOptionsStrip& strip, FavelApp& app);
