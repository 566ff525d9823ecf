#pragma once
// The scale a slot's matrices and its panning use: one this small or below counts as 1.
namespace Textures {
inline float usableScale(float scale) { return scale <= 0.0001f ? 1.0f : scale; }
} // namespace Textures
