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
                std::uint32_t v = k.row[static_cast<std::size_t>(x) % k.row.size()] ^ (y % 2 ? 0x01000000u : 0);
                std::memcpy(&in[static_cast<std::size_t>(y) * pitch + x * 4], &v, 4);
            }
        PackedPixels p(in.data(), k.w, k.h, pitch);
        EXPECT_EQ(p.width(), k.w);
        EXPECT_EQ(p.height(), k.h);
        std::vector<std::uint8_t> out(in.size(), 0xab);
        p.unpack(out.data(), pitch);
        EXPECT_EQ(out, in) << "pixels and the padding between rows";
    }
    EXPECT_TRUE(PackedPixels(nullptr, 4, 4, 16).empty());
    EXPECT_TRUE(PackedPixels(nullptr).empty());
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
    SDL_Surface* back = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, s->format->format);
    ASSERT_TRUE(back);
    p.unpack(back->pixels, back->pitch);
    EXPECT_EQ(std::memcmp(back->pixels, s->pixels, static_cast<std::size_t>(s->pitch) * s->h), 0);
    SDL_FreeSurface(back);
    SDL_FreeSurface(s);
}

}  // namespace
}  // namespace lrc
