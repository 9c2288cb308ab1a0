// Whether two 32-bit surfaces hold the same pixels, row by row (pitches may differ).
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstring>

namespace lrc {

inline bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
    const std::size_t row = static_cast<std::size_t>(a->w) * 4;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<const Uint8*>(b->pixels) + y * b->pitch, row) != 0)
            return false;
    return true;
}

}  // namespace lrc
