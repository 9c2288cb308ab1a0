// Particle effects: emission cycles, stopping, colours, life, space, caps and seeds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "common/engine.hpp"
#include "common/particles.hpp"

namespace lrc {
namespace {

// Drives particle systems frame by frame through a real Engine, then checks how many particles
// live, where they are, how they look, and whether the system still emits or plays. Tests build
// their own Engine, set up systems through makeSystem, advance time with runFor and read
// particles(). Settings go in while the object is hidden, so the activation that starts playback
// already sees them. The step of 1/32 s is held exactly by a float, so sixteen steps make exactly
// 0.5 s and cycle ends fall on whole frames.
constexpr float kStep = 1.0f / 32;

void runFor(Engine& e, float seconds) {
    // Rounds to the nearest whole frame: 0.55 s is 17.6 steps and runs 18 frames, which is 0.5625
    // s.
    int n = static_cast<int>(seconds / kStep + 0.5f);
    for (int i = 0; i < n; ++i) e.frame(kStep);
}

/// A system set up by `configure` on a hidden object, then shown (so playOnAwake applies).
ParticleSystem& makeSystem(Engine& e, const std::function<void(ParticleSystem&)>& configure, Vec3 at = {}) {
    GameObject& o = e.create("fx");
    o.setActive(false);
    o.localPosition = at;
    auto& ps = o.add<ParticleSystem>();
    // Particles rest where they are born unless the test asks for speed; set before `configure` so
    // that it can override this.
    ps.speed = 0;
    configure(ps);
    o.setActive(true);
    return ps;
}

TEST(Particles, StopLetsTheLiveOnesFinish) {
    Engine e;
    // 40 a second for 0.5 s gives about 20, and with a life of 1 s none has died by then.
    auto& ps = makeSystem(e, [](ParticleSystem& p) { p.looping = true; p.rate = 40; p.lifetime = 1; });
    runFor(e, 0.5f);
    std::size_t live = ps.particles().size();
    EXPECT_NEAR(static_cast<double>(live), 20, 1);
    ps.stop();
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_FALSE(ps.isEmitting());
    // Time is now 1.0625 s, so only particles born in the first 0.06 s or so have outlived their
    // second.
    runFor(e, 0.55f);
    EXPECT_LT(ps.particles().size(), live) << "none new, the oldest gone";
    EXPECT_TRUE(ps.isPlaying());
    // At 1.5625 s even a particle born just before stop() at 0.5 s is past its life, and playing
    // ends with it.
    runFor(e, 0.5f);
    EXPECT_TRUE(ps.particles().empty());
    EXPECT_FALSE(ps.isPlaying());
}

TEST(Particles, StartColourAppliesToNewParticlesOnly) {
    Engine e;
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    auto& ps = makeSystem(e, [&](ParticleSystem& p) {
        p.looping = true;
        // 8 a second is a quarter of a particle per frame, so 16 frames give exactly 4; the life
        // of 5 s keeps them all for the count.
        p.rate = 8;
        p.lifetime = 5;
        p.setStartColor(red);
    });
    runFor(e, 0.5f);
    ASSERT_EQ(ps.particles().size(), 4u);
    ps.setStartColor(blue);
    EXPECT_EQ(ps.startColor(), blue);
    runFor(e, 0.5f);
    ASSERT_EQ(ps.particles().size(), 8u);
    // Relies on particles() keeping emission order: indices 0 to 3 were born before the colour
    // changed.
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(ps.particles()[i].color, i < 4 ? red : blue) << i;
}

TEST(Particles, AParticleMovesGrowsAndFadesOverItsLife) {
    Engine e;
    auto& ps = makeSystem(e, [](ParticleSystem& p) {
        p.rate = 0;
        p.bursts = 1;
        p.speed = 2;
        p.direction = 0;
        p.spread = 0;
        p.sizeStart = 1;
        p.sizeEnd = 3;
        p.colorOverLife = {1, 0.5f, 1, 0};
        p.lifetime = 2;
    }, {1, 1, 0});
    ASSERT_EQ(ps.particles().size(), 1u) << "the burst comes out at once";
    // One second is half of the 2 s life, so size is midway between 1 and 3, and the colour factor
    // midway from 1 to 0.5 for green and from 1 to 0 for alpha. Position is the start x of 1 plus
    // speed 2 for 1 s.
    runFor(e, 1);
    const Particle& p = ps.particles()[0];
    EXPECT_NEAR(p.position.x, 3, 1e-4f);
    EXPECT_NEAR(p.position.y, 1, 1e-4f);
    EXPECT_NEAR(p.size, 2, 1e-4f);
    EXPECT_NEAR(p.color.g, 0.75f, 1e-4f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
}

TEST(Particles, GravityPullsDown) {
    Engine e;
    auto& ps = makeSystem(e, [](ParticleSystem& p) { p.rate = 0; p.bursts = 1; p.gravity = 2; p.lifetime = 5; });
    runFor(e, 1);
    // Half of 2 times 1 squared is a drop of 1; adding it up in 32 steps can land about 0.03 off,
    // which the tolerance allows.
    EXPECT_NEAR(ps.particles()[0].position.y, -1, 0.05f);
    EXPECT_EQ(ps.particles()[0].position.x, 0);
}

TEST(Particles, EmissionCyclesEndOrRepeatWithTheirBursts) {
    // Particle counts after 0.5 s and 1 s. The last field is the expected isEmitting() at 1 s;
    // isPlaying() holds in both cases, since the particles live for 10 s.
    struct Case { const char* name; bool looping; int afterHalf, afterOne; bool playingAtOne; };
    const Case cases[] = {
        {"once", false, 5, 5, false},
        {"looping", true, 10, 15, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        auto& ps = makeSystem(e, [&](ParticleSystem& p) {
            p.looping = c.looping;
            // Cycles end exactly on the 16th and 32nd frame, so the looping case has burst at 0,
            // 0.5 and 1 s: 5, 10, then 15.
            p.duration = 0.5f;
            p.bursts = 5;
            p.rate = 0;
            p.lifetime = 10;
        });
        EXPECT_EQ(ps.particles().size(), 5u);
        runFor(e, 0.5f);
        EXPECT_EQ(ps.particles().size(), static_cast<std::size_t>(c.afterHalf));
        runFor(e, 0.5f);
        EXPECT_EQ(ps.particles().size(), static_cast<std::size_t>(c.afterOne));
        EXPECT_EQ(ps.isEmitting(), c.playingAtOne);
        EXPECT_TRUE(ps.isPlaying()) << "particles are still alive";
    }
}

TEST(Particles, OneShotEmitsForItsDurationAndPlaysUntilTheLastDies) {
    Engine e;
    // `looping` is left at its default, which has to be off for emission to end at 0.5 s.
    auto& ps = makeSystem(e, [](ParticleSystem& p) { p.duration = 0.5f; p.rate = 20; p.lifetime = 0.25f; });
    runFor(e, 0.5f);
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying());
    // Ten frames reach 0.8125 s; the last particle, born by 0.5 s, is gone by 0.75 s.
    runFor(e, 0.3f);
    EXPECT_FALSE(ps.isPlaying());
    ps.play();
    EXPECT_TRUE(ps.isEmitting()) << "a finished effect plays again";
}

TEST(Particles, CountIsCapped) {
    Engine e;
    // The burst asks for far more than kMaxParticles, and the long life keeps the count at the cap
    // until it is read.
    auto& big = makeSystem(e, [](ParticleSystem& p) { p.bursts = 100000; p.lifetime = 5; p.looping = true; });
    // The system's own maxParticles is the lower limit here, so 20 of the 50 come out.
    auto& small = makeSystem(e, [](ParticleSystem& p) { p.bursts = 50; p.maxParticles = 20; });
    runFor(e, 0.5f);
    EXPECT_EQ(big.particles().size(), static_cast<std::size_t>(ParticleSystem::kMaxParticles));
    EXPECT_EQ(small.particles().size(), 20u);
}

TEST(Particles, SameSeedSameEffectAndSpreadStaysInItsCone) {
    Engine e;
    auto setup = [](ParticleSystem& p) {
        p.seed = 7;
        p.bursts = 50;
        p.rate = 0;
        p.speed = 1;
        p.direction = 90;
        // The spread is the full angle around the direction: 30 degrees to either side of 90, so
        // 60 to 120.
        p.spread = 60;
        p.lifetime = 5;
    };
    auto& a = makeSystem(e, setup);
    auto& b = makeSystem(e, setup);
    runFor(e, 0.5f);
    ASSERT_EQ(a.particles().size(), 50u);
    bool differ = false;
    for (std::size_t i = 0; i < 50; ++i) {
        const Particle& p = a.particles()[i];
        EXPECT_EQ(p.position, b.particles()[i].position);
        float deg = std::atan2(p.velocity.y, p.velocity.x) / kDegToRad;
        EXPECT_GE(deg, 60 - 1e-3f);
        EXPECT_LE(deg, 120 + 1e-3f);
        // All particles share one start point, speed and age, so a different x can only come from
        // a different direction.
        differ |= p.position.x != a.particles()[0].position.x;
    }
    EXPECT_TRUE(differ) << "the spread is random";
}

TEST(Particles, LocalSpaceParticlesFollowTheObjectAndWorldOnesStay) {
    Engine e;
    auto& local = makeSystem(e, [](ParticleSystem& p) { p.bursts = 1; p.rate = 0; p.localSpace = true; p.lifetime = 5; });
    auto& world = makeSystem(e, [](ParticleSystem& p) { p.bursts = 1; p.rate = 0; p.lifetime = 5; });
    // Both bursts came out at the origin on activation; the objects move only afterwards, which is
    // what tells the two spaces apart.
    local.gameObject().localPosition = {5, 0, 0};
    local.gameObject().localScale = {2, 2, 1};
    world.gameObject().localPosition = {5, 0, 0};
    e.frame(kStep);
    EXPECT_EQ(local.particles()[0].position, (Vec2{5, 0}));
    // No size is set, so the default of 0.3 shows doubled by the object's scale of 2.
    EXPECT_NEAR(local.particles()[0].size, 0.6f, 1e-5f) << "local sizes scale with the object";
    EXPECT_EQ(world.particles()[0].position, (Vec2{0, 0}));
}

TEST(Particles, HidingClearsAndShowingReplaysWhilePausingFreezes) {
    Engine e;
    auto& ps = makeSystem(e, [](ParticleSystem& p) { p.bursts = 3; p.rate = 0; p.lifetime = 1; p.speed = 1; });
    // A copy, not a reference, so it still holds the old place after the frames below.
    Vec2 at = ps.particles()[0].position;
    e.timeScale = 0;
    // Two seconds of frames would outlast the 1 s life if particles aged on unscaled time.
    runFor(e, 2);
    EXPECT_EQ(ps.particles()[0].position, at);
    e.timeScale = 1;
    ps.gameObject().setActive(false);
    EXPECT_FALSE(ps.isPlaying());
    ps.gameObject().setActive(true);
    // Three and not six: the old burst was cleared before the new one came out.
    EXPECT_EQ(ps.particles().size(), 3u);
}

TEST(Particles, IdleWithoutPlayOnAwake) {
    Engine e;
    auto& ps = makeSystem(e, [](ParticleSystem& p) { p.playOnAwake = false; p.bursts = 3; });
    runFor(e, 1);
    EXPECT_FALSE(ps.isPlaying());
    // play() lets the burst out itself; no frame is needed before the count.
    ps.play();
    EXPECT_EQ(ps.particles().size(), 3u);
}

}  // namespace
}  // namespace lrc
