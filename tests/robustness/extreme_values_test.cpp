// Extreme numbers a scene file may hold in timing and rate fields (the loader
// clamps them to the float range, no further): effects, tweens and spinners run
// on without a hang, without leaving their bounds and without undefined casts.
#include <nlohmann/json.hpp>

#include "common/particles.hpp"
#include "common/tween.hpp"
#include "tests/robustness/robustness_fixture.hpp"

namespace lrc::robust {
namespace {

using json = nlohmann::json;

struct ExtremeValues : GameTest {
    // Puts one object named Thing into a scene file and loads it through the real loader. The
    // argument must be a JSON array of component objects, hence the extra pair of braces in calls
    // with a single component.
    GameObject& load(const json& components) {
        json scene = {{"objects", {{{"name", "Thing"}, {"components", components}}}}};
        writeText(content.scene("Extreme"), scene.dump());
        EXPECT_TRUE(loadSceneFile(e, content.scene("Extreme")));
        return *e.findPath("Thing");
    }
};

TEST_F(ExtremeValues, ParticleRatesAndTimesStayWithinTheCap) {
    for (double rate : {1e38, 3.4e38, 1e30}) {
        for (double duration : {1e-38, 1.0, 1e38}) {
            // std::to_string prints six decimals, so a cycle of 1e-38 shows as 0.000000 in a
            // failure message.
            SCOPED_TRACE(std::to_string(rate) + " per second, cycle " + std::to_string(duration));
            GameObject& o = load({{{"type", "ParticleSystem"}, {"rate", rate}, {"duration", duration},
                                   {"lifetime", 1e38}, {"looping", true}, {"bursts", 2147483647}}});
            // Sixty frames of 1/60 s: even the rate 1e30 asks for about 1.7e28 particles a frame,
            // beyond any int, so the count has to be limited before it is cast.
            runFor(1.0f);
            auto* ps = o.get<ParticleSystem>();
            ASSERT_NE(ps, nullptr);
            EXPECT_LE(static_cast<int>(ps->particles().size()), ParticleSystem::kMaxParticles);
            EXPECT_TRUE(ps->isEmitting());
        }
    }
}

TEST_F(ExtremeValues, LoopingTweensOfTinyOrHugeTimesKeepTheirEnds) {
    for (double time : {1e-38, 1e-30, 1e38}) {
        for (double delay : {0.0, 1e-38, 1e38}) {
            SCOPED_TRACE("time " + std::to_string(time) + ", delay " + std::to_string(delay));
            GameObject& o = load({{{"type", "ScaleTweenHelper"}, {"EndPoint", {2, 2}}, {"time", time},
                                   {"delay", delay}, {"loopType", "pingPong"}}});
            runFor(1.0f);
            // One long frame on top: with a time of 1e-38 it spans about 5e37 tween lengths, which
            // stepping through one by one would never finish.
            e.frame(0.5f);
            for (float v : {o.localScale.x, o.localScale.y}) {
                // The scale runs between 1 and the EndPoint of 2, with slack for float rounding; a
                // NaN fails both comparisons.
                EXPECT_GE(v, 1.0f - 1e-4f);
                EXPECT_LE(v, 2.0f + 1e-4f);
            }
        }
    }
}

TEST_F(ExtremeValues, SpinnersAndCountersOfHugeSpeedsRunOn) {
    GameObject& o = load({{{"type", "Rotator"}, {"_speed", 3.4e38}},
                          {{"type", "Text"}},
                          {{"type", "Number_Counter"}, {"countText", "."}, {"countdownValue", 3.4e38}}});
    runFor(1.0f);
    EXPECT_FALSE(o.get<Text>()->text.empty());
}

}  // namespace
}  // namespace lrc::robust
