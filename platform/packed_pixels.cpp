#include "platform/packed_pixels.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace lrc {

namespace {
constexpr std::uint32_t kRun = 0x80000000u;
// Shorter runs cost more as runs (two words) than kept among their neighbours.
constexpr int kMinRun = 3;
}  // namespace

PackedPixels::PackedPixels(const SDL_Surface* s)
    : PackedPixels(s && s->format->BytesPerPixel == 4 ? s->pixels : nullptr, s ? s->w : 0, s ? s->h : 0,
                   s ? s->pitch : 0) {}

PackedPixels::PackedPixels(const void* pixels, int w, int h, int pitch) {
    if (!pixels || w <= 0 || h <= 0) return;
    w_ = w;
    h_ = h;
    words_.reserve(static_cast<std::size_t>(h) * 8);
    for (int y = 0; y < h; ++y) {
        auto* p = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels) +
                                                         static_cast<std::ptrdiff_t>(y) * pitch);
        int x = 0, literal = 0;  // pixels [literal, x) wait to be written as they are
        auto flush = [&](int end) {
            if (end <= literal) return;
            words_.push_back(static_cast<std::uint32_t>(end - literal));
            words_.insert(words_.end(), p + literal, p + end);
        };
        while (x < w) {
            int r = 1;
            while (x + r < w && p[x + r] == p[x]) ++r;
            if (r >= kMinRun) {
                flush(x);
                words_.push_back(static_cast<std::uint32_t>(r) | kRun);
                words_.push_back(p[x]);
                literal = x + r;
            }
            x += r;
        }
        flush(w);
    }
    words_.shrink_to_fit();
}

void PackedPixels::unpack(void* pixels, int pitch) const {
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

}  // namespace lrc
