// Rasterized pictures kept small between the frames that draw them: each row as runs of
// one 32-bit pixel and stretches of pixels as they are. The art is flat colours with
// antialiased edges, so a picture shrinks many times over and comes back bit for bit,
// at a small part of what rasterizing it again costs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace lrc {

class PackedPixels {
public:
    PackedPixels() = default;
    /// Packs a 32-bit surface (its format is the caller's to remember).
    explicit PackedPixels(const SDL_Surface* s);
    /// Packs w x h pixels at `pixels`, rows `pitch` bytes apart.
    PackedPixels(const void* pixels, int w, int h, int pitch);

    int width() const { return w_; }
    int height() const { return h_; }
    bool empty() const { return w_ <= 0 || h_ <= 0; }
    std::size_t bytes() const { return (words_.size() + rows_.size()) * sizeof(std::uint32_t); }
    /// Every pixel's top byte is 255 (ARGB: nothing shows through).
    bool opaque() const { return opaque_; }
    /// Writes the pixels back, rows `pitch` bytes apart.
    void unpack(void* pixels, int pitch) const;
    /// Copies the pixels to a 32-bit surface's with the picture's top left at (x, y), within
    /// `clip` (surface pixels): what the software renderer's blending of an opaque picture
    /// writes there, the top byte too.
    void copyOpaque(void* pixels, int pitch, int x, int y, int clipX, int clipY, int clipW, int clipH) const;

private:
    int w_ = 0, h_ = 0;
    bool opaque_ = false;
    std::vector<std::uint32_t> rows_;  // where each row's words begin
    // Per row: a word of (count | kRun) then the pixel, or a word of count then as many pixels.
    std::vector<std::uint32_t> words_;
};

}  // namespace lrc
