// A quick PNG writer for screenshots: 8-bit RGB, each row filtered by its left
// neighbour, deflated fast in strips on several threads. The game's flat colours
// compress well that way at a small part of the time the default settings take.
#pragma once

#include <string>

struct SDL_Surface;

namespace lrc {

/// Writes the surface (any 32-bit format SDL knows) as an RGB PNG; false with `error` set on failure.
bool writePng(const SDL_Surface* s, const std::string& file, std::string* error = nullptr);

}  // namespace lrc
