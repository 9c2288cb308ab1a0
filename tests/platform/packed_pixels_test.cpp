// Packed pictures come back bit for bit, whatever their rows hold, and a rasterized
// picture packs far smaller than its pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/packed_pixels.hpp"
#include "platform/raster_worker.hpp"

namespace lrc {
namespace {

// Packs small hand-made pictures and one rasterized SVG, then compares what comes out with the
// input or with a plain per-pixel model. The first test goes through unpack with padded rows, the
// second through copyOpaque with a clip, and the third through the surface constructor and the
// size given by bytes(). Each test builds its own buffers, so none depends on another.
TEST(PackedPixels, RowsComeBackExactly) {
    struct Case {
        const char* what;
        int w, h;
        std::vector<std::uint32_t> row;  // repeated along each row; odd rows differ in alpha
    };
    const std::uint32_t a = 0xff102030, b = 0x80ffffff, c = 0x00000000, d = 0x00123456;
    const Case cases[] = {
        {"one pixel", 1, 1, {a}},
        {"one colour", 9, 4, {a}},
        {"all different", 7, 3, {a, b, c, d}},
        {"runs of two stay literal", 8, 2, {a, a, b, b, c, c, d, d}},
        {"runs of three and more", 12, 3, {a, a, a, b, c, c, c, c, d, d, d, a}},
        {"a run ends each row", 6, 5, {b, a, a, a, a, a}},
        {"transparent pixels keep their colour bits", 10, 2, {c, c, c, d, d, d, d, c, d, c}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const int pitch = k.w * 4 + 12;  // rows with padding between them
        std::vector<std::uint8_t> in(static_cast<std::size_t>(pitch) * k.h, 0xab);
        for (int y = 0; y < k.h; ++y)
            for (int x = 0; x < k.w; ++x) {
                // The pattern wraps when it is shorter than the row: {a, b, c, d} at width 7 gives
                // a b c d a b c. Odd rows flip the lowest alpha bit, turning 0xff102030 into
                // 0xfe102030, so no row equals its neighbour.
                std::uint32_t v = k.row[static_cast<std::size_t>(x) % k.row.size()] ^ (y % 2 ? 0x01000000u : 0);
                std::memcpy(&in[static_cast<std::size_t>(y) * pitch + x * 4], &v, 4);
            }
        PackedPixels p(in.data(), k.w, k.h, pitch);
        EXPECT_EQ(p.width(), k.w);
        EXPECT_EQ(p.height(), k.h);
        // Filled with the same 0xab as the input, so comparing whole buffers also fails if unpack
        // writes into the 12 bytes after a row.
        std::vector<std::uint8_t> out(in.size(), 0xab);
        p.unpack(out.data(), pitch);
        EXPECT_EQ(out, in) << "pixels and the padding between rows";
    }
    // Null pixels give an empty picture even when a size comes with them.
    EXPECT_TRUE(PackedPixels(nullptr, 4, 4, 16).empty());
    EXPECT_TRUE(PackedPixels(nullptr).empty());
}

TEST(PackedPixels, AnOpaquePictureIsCopiedWithinTheClip) {
    // 5 x 3 picture: runs and single pixels, every one opaque.
    const std::uint32_t o = 0xff000000;
    std::vector<std::uint32_t> pic = {o | 1, o | 1, o | 1, o | 2, o | 3,  //
                                      o | 4, o | 5, o | 5, o | 5, o | 5,  //
                                      o | 6, o | 7, o | 8, o | 8, o | 8};
    PackedPixels p(pic.data(), 5, 3, 5 * 4);
    ASSERT_TRUE(p.opaque());
    // Index 7 is column 2 of row 1, inside the run of 5s. Alpha 0xfe, one short of full, on that
    // single pixel must make the whole picture count as not opaque. It is put back because pic is
    // the reference for the copies below.
    pic[7] = 0xfe000005;
    EXPECT_FALSE(PackedPixels(pic.data(), 5, 3, 5 * 4).opaque());
    pic[7] = o | 5;

    struct Case {
        const char* what;
        int x, y;                 // where the picture's top left lands
        int cx, cy, cw, ch;       // the clip
    };
    // In the second case the picture covers x 1 to 5 and y 1 to 3, and the clip leaves x 2 to 4 of
    // y 2: picture row 1, columns 1 to 3, so a run of four 5s is cut short.
    const Case cases[] = {
        {"inside", 2, 1, 0, 0, 10, 6},
        {"cut by the clip on every side", 1, 1, 2, 2, 3, 1},
        {"past the surface's left and top", -2, -1, 0, 0, 10, 6},
        {"past its right and bottom", 7, 4, 0, 0, 10, 6},
        {"wholly outside", 11, 0, 0, 0, 10, 6},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<std::uint32_t> dst(10 * 6, 0x12abcdefu), want = dst;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 10; ++x) {
                int px = x - k.x, py = y - k.y;
                bool in = px >= 0 && px < 5 && py >= 0 && py < 3 && x >= k.cx && x < k.cx + k.cw && y >= k.cy &&
                          y < k.cy + k.ch;
                if (in) want[y * 10 + x] = pic[py * 5 + px];
            }
        p.copyOpaque(dst.data(), 10 * 4, k.x, k.y, k.cx, k.cy, k.cw, k.ch);
        EXPECT_EQ(dst, want);
    }
}

TEST(PackedPixels, ARasterizedPictureShrinksAndComesBack) {
    std::ifstream f(std::filesystem::path(LRC_TEST_DIR) / "platform/fixtures/sprites/halves.svg");
    std::ostringstream text;
    text << f.rdbuf();
    std::string why;
    SDL_Surface* s = rasterizeSvg(text.str(), 640, 480, &why);
    ASSERT_TRUE(s) << why;
    PackedPixels p(s);
    EXPECT_LT(p.bytes() * 20, static_cast<std::size_t>(s->pitch) * s->h);
    // Same size and format as s, since the comparison below reads pitch * h bytes from both using
    // the pitch of s.
    SDL_Surface* back = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, s->format->format);
    ASSERT_TRUE(back);
    p.unpack(back->pixels, back->pitch);
    EXPECT_EQ(std::memcmp(back->pixels, s->pixels, static_cast<std::size_t>(s->pitch) * s->h), 0);
    SDL_FreeSurface(back);
    SDL_FreeSurface(s);
}

}  // namespace
}  // namespace lrc
