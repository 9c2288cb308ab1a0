// Pictures rasterized off the main thread: the worker itself, drafts while a picture is on
// its way, screenshots that wait for it, and a scene prepared while the one before shows.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include "tests/platform/same_pixels.hpp"
#include "common/engine.hpp"
#include "common/log.hpp"
#include "common/registry.hpp"
#include "common/scene_loader.hpp"
#include "common/ui.hpp"
#include "platform/display.hpp"
#include "platform/painter.hpp"
#include "platform/raster_worker.hpp"
#include "platform/scene_pictures.hpp"
#include "platform/svg.hpp"

namespace lrc {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(LRC_TEST_DIR) / "platform" / "fixtures";

std::string fixture(const std::string& name) {
    std::ifstream in(kFixtures / "sprites" / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(RasterWorker, GivesTheSamePixelsAsTheCallersThreadAndFinishesOnDemand) {
    const std::string text = fixture("halves.svg");
    std::string why;
    SDL_Surface* here = rasterizeSvg(text, 37, 23, &why);
    ASSERT_NE(here, nullptr) << why;
    // No threads: finish() rasterizes on the caller; two: a worker does, or finish() takes it first.
    for (int threads : {0, 2}) {
        RasterWorker w(threads);
        w.submit("a", text, 37, 23, false);
        w.submit("a", text, 37, 23, true);  // the same key is queued once
        w.submit("broken", fixture("broken.svg"), 16, 16, true);
        EXPECT_TRUE(w.pending("a"));
        w.finish("a");
        w.finish("broken");
        w.finish("never submitted");
        auto done = w.take();
        ASSERT_EQ(done.size(), 2u) << threads << " threads";
        for (auto& r : done) {
            if (r.key == "a") EXPECT_TRUE(samePixels(r.pixels, here)) << threads << " threads";
            else EXPECT_TRUE(r.pixels == nullptr && !r.problem.empty()) << "a broken picture says why";
            if (r.pixels) SDL_FreeSurface(r.pixels);
        }
        EXPECT_TRUE(w.idle());
        EXPECT_FALSE(w.pending("a"));
    }
    SDL_FreeSurface(here);
}

TEST(RasterWorker, PacksWhatNoFrameWaitsFor) {
    const std::string text = fixture("halves.svg");
    std::string why;
    SDL_Surface* here = rasterizeSvg(text, 37, 23, &why);
    ASSERT_NE(here, nullptr) << why;
    std::vector<Uint32> back(37 * 23);
    RasterWorker w(0, RasterWorker::Pack::also);
    w.submit("wanted", text, 37, 23, true);
    w.submit("ahead", text, 37, 23, false, false);
    w.submit("asked later", text, 37, 23, false, false);
    w.submit("asked later", text, 37, 23, true);  // a frame now waits for what was prepared ahead
    for (const char* k : {"wanted", "ahead", "asked later"}) w.finish(k);
    for (auto& r : w.take()) {
        const bool pixels = r.key != "ahead";
        EXPECT_EQ(r.pixels != nullptr, pixels) << r.key;
        if (r.pixels) {
            EXPECT_TRUE(samePixels(r.pixels, here)) << r.key;
        }
        ASSERT_FALSE(r.packed.empty()) << r.key << ": packed either way";
        r.packed.unpack(back.data(), 37 * 4);
        for (int y = 0; y < 23; ++y)
            ASSERT_EQ(0, std::memcmp(&back[y * 37], static_cast<Uint8*>(here->pixels) + y * here->pitch, 37 * 4))
                << r.key << " row " << y;
        if (r.pixels) SDL_FreeSurface(r.pixels);
    }
    SDL_FreeSurface(here);
}

// Large rasters run one at a time on the workers: the rest still all finish, small ones
// beside a large one, and a large one a caller waits for beside a worker's.
TEST(RasterWorker, LargeRastersTakeTurnsAndEveryJobFinishes) {
    const std::string text = fixture("halves.svg");
    RasterWorker w(2, RasterWorker::Pack::instead);
    std::vector<std::string> keys;
    for (int i = 0; i < 3; ++i) {
        keys.push_back("large" + std::to_string(i));
        w.submit(keys.back(), text, 1100, 1000, i == 0);
        keys.push_back("small" + std::to_string(i));
        w.submit(keys.back(), text, 40, 30, false);
    }
    w.finish("large2");
    for (const auto& k : keys) w.finish(k);
    std::set<std::string> done;
    for (auto& r : w.take()) {
        EXPECT_FALSE(r.packed.empty()) << r.key;
        done.insert(r.key);
    }
    EXPECT_EQ(done.size(), keys.size());
    EXPECT_TRUE(w.idle());
}

TEST(RasterWorker, StopsCleanlyWithRastersQueuedRunningAndUntaken) {
    const std::string text = fixture("halves.svg");
    auto t0 = std::chrono::steady_clock::now();
    {
        RasterWorker w(2);
        for (int i = 0; i < 40; ++i) w.submit("k" + std::to_string(i), text, 1024, 1024, i % 2 == 0);
        w.finish("k0");  // some finished and never taken: the worker frees them
    }
    // Queued jobs are dropped, not run: far quicker than forty large rasters.
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(ms, 2000.0);
}

// --- the display in a window, on SDL's dummy video driver (software renderer) --------------

struct Window {
    Engine e;
    std::unique_ptr<Display> d;
    GameObject* canvas = nullptr;
    Window() {
        setAssetRoots({kFixtures});
        forgetSvgSources();
        eventLog().clear();
        eventLog().echoErrors = false;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        d = std::make_unique<Display>(DisplayOptions{.windowW = 960, .windowH = 540});
        canvas = &e.create("Canvas");
        canvas->add<Canvas>().fit(e.camera);
    }
    ~Window() { eventLog().echoErrors = true; }
    Image& image(const std::string& name, Vec2 size, const std::string& sprite) {
        auto& o = e.create(name, canvas);
        o.size = size;
        auto& im = o.add<Image>();
        im.sprite.path = sprite;
        return im;
    }
    // Frames until no picture waits; false after 5 s.
    bool renderUntilComplete() {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            d->render(e);
            if (d->stats().standIns == 0 && !d->stats().rastersPending) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
};

// A painter drawing into a 1920x1080 surface with a background worker, as a window does.
struct Canvas1080 {
    Engine e;
    GameObject* canvas = nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<Painter> p = std::make_unique<Painter>(r, true);
    Canvas1080() {
        setAssetRoots({kFixtures});
        forgetSvgSources();
        canvas = &e.create("Canvas");
        canvas->add<Canvas>().fit(e.camera);
        p->rasterBudgetMs = 8;
        p->sprites.useWorker(1);
    }
    ~Canvas1080() {
        p.reset();  // with rasters in flight
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(surface);
    }
    // Paints until no picture waits for its raster, for at most 5 s.
    void settle() {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            p->paint(e);
        } while ((p->sprites.standIns() || p->sprites.rastersPending()) && std::chrono::steady_clock::now() < end);
    }
    void stripe() {
        auto& o = e.create("Stripe", canvas);
        o.size = {800, 400};
        o.add<Image>().sprite.path = "sprites/stripe.svg";
    }
    // The centre of the stripe's thin black line: black at full size, grey in a small draft.
    int centre() {
        SDL_RenderFlush(r);
        Uint32 v = static_cast<const Uint32*>(surface->pixels)[540 * (surface->pitch / 4) + 960];
        return static_cast<int>((v >> 8) & 255);
    }
};

TEST(Painter, PictureAppearingMidSceneShowsADraftUntilItsRasterIsReady) {
    Canvas1080 c;
    c.p->paint(c.e);
    c.p->sprites.worker()->pause(true);
    c.stripe();
    c.p->paint(c.e);
    EXPECT_GE(c.p->sprites.standIns(), 1);
    EXPECT_GT(c.centre(), 60) << "the first frame shows a small draft, waiting for nothing";
    EXPECT_EQ(c.p->sprites.rasterized(), 1) << "only the draft was rasterized in the frame";
    c.p->sprites.worker()->pause(false);
    c.settle();
    EXPECT_EQ(c.p->sprites.standIns(), 0);
    EXPECT_LT(c.centre(), 40) << "full size once the worker is done";
    EXPECT_EQ(c.p->sprites.rasterized(), 2);
    for (int i = 0; i < 3; ++i) c.p->paint(c.e);
    EXPECT_EQ(c.p->sprites.rasterized(), 2) << "and never again";
}

// A picture no frame has drawn for a while gives up its texture and, shown again, comes
// back from its packed pixels on that frame: no raster, no draft, the same pixels. With size
// steps it comes back at the larger size it had, not at a new step.
TEST(Painter, PictureIdleForAWhileGoesAndComesBackBitForBitWithoutARaster) {
    for (bool steps : {false, true}) {
        SCOPED_TRACE(steps ? "size steps" : "exact sizes");
        Canvas1080 c;
        c.p->sprites.stepSizes = steps;
        c.p->sprites.idleFrames = 40;
        c.p->sprites.useWorker(1);  // packs beside each raster from now on
        c.stripe();
        GameObject* stripe = c.e.findPath("Canvas/Stripe", true);
        ASSERT_NE(stripe, nullptr);
        if (steps) {
            stripe->localScale = {1.1f, 1.1f, 1};  // a pop: the larger step, kept after it
            c.settle();
            stripe->localScale = {1, 1, 1};
        }
        c.settle();
        ASSERT_EQ(c.p->sprites.standIns(), 0);
        SDL_RenderFlush(c.r);
        SDL_Surface* shown = SDL_DuplicateSurface(c.surface);
        const int rasters = c.p->sprites.rasterized();
        const int unpacked = c.p->sprites.unpacked();

        stripe->setActive(false);
        for (int i = 0; i < 100; ++i) c.p->paint(c.e);
        EXPECT_EQ(c.p->sprites.store().bytes(), 0u) << "the idle texture went";
        EXPECT_GT(c.p->sprites.packedBytes(), 0u) << "its packed pixels stay";

        stripe->setActive(true);
        c.p->paint(c.e);
        EXPECT_EQ(c.p->sprites.standIns(), 0) << "at full size on its first frame back";
        EXPECT_EQ(c.p->sprites.rasterized(), rasters) << "not rasterized again";
        EXPECT_EQ(c.p->sprites.unpacked(), unpacked + 1);
        SDL_RenderFlush(c.r);
        EXPECT_TRUE(samePixels(c.surface, shown));
        SDL_FreeSurface(shown);
    }
}

TEST(Painter, ScreenshotWaitsForThePicturesItShowsAndTheNextFrameKeepsThem) {
    Canvas1080 c;
    c.stripe();
    c.p->sprites.worker()->pause(true);
    c.p->paint(c.e);
    ASSERT_GT(c.centre(), 60);
    c.p->paintComplete(c.e);  // the worker stays paused: the raster is made on this thread
    EXPECT_LT(c.centre(), 40) << "a screenshot shows the full-size picture, not the draft";
    c.p->paint(c.e);
    EXPECT_EQ(c.p->sprites.standIns(), 0);
    EXPECT_LT(c.centre(), 40);
}

TEST(DisplayWindow, PreparedSceneShowsItsPicturesOnItsFirstFrame) {
    registerEngineComponents();
    Window w;
    ASSERT_TRUE(w.d->ok());
    installSceneLoader(w.e, kFixtures);
    ASSERT_TRUE(w.e.loadSceneNow("Start"));
    w.d->render(w.e);

    auto pics = scenePictures(readScenePlan(w.e, "Prepared"), w.e.camera);
    ASSERT_EQ(pics.size(), 4u);
    EXPECT_EQ(pics[1].path, "sprites/red.svg");
    EXPECT_FLOAT_EQ(pics[1].w, 300) << "the panel's scale applies to its children";
    EXPECT_FLOAT_EQ(pics[3].w, 108) << "one world unit, as the camera shows it";
    EXPECT_TRUE(scenePictures(readScenePlan(w.e, "Nowhere"), w.e.camera).empty());

    w.d->prepareScene(w.e, "Prepared");
    w.d->prepareScene(w.e, "Nowhere");  // a hint for no scene does nothing
    ASSERT_TRUE(w.renderUntilComplete());
    const int before = w.d->stats().rasterized;
    EXPECT_EQ(before, 4) << "backdrop, badge, hidden picture, ball";

    ASSERT_TRUE(w.e.loadSceneNow("Prepared"));
    w.d->render(w.e);
    EXPECT_EQ(w.d->stats().standIns, 0) << "every picture of the first frame at full size";
    EXPECT_EQ(w.d->stats().rasterized, before) << "none rasterized at the load";
    GameObject* later = w.e.findPath("Canvas/Panel/Later", true);
    ASSERT_NE(later, nullptr);
    later->setActive(true);
    w.d->render(w.e);
    EXPECT_EQ(w.d->stats().standIns, 0);
    EXPECT_EQ(w.d->stats().rasterized, before) << "the hidden picture was prepared too";
    for (auto& en : eventLog().entries()) EXPECT_NE(en.kind, "error") << en.text;
}

}  // namespace
}  // namespace lrc
