// Where a frame changed, as a few rectangles on a grid of cells: scattered changes (sparks,
// drops, a turning wheel) stay apart instead of growing into one box around them all.
#pragma once

#include <SDL_rect.h>

#include <vector>

namespace lrc {

class DirtyRegion {
public:
    DirtyRegion(int w, int h) : w_(w), h_(h) {}
    /// Marks `r` (a pixel of filtering beyond it included by the caller); what lies off the area is left out.
    void add(const SDL_FRect& r);
    bool empty() const { return areas_.empty(); }
    /// Rectangles covering every marked area, at most `most` of them: the finest grid that
    /// gives so few. Empty when even the coarsest gives more.
    std::vector<SDL_Rect> rects(std::size_t most) const;
    /// Pixels the rectangles cover.
    static double area(const std::vector<SDL_Rect>& rects);

private:
    std::vector<SDL_Rect> onGrid(int cell) const;
    int w_, h_;
    std::vector<SDL_Rect> areas_;
};

}  // namespace lrc
