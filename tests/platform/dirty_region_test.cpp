// Where a frame changed: scattered changes stay apart, every changed pixel is covered.
#include <gtest/gtest.h>

#include <random>

#include "platform/dirty_region.hpp"

namespace lrc {
namespace {

bool inside(const std::vector<SDL_Rect>& rs, int x, int y) {
    for (const SDL_Rect& r : rs)
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
    return false;
}

TEST(DirtyRegion, ScatteredChangesStayApartOnTheFinestGridThatFits) {
    struct Case {
        const char* what;
        std::vector<SDL_FRect> marks;
        std::size_t most;
        std::size_t rects;
        double area;  // pixels the rectangles cover
    } cases[] = {
        {"one inside a cell", {{40.5f, 40.5f, 10, 10}}, 24, 1, 32 * 32},
        {"one across cells", {{20, 20, 40, 40}}, 24, 1, 64 * 64},
        // Opposite corners: two small rectangles, not one box over the screen.
        {"two far apart", {{0, 0, 10, 10}, {1900, 1060, 20, 20}}, 24, 2, 32 * 32 + 32 * 24},
        {"a column of cells is one rectangle", {{0, 0, 10, 100}}, 24, 1, 32 * 128},
        // An L of cells: one box, not a rectangle cut across the mark where a clip would cut a picture.
        {"touching marks make one box", {{0, 0, 100, 10}, {0, 0, 10, 100}}, 24, 1, 128 * 128},
        // Five apart, two allowed: even the coarsest grid keeps four apart, so none (a whole frame).
        {"too many on every grid", {{0, 0, 1, 1}, {300, 0, 1, 1}, {600, 600, 1, 1}, {1000, 0, 1, 1}, {1500, 800, 1, 1}},
         2, 0, 0},
        {"off the screen", {{-50, -50, 20, 20}, {1920, 0, 30, 30}}, 24, 0, 0},
        {"nothing", {}, 24, 0, 0},
    };
    // Thirty along the top, one every 64 px: thirty cells of 32, one row of 64 px cells.
    Case row{"too many for the finest grid", {}, 24, 1, 1920 * 64};
    for (int i = 0; i < 30; ++i) row.marks.push_back({i * 64.0f + 2, 2, 4, 4});
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.push_back(row);
    for (const Case& c : all) {
        SCOPED_TRACE(c.what);
        DirtyRegion d(1920, 1080);
        for (const SDL_FRect& m : c.marks) d.add(m);
        std::vector<SDL_Rect> rs = d.rects(c.most);
        EXPECT_EQ(rs.size(), c.rects);
        EXPECT_EQ(DirtyRegion::area(rs), c.area);
    }
    // What five apart make at each limit: one rectangle a mark, until the limit forces cells together.
    DirtyRegion five(1920, 1080);
    for (SDL_FRect m : {SDL_FRect{0, 0, 1, 1}, {300, 0, 1, 1}, {600, 600, 1, 1}, {1000, 0, 1, 1}, {1500, 800, 1, 1}})
        five.add(m);
    EXPECT_EQ(five.rects(5).size(), 5u);
    EXPECT_EQ(DirtyRegion::area(five.rects(5)), 5 * 32 * 32);
}

// Random marks: every marked pixel is covered, and no two rectangles overlap or touch, so
// what was marked at once is drawn in one pass.
TEST(DirtyRegion, RectanglesCoverEveryMarkOnceAndStayOnTheScreen) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-100, 2000), size(1, 300);
    for (int round = 0; round < 40; ++round) {
        DirtyRegion d(1920, 1080);
        std::vector<SDL_FRect> marks;
        int n = 1 + round % 12;
        for (int i = 0; i < n; ++i) {
            SDL_FRect m{pos(rng), pos(rng) * 0.55f, size(rng), size(rng)};
            marks.push_back(m);
            d.add(m);
        }
        std::vector<SDL_Rect> rs = d.rects(24);
        if (rs.empty()) continue;  // all off the screen
        for (const SDL_FRect& m : marks)
            for (float y = std::max(0.0f, m.y); y < std::min(1080.0f, m.y + m.h); y += 7)
                for (float x = std::max(0.0f, m.x); x < std::min(1920.0f, m.x + m.w); x += 7)
                    ASSERT_TRUE(inside(rs, static_cast<int>(x), static_cast<int>(y))) << x << "," << y;
        for (std::size_t i = 0; i < rs.size(); ++i) {
            EXPECT_TRUE(rs[i].x >= 0 && rs[i].y >= 0 && rs[i].x + rs[i].w <= 1920 && rs[i].y + rs[i].h <= 1080);
            for (std::size_t j = i + 1; j < rs.size(); ++j) {
                SDL_Rect grown{rs[i].x - 1, rs[i].y - 1, rs[i].w + 2, rs[i].h + 2};
                EXPECT_FALSE(SDL_HasIntersection(&grown, &rs[j]));
            }
        }
    }
}

}  // namespace
}  // namespace lrc
