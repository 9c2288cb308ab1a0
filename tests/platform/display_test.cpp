// The SDL display: what a frame shows, the picture caches, and the events that
// reach the pointer and the keyboard.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "common/audio.hpp"
#include "common/engine.hpp"
#include "common/input.hpp"
#include "common/particles.hpp"
#include "common/ui.hpp"
#include "platform/display.hpp"
#include "platform/painter.hpp"
#include "platform/svg.hpp"
#include "platform/texture_cache.hpp"

namespace lrc {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(LRC_TEST_DIR) / "platform" / "fixtures";

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Lets a failed check print the colour it found.
std::ostream& operator<<(std::ostream& os, Rgb c) { return os << '(' << c.r << ',' << c.g << ',' << c.b << ')'; }

// Compares channel by channel. The default tolerance leaves room for rounding in blending and
// rasterizing.
bool near(Rgb a, Rgb b, int tol = 4) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// A saved PNG read back, for pixel checks.
struct Png {
    // Stays null when the file cannot be loaded. w() and h() then give 0, so a size check placed
    // before at() stops the test before pixels are read.
    SDL_Surface* s = nullptr;
    explicit Png(const fs::path& file) {
        if (SDL_Surface* raw = IMG_Load(file.c_str())) {
            // Brings whatever the PNG held into one layout, with red in bits 16 to 23, green in 8
            // to 15 and blue in the lowest byte, which at() relies on.
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Png() { if (s) SDL_FreeSurface(s); }
    int w() const { return s ? s->w : 0; }
    int h() const { return s ? s->h : 0; }
    // Cuts the point to whole pixels without checking it against the size, so callers must stay
    // inside a loaded picture. The pitch counts bytes, hence the division by four to step over
    // rows of four-byte pixels.
    Rgb at(Vec2 p) const {
        int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        Uint32 v = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        return {int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255)};
    }
};

// The process id keeps test programs that run at once from overwriting each other's pictures.
const fs::path kTemp = fs::temp_directory_path() / ("lrc-display-test-" + std::to_string(getpid()));

// As a global environment it is torn down after the last test, so saved pictures remain available
// until then.
struct RemoveTemp : ::testing::Environment {
    void TearDown() override { fs::remove_all(kTemp); }
};
// Initializing this constant registers the environment before main starts. Googletest takes
// ownership and deletes it, so it must not be freed here.
const auto* const kRemoveTemp = ::testing::AddGlobalTestEnvironment(new RemoveTemp);

// Creating a folder that already exists does nothing, so callers can ask for any number of names
// and write to the path at once.
fs::path tempFile(const std::string& name) {
    fs::create_directories(kTemp);
    return kTemp / name;
}

// A canvas whose children are placed in screen pixels from the centre, y up.
struct Scene {
    Engine e;
    GameObject* canvas;
    // Asset roots, SVG sources and the event log are shared by the process. Each scene resets
    // them, or a test could find pictures and errors left by the one before.
    Scene() {
        setAssetRoots({kFixtures});
        forgetSvgSources();
        eventLog().clear();
        eventLog().echoErrors = false;
        canvas = &e.create("Canvas");
        canvas->add<Canvas>().fit(e.camera);
    }
    // Turns the echo back on for tests that do not use a Scene.
    ~Scene() { eventLog().echoErrors = true; }
    // Images are painted in the order they are made, so a later one covers an earlier one at the
    // same place. Without a sprite the image is a flat rectangle in its colour.
    Image& image(const std::string& name, Vec2 at, Vec2 size, const std::string& sprite = {}) {
        auto& o = e.create(name, canvas);
        o.localPosition = {at.x, at.y, 0};
        o.size = size;
        auto& im = o.add<Image>();
        im.sprite.path = sprite;
        return im;
    }
    // Flips y and moves the origin to the corner of a 1920x1080 picture: (-800, 400) becomes pixel
    // (160, 140).
    static Vec2 px(Vec2 local) { return {960 + local.x, 540 - local.y}; }
};

// Asks for both texts in one entry, here the picture's path and the object that wanted it.
// Counting them shows whether a failure is logged once or again with each frame.
int errorsMentioning(const std::string& a, const std::string& b) {
    int n = 0;
    for (auto& en : eventLog().entries())
        if (en.kind == "error" && en.text.find(a) != std::string::npos && en.text.find(b) != std::string::npos) ++n;
    return n;
}

TEST(Display, HeadlessScreenshotShowsEachKindOfImage) {
    Scene sc;
    sc.image("Flat", {-800, 400}, {100, 100}).color = {0.2f, 0.6f, 1.0f, 1};
    sc.image("Red", {-600, 400}, {100, 100}, "sprites/red.svg");
    sc.image("Tinted", {-400, 400}, {100, 100}, "sprites/white.svg").color = {1, 0.5f, 0, 1};
    sc.image("HalfAlpha", {-200, 400}, {100, 100}, "sprites/red.svg").color = {1, 1, 1, 0.5f};
    // Channels outside 0 to 1 must be cut to that range: {2, -1, 0.5, 3} has to come out as an
    // opaque (255, 0, 128).
    sc.image("Clamped", {0, 400}, {100, 100}).color = {2, -1, 0.5f, 3};
    // Off lies exactly on top of this one. The green expected here would turn red if the disabled
    // image were drawn.
    sc.image("Under", {200, 400}, {100, 100}).color = {0, 1, 0, 1};
    sc.image("Off", {200, 400}, {100, 100}, "sprites/red.svg").setEnabled(false);
    // Dim and Locked reach the same look in two ways, one through interactable and one through a
    // disabled Button. In both the white picture must read 100 in each channel.
    auto& dim = sc.image("Dim", {400, 400}, {100, 100}, "sprites/white.svg");
    dim.gameObject().add<Button>().interactable = false;
    auto& locked = sc.image("Locked", {600, 400}, {100, 100}, "sprites/white.svg");
    locked.gameObject().add<Button>().setEnabled(false);
    // Horizontal half from the left, vertical quarter from the top, radial quarter from the top clockwise.
    auto& hf = sc.image("HFill", {-800, 100}, {200, 100}, "sprites/white.svg");
    // Half of the 200 px width leaves local x from -900 to -800. The samples at -850 and -750 lie
    // on either side of that cut.
    hf.fillMethod = kFillHorizontal, hf.fillAmount = 0.5f;
    auto& vf = sc.image("VFill", {-500, 100}, {100, 200});
    // A quarter of 200 px is 50 px, and origin 1 puts it at the top, from y 150 to 200. So the
    // sample at y 170 is white and the one at y 100 is not.
    vf.fillMethod = kFillVertical, vf.fillAmount = 0.25f, vf.fillOrigin = 1;
    auto& rf = sc.image("RFill", {-200, 100}, {200, 200}, "sprites/white.svg");
    // Origin and direction keep their defaults. The quarter starting at the top and going
    // clockwise covers the top right quadrant, so the samples in two other quadrants must be
    // empty.
    rf.fillMethod = kFillRadial, rf.fillAmount = 0.25f;
    // Left half blue, right half green: stretched, turned a quarter counter-clockwise, mirrored.
    sc.image("Stretched", {100, 100}, {100, 100}, "sprites/halves.svg");
    // The turn brings the left half to the bottom, and the 200x100 picture stands 200 px high on
    // screen. That is why it is sampled 40 px above and below its centre, not beside it.
    sc.image("Turned", {400, 100}, {200, 100}, "sprites/halves.svg").gameObject().localRotation = 90;
    sc.image("Mirrored", {700, 100}, {200, 100}, "sprites/halves.svg").gameObject().localScale = {-1, 1, 1};
    // An object outside the canvas, in world units (108 px each).
    auto& world = sc.e.create("WorldBox");
    // With the camera at the origin, five units right and three down at 108 px each is pixel
    // (1500, 864).
    world.localPosition = {5, -3, 0};
    world.size = {1, 1};
    world.add<Image>().color = {1, 1, 0, 1};

    Display d(DisplayOptions{.headless = true});
    ASSERT_TRUE(d.ok());
    auto file = tempFile("kinds.png");
    ASSERT_TRUE(d.savePng(sc.e, file.string()));
    Png png(file);
    ASSERT_EQ(png.w(), 1920);
    ASSERT_EQ(png.h(), 1080);

    struct Case {
        const char* what;
        Vec2 at;
        Rgb want;
    };
    // The points lie well inside their areas, since smoothing mixes colours along the edges. The
    // background is black, so red at half alpha comes out as 128.
    const Case cases[] = {
        {"flat colour", Scene::px({-800, 400}), {51, 153, 255}},
        {"picture", Scene::px({-600, 400}), {255, 0, 0}},
        {"tint", Scene::px({-400, 400}), {255, 128, 0}},
        {"alpha", Scene::px({-200, 400}), {128, 0, 0}},
        {"clamped colour", Scene::px({0, 400}), {255, 0, 128}},
        {"disabled image not drawn", Scene::px({200, 400}), {0, 255, 0}},
        {"not interactable button dimmed", Scene::px({400, 400}), {100, 100, 100}},
        {"switched-off button dimmed", Scene::px({600, 400}), {100, 100, 100}},
        {"horizontal fill shown part", Scene::px({-850, 100}), {255, 255, 255}},
        {"horizontal fill cut part", Scene::px({-750, 100}), {0, 0, 0}},
        {"vertical fill from the top", Scene::px({-500, 170}), {255, 255, 255}},
        {"vertical fill cut below", Scene::px({-500, 100}), {0, 0, 0}},
        {"radial fill top right", Scene::px({-150, 150}), {255, 255, 255}},
        {"radial fill top left empty", Scene::px({-250, 150}), {0, 0, 0}},
        {"radial fill bottom right empty", Scene::px({-150, 50}), {0, 0, 0}},
        {"stretched left", Scene::px({75, 100}), {0, 0, 255}},
        {"stretched right", Scene::px({125, 100}), {0, 255, 0}},
        {"turned: left half now below", Scene::px({400, 60}), {0, 0, 255}},
        {"turned: right half now above", Scene::px({400, 140}), {0, 255, 0}},
        {"mirrored left", Scene::px({650, 100}), {0, 255, 0}},
        {"mirrored right", Scene::px({750, 100}), {0, 0, 255}},
        {"world object", sc.e.camera.worldToScreen({5, -3}), {255, 255, 0}},
        {"background", {960, 900}, {0, 0, 0}},
    };
    for (auto& c : cases) EXPECT_TRUE(near(png.at(c.at), c.want)) << c.what << ": got " << png.at(c.at);
}

TEST(Display, MissingOrBrokenPictureDrawsPlaceholderAndLogsOnce) {
    Scene sc;
    // Black at a tenth of full alpha would hardly show, so finding the placeholder here means that
    // it does not take on the image's own colour.
    sc.image("Missing", {-300, 0}, {120, 120}, "sprites/nope.svg").color = {0, 0, 0, 0.1f};
    sc.image("Broken", {300, 0}, {120, 120}, "sprites/broken.svg");
    Display d(DisplayOptions{.headless = true});
    // This extra frame comes before the one savePng draws, so each picture is asked for more than
    // once while a single error line is still expected.
    d.render(sc.e);
    auto file = tempFile("placeholder.png");
    ASSERT_TRUE(d.savePng(sc.e, file.string()));
    Png png(file);
    // The placeholder shows magenta or grey depending on the point, so either colour is accepted.
    auto isPlaceholder = [](Rgb c) { return near(c, {255, 0, 255}) || near(c, {128, 128, 128}); };
    for (Vec2 at : {Scene::px({-300, 0}), Scene::px({-330, 30}), Scene::px({300, 0})})
        EXPECT_TRUE(isPlaceholder(png.at(at))) << "at " << at.x << "," << at.y << ": " << png.at(at);
    EXPECT_EQ(errorsMentioning("sprites/nope.svg", "Canvas/Missing"), 1);
    EXPECT_EQ(errorsMentioning("sprites/broken.svg", "Canvas/Broken"), 1);
}

TEST(Display, TextIsDrawnInItsColourAndAlignment) {
    Scene sc;
    // The box spans local x from -600 to 600, much wider than the words. The end away from the
    // alignment therefore has to stay empty.
    auto mk = [&](const char* name, float y, int align) {
        auto& o = sc.e.create(name, sc.canvas);
        o.localPosition = {0, y, 0};
        o.size = {1200, 120};
        auto& t = o.add<Text>();
        t.text = "Hello rescue";
        t.fontSize = 80;
        t.color = {1, 0.5f, 0, 1};
        t.align = align;
    };
    mk("Left", 300, 0);
    mk("Right", -300, 2);
    Display d(DisplayOptions{.headless = true});
    auto file = tempFile("text.png");
    ASSERT_TRUE(d.savePng(sc.e, file.string()));
    Png png(file);
    // Counts text-coloured pixels in a band of the rectangle (local x from x0 to x1, around y).
    auto inked = [&](float y, float x0, float x1) {
        // Takes every second pixel within 40 px of the line. Smoothed letter edges mix with the
        // background, so the count mainly rests on the solid parts of the strokes.
        int n = 0;
        for (float x = x0; x < x1; x += 2)
            for (float dy = -40; dy <= 40; dy += 2)
                if (near(png.at(Scene::px({x, y + dy})), {255, 128, 0}, 10)) ++n;
        return n;
    };
    // 50 is a low floor that tells real letters from stray pixels without depending on the exact
    // shape of the font.
    EXPECT_GT(inked(300, -600, -300), 50) << "left-aligned text starts at the left edge";
    EXPECT_EQ(inked(300, 300, 600), 0);
    EXPECT_GT(inked(-300, 300, 600), 50) << "right-aligned text ends at the right edge";
    EXPECT_EQ(inked(-300, -600, -300), 0);
}

TEST(Display, ParticlesAreDrawnWhereTheyAre) {
    Scene sc;
    auto& o = sc.e.create("Sparks");
    o.localPosition = {-5, -3, 0};
    auto& ps = o.add<ParticleSystem>();
    // With no automatic start, no speed and one constant size, the particles come from emit alone
    // and stay put, so the pixel to look at is known.
    ps.playOnAwake = false;
    ps.speed = 0;
    ps.sizeStart = ps.sizeEnd = 1;
    ps.setStartColor({0, 1, 1, 1});
    ps.emit(3);
    ASSERT_FALSE(ps.particles().empty());
    Display d(DisplayOptions{.headless = true});
    auto file = tempFile("particles.png");
    ASSERT_TRUE(d.savePng(sc.e, file.string()));
    Png png(file);
    // Uses the particle's own position, since the emitter may place it away from the object's
    // centre.
    Rgb c = png.at(sc.e.camera.worldToScreen(ps.particles()[0].position));
    // Red can be checked exactly because cyan on black has none. Green and blue get a lower limit,
    // as soft edges may darken them.
    EXPECT_EQ(c.r, 0);
    EXPECT_GT(c.g, 200) << c;
    EXPECT_GT(c.b, 200) << c;
    EXPECT_TRUE(near(png.at(sc.e.camera.worldToScreen({-5, -1})), {0, 0, 0})) << "a dot one world unit wide";
}

TEST(Display, PaintOrderIsTheRaycastOrderPlusParticles) {
    Scene sc;
    auto& top = sc.e.create("TopCanvas");
    // Made before images A and B but sorted at 5, so its image must come after theirs.
    top.add<Canvas>().sortingOrder = 5;
    top.add<Image>();
    sc.image("A", {0, 0}, {10, 10});
    auto& fx = sc.e.create("Fx", sc.canvas);
    auto& ps = fx.add<ParticleSystem>();
    ps.playOnAwake = false;
    ps.emit(1);
    sc.image("B", {0, 0}, {10, 10});
    // drawOrder does not list the particle object, so with Fx taken out the two lists must agree
    // entry by entry. The size check then shows that Fx was added exactly once.
    std::vector<GameObject*> want = drawOrder(sc.e), got;
    for (GameObject* o : paintOrder(sc.e))
        if (o != &fx) got.push_back(o);
    EXPECT_EQ(got, want);
    auto all = paintOrder(sc.e);
    ASSERT_EQ(all.size(), want.size() + 1);
    EXPECT_EQ(all[1]->name(), "Fx") << "particles between the images around them";
}

TEST(Display, PicturesAreRasterizedOncePerShownSizeAndEvictedWhenUnused) {
    Scene sc;
    auto& a = sc.image("A", {-300, 0}, {100, 100}, "sprites/red.svg");
    sc.image("B", {300, 0}, {100, 100}, "sprites/red.svg");
    Display d(DisplayOptions{.headless = true});
    d.render(sc.e);
    EXPECT_EQ(d.stats().rasterized, 1) << "two copies at one size share a texture";
    for (int i = 0; i < 5; ++i) d.render(sc.e);
    EXPECT_EQ(d.stats().rasterized, 1) << "never re-rasterized per frame";
    // A growing picture: near sizes in motion share one texture, a size at rest gets its own.
    a.gameObject().localScale = {1.013f, 1.013f, 1};
    d.render(sc.e);
    EXPECT_EQ(d.stats().rasterized, 2);
    a.gameObject().localScale = {1.017f, 1.017f, 1};
    d.render(sc.e);
    EXPECT_EQ(d.stats().rasterized, 2) << "101.3 and 101.7 px share a texture";
    // 150 px is too far from the sizes near 101 px to share their texture, so one more rasterizing
    // is due.
    a.gameObject().localScale = {1.5f, 1.5f, 1};
    d.render(sc.e);
    EXPECT_EQ(d.stats().rasterized, 3);

    // With a budget of zero bytes any texture is over it, which makes eviction visible without
    // filling memory.
    d.setTextureBudget(0);
    d.render(sc.e);
    // Opaque pictures held packed are copied from there and need no texture at all.
    EXPECT_LE(d.stats().cachedPictures, 1) << "headless over its budget: at most the picture drawn last stays";
    a.gameObject().setActive(false);
    d.render(sc.e);
    EXPECT_LE(d.stats().cachedPictures, 1);
    a.gameObject().setActive(true);
    d.setTextureBudget(std::size_t(64) << 20);
    d.dropTextures();
    // A now shows at 150 px and B at 100 px, so the one SVG file counts as two cached pictures.
    d.render(sc.e);
    EXPECT_EQ(d.stats().cachedPictures, 2) << "after a device reset both sizes come back";
}

TEST(Display, PicturesEvictedWhileDrawingComeBackTheSame) {
    // Pictures drawn every way the painter can: plain, tinted, turned, mirrored, filled.
    auto scene = [](Scene& sc) {
        sc.image("Red", {-600, 300}, {300, 200}, "sprites/red.svg");
        sc.image("Tinted", {-200, 300}, {300, 200}, "sprites/white.svg").color = {1, 0.5f, 0, 0.7f};
        sc.image("Stripe", {200, 300}, {400, 200}, "sprites/stripe.svg");
        sc.image("Turned", {-600, -200}, {400, 200}, "sprites/halves.svg").gameObject().localRotation = 30;
        sc.image("Mirrored", {-100, -200}, {400, 200}, "sprites/halves.svg").gameObject().localScale = {-1, 1, 1};
        auto& rf = sc.image("RFill", {400, -200}, {300, 300}, "sprites/stripe.svg");
        rf.fillMethod = kFillRadial, rf.fillAmount = 0.6f;
    };
    auto bytes = [](const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Two equal scenes are drawn, one with room for all its pictures and one with no budget at
    // all. The saved files must agree byte for byte, so eviction may cost time but not change a
    // pixel.
    Scene roomy, tight;
    scene(roomy);
    scene(tight);
    Display a(DisplayOptions{.headless = true}), b(DisplayOptions{.headless = true});
    a.setTextureBudget(std::size_t(256) << 20);
    b.setTextureBudget(0);
    ASSERT_TRUE(a.savePng(roomy.e, tempFile("kept.png").string()));
    ASSERT_TRUE(b.savePng(tight.e, tempFile("evicted1.png").string()));
    // Noted after the first tight screenshot. From then on a picture that returns has to come from
    // its packed copy, so this number must not rise.
    const int rasters = b.stats().rasterized;
    EXPECT_LT(b.stats().cachedPictures, a.stats().cachedPictures) << "pictures evicted as they were drawn";
    ASSERT_TRUE(b.savePng(tight.e, tempFile("evicted2.png").string()));
    EXPECT_EQ(b.stats().rasterized, rasters) << "the second screenshot unpacks, rasterizes nothing";
    const std::string kept = bytes(tempFile("kept.png"));
    // Two files that could not be read would both give an empty string and pass as equal, so the
    // reference is checked first.
    EXPECT_FALSE(kept.empty());
    EXPECT_EQ(bytes(tempFile("evicted1.png")), kept);
    EXPECT_EQ(bytes(tempFile("evicted2.png")), kept);
}

TEST(Display, AfterAScreenshotTheScenesOtherPicturesArePreparedAndLookTheSame) {
    Scene sc;
    sc.image("Shown", {-300, 0}, {400, 300}, "sprites/halves.svg");
    auto& later = sc.image("Later", {300, 0}, {400, 300}, "sprites/stripe.svg").gameObject();
    later.setActive(false);
    Display d(DisplayOptions{.headless = true});
    ASSERT_TRUE(d.savePng(sc.e, tempFile("first.png").string()));
    // The hidden picture comes from the worker while frames go on, never drawn meanwhile.
    for (int i = 0; i < 400 && d.stats().rasterized < 2; ++i) {
        // 400 waits of 5 ms give the worker at least two seconds. If it never delivers, the loop
        // ends and the expectation below fails instead of hanging.
        SDL_Delay(5);
        d.render(sc.e);
    }
    EXPECT_EQ(d.stats().rasterized, 2) << "the hidden picture was prepared";
    later.setActive(true);
    ASSERT_TRUE(d.savePng(sc.e, tempFile("second.png").string()));
    EXPECT_EQ(d.stats().rasterized, 2) << "and not rasterized again when shown";

    // The same frame drawn by a display that never had a worker.
    Display plain(DisplayOptions{.headless = true});
    plain.render(sc.e);
    const SDL_Surface* want = plain.frameSurface();
    Png got(tempFile("second.png"));
    ASSERT_EQ(got.w(), want->w);
    // A counter gives one number on failure, where an expectation for each pixel could print some
    // two million messages. The comparison allows no tolerance at all.
    int wrong = 0;
    for (int y = 0; y < want->h; ++y)
        for (int x = 0; x < want->w; ++x) {
            // Reads the frame as four-byte pixels in the layout Png converts to, and leaves the
            // top byte out of the comparison.
            Uint32 v = static_cast<const Uint32*>(want->pixels)[y * (want->pitch / 4) + x];
            Rgb a = got.at({static_cast<float>(x), static_cast<float>(y)});
            wrong += a.r != int((v >> 16) & 255) || a.g != int((v >> 8) & 255) || a.b != int(v & 255);
        }
    EXPECT_EQ(wrong, 0);
}

TEST(Display, DrawsOnlyWhenSomethingVisibleChanged) {
    // Each change alone must make the next renderIfChanged draw, and the frame after it not.
    struct Case {
        const char* what;
        // All changes share one signature, so that a single table can hold them whichever object
        // they touch.
        std::function<void(Scene&, Image&, Text&, ParticleSystem&)> change;
    };
    const Case cases[] = {
        {"position", [](Scene&, Image& im, Text&, ParticleSystem&) { im.gameObject().localPosition.x += 1; }},
        {"parent scale", [](Scene& sc, Image&, Text&, ParticleSystem&) { sc.canvas->localScale.x = 1.01f; }},
        {"size", [](Scene&, Image& im, Text&, ParticleSystem&) { im.gameObject().size.y += 1; }},
        {"colour", [](Scene&, Image& im, Text&, ParticleSystem&) { im.color.a = 0.5f; }},
        {"fill", [](Scene&, Image& im, Text&, ParticleSystem&) { im.fillMethod = kFillRadial, im.fillAmount = 0.5f; }},
        {"picture", [](Scene&, Image& im, Text&, ParticleSystem&) { im.sprite.path = "sprites/white.svg"; }},
        {"image off", [](Scene&, Image& im, Text&, ParticleSystem&) { im.setEnabled(false); }},
        {"hidden", [](Scene&, Image& im, Text&, ParticleSystem&) { im.gameObject().setActive(false); }},
        {"button dimmed", [](Scene&, Image& im, Text&, ParticleSystem&) { im.gameObject().get<Button>()->interactable = false; }},
        {"text", [](Scene&, Image&, Text& t, ParticleSystem&) { t.text = "Bye"; }},
        {"text colour", [](Scene&, Image&, Text& t, ParticleSystem&) { t.color.r = 1; }},
        {"font size", [](Scene&, Image&, Text& t, ParticleSystem&) { t.fontSize = 50; }},
        {"particle", [](Scene&, Image&, Text&, ParticleSystem& ps) { ps.emit(1); }},
        {"camera", [](Scene& sc, Image&, Text&, ParticleSystem&) { sc.e.camera.position.x = 0.5f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets its own scene and display, so one change can neither cause nor hide the
        // redraw expected of another.
        Scene sc;
        auto& im = sc.image("Pic", {0, 0}, {100, 100}, "sprites/red.svg");
        // The "button dimmed" row fetches this component, so it has to be there before the first
        // frame.
        im.gameObject().add<Button>();
        auto& label = sc.e.create("Label", sc.canvas);
        label.size = {400, 100};
        auto& text = label.add<Text>();
        text.text = "Hi";
        auto& fx = sc.e.create("Fx", sc.canvas);
        auto& ps = fx.add<ParticleSystem>();
        // A system that started by itself would emit particles, and the frame meant to show no
        // change would then have a reason to draw.
        ps.playOnAwake = false;
        Display d(DisplayOptions{.headless = true});
        EXPECT_TRUE(d.renderIfChanged(sc.e)) << "the first frame draws";
        EXPECT_FALSE(d.renderIfChanged(sc.e)) << "nothing changed";
        c.change(sc, im, text, ps);
        EXPECT_TRUE(d.renderIfChanged(sc.e));
        EXPECT_FALSE(d.renderIfChanged(sc.e));
        d.invalidate();
        EXPECT_TRUE(d.renderIfChanged(sc.e)) << "an exposed window draws again";
    }
}

TEST(Display, SizeStepsKeepOneTexturePerPicture) {
    struct Case {
        // px is the size wanted, base the size from which the steps are counted, and step the size
        // to rasterize.
        int px, base, step;
    };
    // Each step is half as large again as the one below: from 16 come 24 and 36, so 17 takes 24
    // and 25 takes 36. Steps also go down from the base, where 1152 / 1.5 = 768 serves a wanted
    // 700. A wanted size of 0 gives 1, so no picture is ever empty.
    for (Case c : {Case{1, 16, 2}, {16, 16, 16}, {17, 16, 24}, {24, 16, 24}, {25, 16, 36}, {100, 16, 122},
                   {1080, 16, 1384}, {1152, 1152, 1152}, {1153, 1152, 1728}, {700, 1152, 768}, {0, 0, 1}})
        EXPECT_EQ(sizeStep(c.px, c.base), c.step) << c.px << " from " << c.base;

    // A renderer that scales: a popping picture rasterizes at most a step above each size it
    // grows through, and keeps one texture; shrinking back makes none.
    Scene sc;
    auto& a = sc.image("A", {0, 0}, {100, 100}, "sprites/red.svg");
    Display d(DisplayOptions{.headless = true});
    // Switched on by hand, because a headless display otherwise makes a texture for each size at
    // rest, as the test of shown sizes above expects.
    d.setSizeSteps(true);
    // These scale a 100 px picture. At 1.1 the 114 px texture is still large enough, at 1.2 it is
    // not and 171 px is made; the smaller sizes that follow all fit in that one.
    for (float k : {0.1f, 0.3f, 0.6f, 0.9f, 1.1f, 1.2f, 1.0f, 0.5f, 1.0f}) {
        a.gameObject().localScale = {k, k, 1};
        d.render(sc.e);
    }
    EXPECT_EQ(d.stats().cachedPictures, 1);
    EXPECT_LE(d.stats().rasterized, 5) << "10 -> 34 -> 76 -> 114 -> 171: a step at a time, not every size";

    // A picture first asked for at rest gets its own size, not the step above it; growing
    // past it takes the next step from there.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    // The cache needs a renderer to create its textures. Nothing is drawn here, so a small
    // software one is enough.
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    {
        // The block ends the cache before the renderer is destroyed, since textures belong to
        // their renderer and must not be used after it.
        SpriteCache cache(r);
        cache.stepSizes = true;
        struct Ask {
            int w, h, gotW, gotH;
        };
        // The first request is kept at 300x200. 360x240 is larger, so both sides grow by 1.5 to
        // 450x300, and the two smaller requests after it are served by that same texture.
        for (Ask a : {Ask{300, 200, 300, 200}, {360, 240, 450, 300}, {300, 200, 450, 300}, {120, 80, 450, 300}}) {
            const CachedTexture* c = cache.get("sprites/halves.svg", a.w, a.h);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->w, a.gotW) << a.w << "x" << a.h;
            EXPECT_EQ(c->h, a.gotH) << a.w << "x" << a.h;
        }
        // The larger texture took the place of the first one instead of being kept beside it.
        EXPECT_EQ(cache.store().count(), 1);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

TEST(Display, TwoHundredSpritesRenderInAFewMilliseconds) {
    Scene sc;
    const char* sprites[] = {"sprites/ui/btn_play.svg", "sprites/ui/btn_home.svg", "sprites/fx/star.svg",
                             "sprites/truck/part1.svg"};
    // Has to come after the scene is built, because the Scene constructor points the asset root at
    // the fixtures.
    setAssetRoots({LRC_CONTENT_DIR});
    for (int i = 0; i < 200; ++i) {
        // Lays out ten rows of twenty, from (-860, -450) to (850, 450). The spacing of 90 and 100
        // px is less than the 128 px size, so neighbouring boxes overlap.
        auto& im = sc.image("S" + std::to_string(i), {float(i % 20) * 90 - 860, float(i / 20) * 100 - 450},
                            {128, 128}, sprites[i % 4]);
        im.preserveAspect = true;
        // Twenty of the pictures are turned, which costs more to draw but must not add a texture,
        // as the count of four below shows.
        if (i % 10 == 0) im.gameObject().localRotation = 15;
    }
    Display d(DisplayOptions{.headless = true});
    auto t0 = std::chrono::steady_clock::now();
    // Timed apart from the rest, since the first frame also reads and rasterizes the pictures.
    d.render(sc.e);
    double first = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const int n = 20;
    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) d.render(sc.e);
    double each = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / n;
    std::printf("200 sprites headless: first frame %.1f ms (rasterizing), then %.2f ms a frame\n", first, each);
    RecordProperty("frame_ms", std::to_string(each));
    // One rasterizing for each of the four files, however many copies are shown and however many
    // frames have gone by.
    EXPECT_EQ(d.stats().rasterized, 4);
#if !defined(__SANITIZE_ADDRESS__)
    // Not checked under AddressSanitizer, which slows the drawing down. The time is still printed
    // and recorded there.
    EXPECT_LT(each, 25.0);
#endif
}

// --- a window on SDL's dummy video driver ---------------------------------------------

struct Recorder : Behaviour<Recorder> {
    static constexpr const char* kTypeName = "Recorder";
    static void describe(Describe<Recorder>&) {}
    // Holds the positions as the game receives them, after the display has converted them from
    // window pixels.
    std::vector<Vec2> downs, ups;
    void onPointerDown(const PointerEvent& e) override { downs.push_back(e.screen); }
    void onPointerUp(const PointerEvent& e) override { ups.push_back(e.screen); }
};

// Adds a display with a 960x540 window, half the logical size each way. Target fills the screen so
// that presses anywhere reach the recorder. Events wait in SDL's queue and take effect when a test
// calls pollEvents.
struct Windowed : Scene {
    std::unique_ptr<Display> d;
    Recorder* rec = nullptr;
    Windowed() {
        // Set before the Display is made, because SDL reads the variable when its video starts.
        // With the dummy driver no screen is needed.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        d = std::make_unique<Display>(DisplayOptions{.windowW = 960, .windowH = 540});
        auto& target = image("Target", {0, 0}, {1920, 1080});
        rec = &target.gameObject().add<Recorder>();
    }
    void push(SDL_Event ev) { SDL_PushEvent(&ev); }
    // Takes window pixels, not logical ones. The last argument names the device: 0 for a plain
    // mouse, SDL_TOUCH_MOUSEID for the mouse event SDL derives from a touch.
    void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event ev{};
        ev.type = type;
        ev.button.windowID = SDL_GetWindowID(d->window());
        ev.button.which = which;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.x = x;
        ev.button.y = y;
        push(ev);
    }
    void window(Uint8 what) {
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.windowID = SDL_GetWindowID(d->window());
        ev.window.event = what;
        push(ev);
    }
    void key(SDL_Keycode k) {
        SDL_Event ev{};
        ev.type = SDL_KEYDOWN;
        ev.key.windowID = SDL_GetWindowID(d->window());
        ev.key.keysym.sym = k;
        push(ev);
    }
};

TEST(DisplayWindow, LargePictureShowsAsDraftFirstThenInFull) {
    Windowed w;
    w.image("Backdrop", {0, 0}, {1920, 1080}, "sprites/red.svg");
    w.d->render(w.e);
    EXPECT_EQ(w.d->stats().rasterized, 1) << "the quick small draft";
    EXPECT_EQ(w.d->stats().standIns, 1);
    // Full size from the background worker a few frames later.
    for (int i = 0; i < 1000 && (w.d->stats().standIns || w.d->stats().rastersPending); ++i) {
        // Waits up to 1000 times 5 ms. Both counters have to reach zero, one for drafts still
        // shown and one for full-size pictures still being made.
        SDL_Delay(5);
        w.d->render(w.e);
    }
    EXPECT_EQ(w.d->stats().rasterized, 2);
    for (int i = 0; i < 3; ++i) w.d->render(w.e);
    EXPECT_EQ(w.d->stats().rasterized, 2) << "and never again";
}

// Whole frames one after another go straight to the window, a partial one after them first
// redraws the canvas: whichever way a frame came, the window shows what a fresh whole
// drawing shows.
TEST(DisplayWindow, FramesDrawnWholeOrInPartsShowTheSame) {
    Windowed w;
    ASSERT_TRUE(w.d->ok());
    // Moving Big changes a large part of the frame and moving Small a little of it, so the steps
    // below lead through different ways of drawing.
    auto& big = w.image("Big", {-300, 0}, {900, 700}, "sprites/halves.svg").gameObject();
    auto& small = w.image("Small", {600, 300}, {80, 80}, "sprites/red.svg").gameObject();
    // SDL owns the window's surface, so it is not freed here.
    SDL_Surface* screen = SDL_GetWindowSurface(w.d->window());
    ASSERT_NE(screen, nullptr);
    auto shot = [&] {
        // Copied because the next frame draws over the window's surface. The copy is this test's
        // own, and the pointer's deleter frees it.
        SDL_Surface* c = SDL_ConvertSurfaceFormat(screen, SDL_PIXELFORMAT_ARGB8888, 0);
        return std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>(c, SDL_FreeSurface);
    };
    // Counts pixels in which some colour channel is off by more than 8. The break stops a pixel
    // from being counted again for its next channel.
    auto differing = [](const SDL_Surface* a, const SDL_Surface* b) {
        int n = 0;
        for (int y = 0; y < a->h; ++y)
            for (int x = 0; x < a->w; ++x) {
                Uint32 p = static_cast<const Uint32*>(a->pixels)[y * (a->pitch / 4) + x];
                Uint32 q = static_cast<const Uint32*>(b->pixels)[y * (b->pitch / 4) + x];
                for (int k = 0; k < 24; k += 8)
                    if (std::abs(int((p >> k) & 255) - int((q >> k) & 255)) > 8) {
                        ++n;
                        break;
                    }
            }
        return n;
    };
    // The repeats put two changes of one kind in a row, and the last step returns to a big move
    // after small ones. The first letter picks the picture to move, so a new step must start with
    // b to move Big.
    const char* steps[] = {"big moves", "big moves again", "small moves", "small moves again", "big moves"};
    // Every picture at full size first: drafts would differ from frame to frame.
    for (int i = 0; i < 1000 && (i == 0 || w.d->stats().standIns || w.d->stats().rastersPending); ++i) {
        // The test for i == 0 forces a first frame: before anything is drawn no draft or pending
        // picture is counted, and the loop would end at once.
        SDL_Delay(2);
        w.d->render(w.e);
    }
    for (const char* step : steps) {
        SCOPED_TRACE(step);
        (step[0] == 'b' ? big : small).localPosition.x += 37;
        ASSERT_TRUE(w.d->renderIfChanged(w.e));
        auto drawn = shot();
        // Asks for a whole frame although nothing has moved, to compare with the one drawn because
        // of the change.
        w.d->invalidate();
        w.d->render(w.e);
        w.d->invalidate();
        w.d->render(w.e);  // the second of two whole frames: straight to the window
        auto whole = shot();
        EXPECT_EQ(differing(drawn.get(), whole.get()), 0);
        // Back to drawing on change, the canvas stale after the straight frames: the first
        // small change redraws it whole, the second draws only around the picture.
        const int partial = w.d->stats().partialFrames;
        for (int k = 0; k < 2; ++k) {
            small.localPosition.y -= 5;
            ASSERT_TRUE(w.d->renderIfChanged(w.e));
        }
        EXPECT_EQ(w.d->stats().partialFrames, partial + 1);
        auto after = shot();
        w.d->invalidate();
        w.d->render(w.e);
        w.d->render(w.e);
        EXPECT_EQ(differing(after.get(), shot().get()), 0) << "a partial frame after whole ones";
    }
    EXPECT_GT(w.d->stats().partialFrames, 0);
}

TEST(DisplayWindow, MouseAndTouchReachOnePointerInLogicalPixels) {
    Windowed w;
    ASSERT_TRUE(w.d->ok());
    // Window positions are doubled on their way to the game, so (480, 270) must arrive as (960,
    // 540).
    w.mouse(SDL_MOUSEBUTTONDOWN, 480, 270);
    w.mouse(SDL_MOUSEBUTTONUP, 240, 135);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // Finger positions are fractions of the window, so this touch is at its centre. The second
    // press must arrive at x 200, from the mouse event at 100, which shows which of the two was
    // used.
    finger.tfinger.x = finger.tfinger.y = 0.5f;
    w.push(finger);
    w.mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID);
    // One call handles all the events queued above, and true means that nobody has asked to quit.
    EXPECT_TRUE(w.d->pollEvents(w.e));
    ASSERT_EQ(w.rec->downs.size(), 2u) << "a touch counts once (as its mouse event)";
    EXPECT_NEAR(w.rec->downs[0].x, 960, 2);
    EXPECT_NEAR(w.rec->downs[0].y, 540, 2);
    ASSERT_EQ(w.rec->ups.size(), 1u);
    EXPECT_NEAR(w.rec->ups[0].x, 480, 2);
    EXPECT_NEAR(w.rec->downs[1].x, 200, 2);
}

TEST(DisplayWindow, KeysArriveByLowercaseNameAndBackIsEscape) {
    Windowed w;
    // The back key of Android has to arrive as "escape", so the game can listen for one name.
    w.key(SDLK_AC_BACK);
    w.key(SDLK_SPACE);
    w.key(SDLK_a);
    w.d->pollEvents(w.e);
    for (const char* k : {"escape", "space", "a"}) EXPECT_TRUE(keyboard().wasPressed(k)) << k;
}

TEST(DisplayWindow, LosingFocusPausesTheListenerAndRegainingRestoresIt) {
    // Starts once with the listener running and once with it already paused. Without the second
    // round, a display that simply unpaused on return would pass.
    for (bool before : {false, true}) {
        Windowed w;
        setListenerPaused(before);
        w.window(SDL_WINDOWEVENT_FOCUS_LOST);
        w.d->pollEvents(w.e);
        EXPECT_TRUE(w.d->backgrounded());
        EXPECT_TRUE(listenerPaused());
        // Focus returns while the window is still minimized. Lost focus and minimizing each keep
        // the display in the background, so both have to end first.
        w.window(SDL_WINDOWEVENT_MINIMIZED);
        w.window(SDL_WINDOWEVENT_FOCUS_GAINED);
        w.d->pollEvents(w.e);
        EXPECT_TRUE(w.d->backgrounded()) << "still minimized";
        w.window(SDL_WINDOWEVENT_RESTORED);
        w.d->pollEvents(w.e);
        EXPECT_FALSE(w.d->backgrounded());
        EXPECT_EQ(listenerPaused(), before) << "the listener goes back to how it was";
        // The pause is global, so it is cleared here for the tests that follow.
        setListenerPaused(false);
    }
}

TEST(DisplayWindow, QuitEndsAndScreenshotIsLogicalSize) {
    Windowed w;
    w.image("Red", {0, 0}, {200, 200}, "sprites/red.svg");
    auto file = tempFile("window.png");
    // The window measures 960x540, but the picture has to come out at the logical 1920x1080
    // whatever the window's size.
    ASSERT_TRUE(w.d->savePng(w.e, file.string()));
    Png png(file);
    EXPECT_EQ(png.w(), 1920);
    EXPECT_EQ(png.h(), 1080);
    EXPECT_TRUE(near(png.at({960, 540}), {255, 0, 0})) << png.at({960, 540});
    SDL_Event q{};
    q.type = SDL_QUIT;
    w.push(q);
    // A false result is how a quit request reaches the caller, whose loop should end on it.
    EXPECT_FALSE(w.d->pollEvents(w.e));
}

}  // namespace
}  // namespace lrc
