// The demo scene: it is not in the scene list, so the validator does not see it; this does.
#include <gtest/gtest.h>

#include "app/demo.hpp"
#include "common/scene_loader.hpp"
#include "game/game_register.hpp"

namespace lrc::app {
namespace {

// The demo scene is loaded with the real registrations, run for one frame, and then every
// component is asked for its own complaints. Components must be registered before the load, as the
// scene is built from them. The second test plays the pulse alone and hides it halfway through.
TEST(DemoScene, LoadsWithoutProblemsAndMeetsItsExpectations) {
    registerGameComponents();
    registerDemoComponents();
    Engine e;
    installSceneLoader(e, LRC_CONTENT_DIR);
    // The log may hold entries from earlier tests, so only those added from here on are judged.
    std::size_t before = eventLog().entries().size();
    ASSERT_TRUE(e.loadSceneNow("Demo"));
    e.frame(1.0f / 60);
    for (std::size_t i = before; i < eventLog().entries().size(); ++i)
        EXPECT_NE(eventLog().entries()[i].kind, "error") << eventLog().entries()[i].text;
    int components = 0;
    e.forEach([&](GameObject& o) {
        for (auto& c : o.components()) {
            ++components;
            for (auto& x : c->type().expects) EXPECT_EQ(x.check(*c), "") << o.path() << " " << c->type().name;
            std::vector<std::string> problems;
            c->validate(problems);
            EXPECT_TRUE(problems.empty()) << o.path() << ": " << (problems.empty() ? "" : problems[0]);
        }
    });
    // Guards against an empty scene, in which the loop above would pass without checking anything.
    EXPECT_GT(components, 10);
}

TEST(DemoPulse, ComesBackFromRestAfterBeingHidden) {
    Engine e;
    auto& star = e.create("Star");
    auto& pulse = star.add<DemoPulse>();
    pulse.seconds = 0.5f;
    // Fifteen frames are 0.25 s, half of the pulse's 0.5 s, so the star is visibly grown when it
    // is hidden.
    for (int i = 0; i < 15; ++i) e.frame(1.0f / 60);
    EXPECT_GT(star.localScale.x, 1.01f);
    star.setActive(false);
    EXPECT_FLOAT_EQ(star.localScale.x, 1) << "hidden: back at rest, no tween left";
    for (int i = 0; i < 15; ++i) e.frame(1.0f / 60);
    EXPECT_FLOAT_EQ(star.localScale.x, 1);
    star.setActive(true);
    for (int i = 0; i < 15; ++i) e.frame(1.0f / 60);
    EXPECT_GT(star.localScale.x, 1.01f);
    // Had the second pulse begun at the size reached before hiding, it could climb past
    // pulse.scale; the 1e-4 only absorbs rounding.
    EXPECT_LT(star.localScale.x, pulse.scale + 1e-4f) << "a second pulse starts from rest, not from a grown scale";
}

}  // namespace
}  // namespace lrc::app
