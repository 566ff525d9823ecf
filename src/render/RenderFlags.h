#pragma once
// Process-wide switches of the render pipeline that the periodic update reads.

// The render pipeline keeps turbo (reduced-quality) drawing on while set; the
// update clears it when the turbo time has run out.
extern bool gStickTurbo;
// Developer switch: the interface is drawn into a framebuffer, so every tick repaints.
extern bool gDrawUIToFBO;
