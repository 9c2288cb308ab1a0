#pragma once

namespace lrc {
/// Registers the engine's and the game's component types for scene data.
void registerGameComponents();
}  // namespace lrc
