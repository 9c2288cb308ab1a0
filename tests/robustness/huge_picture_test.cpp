// Pictures and particles scaled far beyond the screen by odd scene values: the
// software painter (headless runs, screenshots, machines without a graphics
// card) must not ask for a scratch surface of many gigabytes.
#include <SDL.h>
#include <SDL_image.h>

#include <nlohmann/json.hpp>

#include "common/particles.hpp"
#include "tests/robustness/robustness_fixture.hpp"

namespace lrc::robust {
namespace {

using json = nlohmann::json;

struct HugePictures : GameTest {
    /// The colour at the centre of the frame as drawn.
    SDL_Color centre() {
        const fs::path file = content.dir() / "frame.png";
        EXPECT_TRUE(display->savePng(e, file.string()));
        SDL_Color c{0, 0, 0, 0};
        if (SDL_Surface* raw = IMG_Load(file.c_str())) {
            if (SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0)) {
                Uint32 v = static_cast<const Uint32*>(s->pixels)[(s->h / 2) * (s->pitch / 4) + s->w / 2];
                c = {Uint8(v >> 16), Uint8(v >> 8), Uint8(v), 255};
                SDL_FreeSurface(s);
            }
            SDL_FreeSurface(raw);
        }
        return c;
    }
};

// A picture many times the screen's size is left out with one line; a flat colour or a picture a
// few times the screen's size is still drawn.
TEST_F(HugePictures, FarBeyondTheScreenAreLeftOutWithOneLine) {
    drawHeadless();
    ASSERT_TRUE(display->ok());
    const struct {
        const char* what;
        bool picture;
        float scale, rot;
        bool drawn;
    } cases[] = {
        {"a picture three times the screen", true, 3, 0, true},
        {"a picture 108 times the screen", true, 108, 0, false},
        {"turned", true, 108, 10, false},
        {"mirrored", true, -108, 0, false},
        {"a million times", true, 1e6f, 5, false},
        {"a flat colour 108 times the screen", false, 108, 0, true},
        {"a flat colour a million times, turned", false, 1e6f, 5, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        eventLog().clear();  // the same object path again: its line is due again
        json image = {{"type", "Image"}, {"color", "#ff0000"}};
        if (c.picture) image["sprite"] = "sprites/ui/panel.svg";
        json picture = {{"name", "Picture"}, {"size", {1920, 1080}}, {"scale", {c.scale, std::fabs(c.scale)}},
                        {"rot", c.rot}, {"components", {image}}};
        json scene = {{"objects", {{{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", {picture}}}}}};
        writeText(content.scene("Huge"), scene.dump());
        ASSERT_TRUE(loadSceneFile(e, content.scene("Huge")));
        e.frame(1.0f / 60);
        const std::size_t from = eventLog().entries().size();
        SDL_Color at = centre();
        centre();
        auto lines = errors(from);
        if (c.drawn) {
            EXPECT_GT(at.r, 150);
            EXPECT_LT(at.g, 100);
            EXPECT_EQ(lines, std::vector<std::string>{});
        } else if (c.picture) {
            ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
            EXPECT_NE(lines[0].find("shown by Canvas/Picture"), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find("too large to draw"), std::string::npos) << lines[0];
        }
    }
}

TEST_F(HugePictures, GiantTurningParticlesDoNotTakeTheMemory) {
    drawHeadless();
    ASSERT_TRUE(display->ok());
    GameObject& o = e.create("Sparks");
    auto& ps = o.add<ParticleSystem>();
    ps.sizeStart = ps.sizeEnd = 1000;
    ps.randomRotation = true;
    ps.speed = 0;
    ps.setStartColor({1, 0, 0, 1});
    ps.emit(5);
    e.frame(1.0f / 60);
    centre();
    ps.sizeStart = ps.sizeEnd = 0.5f;  // and ones of a normal size still draw
    ps.clear();
    ps.emit(5);
    e.frame(1.0f / 60);
    EXPECT_GT(centre().r, 100);
}

}  // namespace
}  // namespace lrc::robust
