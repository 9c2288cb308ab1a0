#include "platform/dirty_region.hpp"

#include <algorithm>
#include <cmath>

namespace lrc {

void DirtyRegion::add(const SDL_FRect& r) {
    if (!(r.w > 0) || !(r.h > 0)) return;
    float x0 = std::max(0.0f, std::floor(r.x)), y0 = std::max(0.0f, std::floor(r.y));
    float x1 = std::min(static_cast<float>(w_), std::ceil(r.x + r.w));
    float y1 = std::min(static_cast<float>(h_), std::ceil(r.y + r.h));
    if (!(x1 > x0) || !(y1 > y0)) return;
    areas_.push_back({static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                      static_cast<int>(y1 - y0)});
}

std::vector<SDL_Rect> DirtyRegion::onGrid(int cell) const {
    const int cols = (w_ + cell - 1) / cell, rows = (h_ + cell - 1) / cell;
    std::vector<char> marked(static_cast<std::size_t>(cols) * rows, 0);
    for (const SDL_Rect& a : areas_)
        for (int y = a.y / cell; y <= (a.y + a.h - 1) / cell; ++y)
            for (int x = a.x / cell; x <= (a.x + a.w - 1) / cell; ++x) marked[y * cols + x] = 1;
    // Runs of marked cells along each row; a run with the same ends as one in the row above
    // makes that one taller.
    std::vector<SDL_Rect> out;
    std::vector<std::size_t> open, next;  // rectangles ending at the row above
    for (int y = 0; y < rows; ++y) {
        next.clear();
        for (int x = 0; x < cols;) {
            if (!marked[y * cols + x]) {
                ++x;
                continue;
            }
            int x1 = x;
            while (x1 < cols && marked[y * cols + x1]) ++x1;
            auto grows = std::find_if(open.begin(), open.end(), [&](std::size_t i) {
                return out[i].x == x * cell && out[i].w == (x1 - x) * cell;
            });
            if (grows != open.end()) {
                out[*grows].h += cell;
                next.push_back(*grows);
            } else {
                out.push_back({x * cell, y * cell, (x1 - x) * cell, cell});
                next.push_back(out.size() - 1);
            }
            x = x1;
        }
        std::swap(open, next);
    }
    // Rectangles that touch become their bounding box, until none touch: an area marked at
    // once is then drawn in one pass, never cut by a clip's edge (a software renderer's
    // clipped scaled copy rounds differently from a whole one).
    auto touch = [](const SDL_Rect& a, const SDL_Rect& b) {
        return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
    };
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < out.size(); ++i)
            for (std::size_t j = i + 1; j < out.size();) {
                if (!touch(out[i], out[j])) {
                    ++j;
                    continue;
                }
                SDL_Rect u;
                SDL_UnionRect(&out[i], &out[j], &u);
                out[i] = u;
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                j = i + 1;  // grown: what it passed may touch it now
            }
    }
    for (SDL_Rect& r : out) {
        r.w = std::min(r.w, w_ - r.x);
        r.h = std::min(r.h, h_ - r.y);
    }
    return out;
}

std::vector<SDL_Rect> DirtyRegion::rects(std::size_t most) const {
    if (areas_.empty()) return {};
    for (int cell : {32, 64, 128, 256}) {
        std::vector<SDL_Rect> r = onGrid(cell);
        if (r.size() <= most) return r;
    }
    return {};
}

double DirtyRegion::area(const std::vector<SDL_Rect>& rects) {
    double a = 0;
    for (const SDL_Rect& r : rects) a += static_cast<double>(r.w) * r.h;
    return a;
}

}  // namespace lrc
