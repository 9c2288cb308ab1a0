// Drawing only when something visible changed must never hide a change: a stretch of
// level 1, played by its own end-to-end script, drawn every frame into one screen and
// only on change (and then only around what changed) into another, compared pixel for
// pixel after every frame.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <sstream>

#include "tests/platform/same_pixels.hpp"
#include "app/demo.hpp"
#include "app/runner.hpp"
#include "common/assets.hpp"
#include "common/prefs.hpp"
#include "common/scene_loader.hpp"
#include "game/game_register.hpp"
#include "platform/display.hpp"

namespace lrc::app {
namespace {

namespace fs = std::filesystem;

struct TwinScreens : ScriptHost {
    Engine& e;
    Display &every, &onChange;
    int frames = 0, skipped = 0, firstDifference = -1;
    std::string sceneThen;
    TwinScreens(Engine& en, Display& a, Display& b) : e(en), every(a), onChange(b) {}
    bool frame() override {
        e.frame(frameTime());
        ++frames;
        every.render(e);
        if (!onChange.renderIfChanged(e)) ++skipped;
        if (firstDifference < 0 && !samePixels(every.frameSurface(), onChange.frameSurface())) {
            firstDifference = frames;
            sceneThen = e.activeScene();
        }
        return true;
    }
    float frameTime() const override { return 1.0f / 60; }
    bool screenshot(const fs::path&) override { return true; }
    bool dump(const fs::path&) override { return true; }
};

TEST(DrawOnChange, LevelOneLooksTheSameDrawnOnlyOnChange) {
    // The script up to the first parts on the truck: menus, the level choice, the intro's
    // alarm and the assembly's first drags, still stretches and moving ones.
    Script full = loadScript(fs::path(LRC_TEST_DIR) / "e2e" / "city_full.lrc", "city_full.lrc");
    ASSERT_TRUE(full.errors.empty());
    Script stretch;
    for (auto& c : full.commands) {
        if (c.kind == Command::Kind::Screenshot) continue;
        stretch.commands.push_back(c);
        if (c.kind == Command::Kind::Drag && c.from.target == "Canvas/AssemblingPanel/grid/part3") break;
    }
    ASSERT_EQ(stretch.commands.back().kind, Command::Kind::Drag) << "the stretch's end is gone from city_full.lrc";

    fs::path prefs = fs::temp_directory_path() / ("lrc-draw-" + std::to_string(::getpid()));
    fs::create_directories(prefs);
    setAssetRoots({LRC_CONTENT_DIR, LRC_GEN_DIR});
    registerGameComponents();
    registerDemoComponents();
    {
        Display every(DisplayOptions{.headless = true}), onChange(DisplayOptions{.headless = true});
        ASSERT_TRUE(every.ok() && onChange.ok());
        Engine e;
        e.setPrefs(std::make_unique<Prefs>(prefs / Prefs::fileName));
        e.setPlatform(std::make_unique<SdlPlatform>(onChange));
        e.setAudio(makeMixerAudio(true, true));
        installSceneLoader(e, LRC_CONTENT_DIR);
        TwinScreens host(e, every, onChange);
        ScriptRunner runner(e, host, "city_full.lrc", std::move(stretch));
        ASSERT_TRUE(loadSceneNamed(e, e.sceneList.front()));
        std::ostringstream out, err;
        EXPECT_TRUE(runner.run(out, err)) << err.str();
        EXPECT_EQ(host.firstDifference, -1) << "frame " << host.firstDifference << " in " << host.sceneThen
                                            << " differs when drawn only on change";
        EXPECT_GT(host.frames, 600);
        // Still stretches (the notice, the level choice) are skipped; the alarm's moving ones are not.
        EXPECT_GT(host.skipped, host.frames / 10) << "drawing on change skipped almost nothing";
        EXPECT_LT(host.skipped, host.frames * 9 / 10);
        EXPECT_GT(onChange.stats().partialFrames, 0) << "no frame was drawn only around what changed";
        std::printf("%d frames: %d not drawn, %d drawn only around what changed\n", host.frames, host.skipped,
                    onChange.stats().partialFrames);
    }
    fs::remove_all(prefs);
}

}  // namespace
}  // namespace lrc::app
