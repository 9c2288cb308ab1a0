/*
 * Packs 32-bit pixels row by row into words_, where a head word says whether one repeated pixel or
 * a stretch of literal pixels follows. The constructor also notes in rows_ where each row begins.
 * unpack reads the words straight through to rebuild the whole picture, while copyOpaque uses
 * rows_ to jump to the rows it needs and writes only what falls inside a clip.
 */
#include "platform/packed_pixels.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace lrc {

namespace {
// Top bit of a head word; the low 31 bits hold the pixel count. A row A A A A B C packs as 4 |
// kRun, A, 2, B, C.
constexpr std::uint32_t kRun = 0x80000000u;
// Shorter runs cost more as runs (two words) than kept among their neighbours.
constexpr int kMinRun = 3;
}  // namespace

// A null surface, or one without 4 bytes per pixel, passes null pixels on and leaves the picture
// empty.
PackedPixels::PackedPixels(const SDL_Surface* s)
    : PackedPixels(s && s->format->BytesPerPixel == 4 ? s->pixels : nullptr, s ? s->w : 0, s ? s->h : 0,
                   s ? s->pitch : 0) {}

PackedPixels::PackedPixels(const void* pixels, int w, int h, int pitch) {
    if (!pixels || w <= 0 || h <= 0) return;
    w_ = w;
    h_ = h;
    words_.reserve(static_cast<std::size_t>(h) * 8);
    rows_.reserve(static_cast<std::size_t>(h));
    std::uint32_t alpha = 0xff000000u;
    for (int y = 0; y < h; ++y) {
        rows_.push_back(static_cast<std::uint32_t>(words_.size()));
        auto* p = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels) +
                                                         static_cast<std::ptrdiff_t>(y) * pitch);
        int x = 0, literal = 0;  // pixels [literal, x) wait to be written as they are
        auto flush = [&](int end) {
            if (end <= literal) return;
            words_.push_back(static_cast<std::uint32_t>(end - literal));
            words_.insert(words_.end(), p + literal, p + end);
        };
        // ANDed over the whole picture, so one pixel with a top byte below 255 clears a bit for
        // good.
        for (int i = 0; i < w; ++i) alpha &= p[i];
        while (x < w) {
            int r = 1;
            while (x + r < w && p[x + r] == p[x]) ++r;
            if (r >= kMinRun) {
                flush(x);
                words_.push_back(static_cast<std::uint32_t>(r) | kRun);
                words_.push_back(p[x]);
                // Shorter runs leave literal where it is, so they join the pending stretch.
                literal = x + r;
            }
            x += r;
        }
        flush(w);
    }
    words_.shrink_to_fit();
    opaque_ = alpha == 0xff000000u;
}

void PackedPixels::unpack(void* pixels, int pitch) const {
    // Counts in a row add up to w_, so each row ends where the next one's words begin.
    const std::uint32_t* in = words_.data();
    for (int y = 0; y < h_; ++y) {
        auto* o = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * pitch);
        for (int x = 0; x < w_;) {
            std::uint32_t head = *in++;
            int n = static_cast<int>(head & ~kRun);
            if (head & kRun) {
                std::fill_n(o + x, n, *in++);
            } else {
                std::memcpy(o + x, in, static_cast<std::size_t>(n) * 4);
                in += n;
            }
            x += n;
        }
    }
}

void PackedPixels::copyOpaque(void* pixels, int pitch, int x, int y, int clipX, int clipY, int clipW,
                              int clipH) const {
    // Only the clip bounds the writes, so it must lie within the destination surface.
    const int y0 = std::max(y, clipY), y1 = std::min(y + h_, clipY + clipH);
    const int x0 = std::max(x, clipX), x1 = std::min(x + w_, clipX + clipW);
    if (y0 >= y1 || x0 >= x1) return;
    for (int sy = y0; sy < y1; ++sy) {
        const std::uint32_t* in = words_.data() + rows_[static_cast<std::size_t>(sy - y)];
        auto* o = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) +
                                                   static_cast<std::ptrdiff_t>(sy) * pitch);
        // Decoding starts at the picture's left edge even when that is clipped: at x = -2 with the
        // clip from 0, a run of 5 fills columns 0 to 2.
        for (int sx = x; sx < x1;) {
            std::uint32_t head = *in++;
            const int n = static_cast<int>(head & ~kRun);
            const bool run = head & kRun;
            const int from = std::max(sx, x0), to = std::min(sx + n, x1);
            if (from < to) {
                if (run) std::fill(o + from, o + to, *in);
                else std::memcpy(o + from, in + (from - sx), static_cast<std::size_t>(to - from) * 4);
            }
            in += run ? 1 : n;
            sx += n;
        }
    }
}

}  // namespace lrc
