// The screenshot writer: what it writes reads back exactly, whatever the size (one strip
// or many) and the surface's channel order; written on a thread, it writes the frame it was
// given, frees one it was handed, and tells every failure.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <array>
#include <filesystem>

#include "platform/png.hpp"

namespace lrc {
namespace {

namespace fs = std::filesystem;

TEST(Png, ReadsBackExactly) {
    struct Case {
        int w, h;
        Uint32 format;
    };
    const fs::path file = fs::temp_directory_path() / ("lrc-png-" + std::to_string(::getpid()) + ".png");
    for (Case c : {Case{1, 1, SDL_PIXELFORMAT_RGB888}, {37, 5, SDL_PIXELFORMAT_ARGB8888},
                   {1920, 1080, SDL_PIXELFORMAT_RGB888}, {3, 2000, SDL_PIXELFORMAT_ABGR8888}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, c.format);
        ASSERT_TRUE(s);
        // Flat runs (as the game draws) with noise between them.
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                Uint8 r = static_cast<Uint8>(x / 50 * 40), g = static_cast<Uint8>(y * 7), b = static_cast<Uint8>((x * y) % 251);
                static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, r, g, b, 255);
            }
        std::string error;
        ASSERT_TRUE(writePng(s, file.string(), &error)) << error;
        SDL_Surface* raw = IMG_Load(file.c_str());
        ASSERT_TRUE(raw) << IMG_GetError();
        SDL_Surface* back = SDL_ConvertSurfaceFormat(raw, c.format, 0);
        SDL_FreeSurface(raw);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->w, c.w);
        ASSERT_EQ(back->h, c.h);
        int wrong = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                Uint8 r1, g1, b1, r2, g2, b2;
                SDL_GetRGB(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &r1, &g1, &b1);
                SDL_GetRGB(static_cast<Uint32*>(back->pixels)[y * (back->pitch / 4) + x], back->format, &r2, &g2, &b2);
                wrong += r1 != r2 || g1 != g2 || b1 != b2;
            }
        EXPECT_EQ(wrong, 0);
        SDL_FreeSurface(back);
        SDL_FreeSurface(s);
    }
    fs::remove(file);

    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGB888);
    std::string error;
    EXPECT_FALSE(writePng(s, "/nonexistent-folder/x.png", &error));
    EXPECT_EQ(error, "cannot open for writing");
    SDL_FreeSurface(s);
}

TEST(Png, WrittenOnAThreadWritesItsFrameAndTellsEachFailure) {
    const fs::path dir = fs::temp_directory_path() / ("lrc-pngw-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(s);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 200, 40, 10));
    PngWriter w;
    std::string error;
    ASSERT_TRUE(w.write(s, (dir / "a.png").string(), &error)) << error;
    // The game draws its next frame into the same surface once the writer is done with it.
    w.wait();
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
    ASSERT_TRUE(w.finish(&error)) << error;
    SDL_Surface* back = IMG_Load((dir / "a.png").c_str());
    ASSERT_TRUE(back) << IMG_GetError();
    Uint8 r, g, b;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_GetRGB(static_cast<Uint32*>(rgb->pixels)[359 * (rgb->pitch / 4) + 639], rgb->format, &r, &g, &b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{200, 40, 10}));
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(back);

    // A folder that is not there: told at once. A full disk: told by the next write, which
    // still writes its own file, or by finish.
    EXPECT_FALSE(w.write(s, "/nonexistent-folder/x.png", &error));
    EXPECT_EQ(error, "/nonexistent-folder/x.png: cannot open for writing");
    EXPECT_TRUE(w.write(s, "/dev/full", &error));
    error.clear();
    EXPECT_FALSE(w.write(s, (dir / "b.png").string(), &error));
    EXPECT_EQ(error, "/dev/full: write failed");
    EXPECT_TRUE(w.finish(&error));
    EXPECT_GT(fs::file_size(dir / "b.png"), 0u);
    EXPECT_TRUE(w.write(s, "/dev/full", &error));
    EXPECT_FALSE(w.finish(&error));
    EXPECT_TRUE(w.finish(&error)) << "a failure is told once";
    SDL_FreeSurface(s);

    // A surface handed over is freed by the writer, written or not (the sanitizer's leak check).
    SDL_Surface* owned = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888);
    EXPECT_TRUE(w.write(owned, (dir / "c.png").string(), &error, true));
    owned = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888);
    EXPECT_FALSE(w.write(owned, "/nonexistent-folder/y.png", &error, true));
    EXPECT_TRUE(w.finish(&error));
    EXPECT_GT(fs::file_size(dir / "c.png"), 0u);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace lrc
