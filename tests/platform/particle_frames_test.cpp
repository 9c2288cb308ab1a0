// Particles drawn only around where they were and are: turning wide pictures, moving and
// growing, must leave the screen as drawing every frame does.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <filesystem>

#include "tests/platform/same_pixels.hpp"
#include "common/assets.hpp"
#include "common/engine.hpp"
#include "common/particles.hpp"
#include "platform/display.hpp"
#include "platform/svg.hpp"

namespace lrc {
namespace {

TEST(ParticleFrames, TurningWideParticlesDrawnOnChangeLookAsDrawnEveryFrame) {
    setAssetRoots({std::filesystem::path(LRC_TEST_DIR) / "platform" / "fixtures"});
    forgetSvgSources();
    Engine e;
    auto& o = e.create("Sparks");
    auto& ps = o.add<ParticleSystem>();
    ps.sprite.path = "sprites/stripe.svg";  // twice as wide as tall: its corners reach furthest
    ps.playOnAwake = false;
    ps.speed = 1.5f;
    ps.spread = 360;
    ps.sizeStart = 0.6f;
    ps.sizeEnd = 1.4f;
    ps.lifetime = 3;
    ps.spin = 240;
    ps.randomRotation = true;
    ps.emit(12);
    Display every(DisplayOptions{.headless = true}), onChange(DisplayOptions{.headless = true});
    int partial = 0;
    for (int frame = 0; frame < 90; ++frame) {
        e.frame(1.0f / 60);
        every.render(e);
        onChange.renderIfChanged(e);
        ASSERT_TRUE(samePixels(every.frameSurface(), onChange.frameSurface())) << "frame " << frame;
        partial = onChange.stats().partialFrames;
    }
    EXPECT_GT(partial, 30) << "the particles were drawn only around themselves";
}

}  // namespace
}  // namespace lrc
