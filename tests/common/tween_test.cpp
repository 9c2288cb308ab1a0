// The tweening service: to/from, curves, loops, space, replacement and control.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/engine.hpp"
#include "common/tween.hpp"

namespace lrc {
namespace {

// Moves objects through the tween service in fixed frames and compares their position, scale and
// rotation with values worked out by hand. A test builds an Engine first, sends its requests
// through tweens(), then steps the engine and reads the object. One test walks a table of curves
// and loops; the others cover delays, parents, pausing, replacement, chaining and destroyed
// objects. An empty spec stands for a linear run of 1 s, which many timings below rely on.
constexpr float kStep = 1.0f / 32;  // exact in binary, so run ends land on frames

void runFor(Engine& e, float seconds) {
    // Adding 0.5 rounds to the nearest frame count: 0.25 s gives 8.5, cut to 8, and 0 s gives no
    // frame at all.
    int n = static_cast<int>(seconds / kStep + 0.5f);
    for (int i = 0; i < n; ++i) e.frame(kStep);
}

struct Sample {
    float at;      ///< seconds since the request
    float value;   ///< expected value of the watched component
};

struct TweenCase {
    std::string name;
    std::function<void(GameObject&)> setup;   ///< places the object and sends the request
    std::function<float(const GameObject&)> watch;
    std::vector<Sample> samples;
};

float posX(const GameObject& o) { return o.localPosition.x; }
float scaleY(const GameObject& o) { return o.localScale.y; }
float rot(const GameObject& o) { return o.localRotation; }

TEST(Tweens, ValuesAlongTheRun) {
    // How the values come about: in-quad at half time is 1 + 2 * 0.25 = 1.5, and out-quad is 100 *
    // (1 - 0.25) = 75. The loop at 3.75 s is 0.75 into its fourth run, so 75. Ping-pong repeats
    // every 2 s, so 5 s equals 1 s and gives 4. With the delay a round lasts 1.5 s: 1.75 s falls
    // in the second delay, and 2.5 s is halfway through the second move.
    const std::vector<TweenCase> cases = {
        {"move to, linear",
         [](GameObject& o) { tweens().moveTo(o, {4, 2}, {}); },
         posX, {{0, 0}, {0.5f, 2}, {1, 4}, {2, 4}}},
        {"move from jumps at once and comes back",
         [](GameObject& o) { o.localPosition = {1, 1, 0}; tweens().moveFrom(o, {5, 1}, {}); },
         posX, {{0, 5}, {0.5f, 3}, {1, 1}, {3, 1}}},
        {"scale to along in-quad",
         [](GameObject& o) { TweenSpec s; s.ease = Ease::InQuad; tweens().scaleTo(o, {3, 3}, s); },
         scaleY, {{0.5f, 1.5f}, {1, 3}}},
        {"rotate to out-quad over 2 s",
         [](GameObject& o) { TweenSpec s; s.time = 2; s.ease = Ease::OutQuad; tweens().rotateTo(o, 100, s); },
         rot, {{1, 75}, {2, 100}}},
        {"loop restarts from the start value",
         [](GameObject& o) { TweenSpec s; s.loop = kTweenLoop; tweens().rotateTo(o, 100, s); },
         rot, {{0.5f, 50}, {1.25f, 25}, {3.75f, 75}}},
        {"ping-pong goes back and forth",
         [](GameObject& o) { TweenSpec s; s.loop = kTweenPingPong; tweens().moveTo(o, {4, 0}, s); },
         posX, {{0.5f, 2}, {1, 4}, {1.5f, 2}, {2, 0}, {2.25f, 1}, {5, 4}}},
        {"delay holds the start and comes again before each loop",
         [](GameObject& o) { TweenSpec s; s.delay = 0.5f; s.loop = kTweenLoop; tweens().moveTo(o, {4, 0}, s); },
         posX, {{0.25f, 0}, {1, 2}, {1.75f, 0}, {2.5f, 2}}},
        {"time 0 jumps to the end",
         [](GameObject& o) { TweenSpec s; s.time = 0; tweens().scaleTo(o, {2, 2}, s); },
         scaleY, {{kStep, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        GameObject& o = e.create("o");
        c.setup(o);
        float now = 0;
        for (const Sample& s : c.samples) {
            // Samples must be in rising order, as only the gap since the last one is run. A sample
            // at 0 runs no frame and sees what the request itself did.
            runFor(e, s.at - now);
            now = s.at;
            EXPECT_NEAR(c.watch(o), s.value, 1e-3f) << "at " << s.at << " s";
        }
    }
}

TEST(Tweens, ScaleFromZeroStartsInvisibleAndGrowsToFullSize) {
    Engine e;
    GameObject& o = e.create("pop");
    TweenSpec s;
    s.delay = 0.5f;
    s.ease = Ease::OutBack;
    tweens().scaleFrom(o, {0, 0}, s);
    EXPECT_EQ(o.localScale, (Vec3{0, 0, 1})) << "hidden from the very request, z untouched";
    runFor(e, 0.5f);
    EXPECT_EQ(o.localScale.x, 0) << "still unseen during the delay";
    runFor(e, 0.5f);
    // Halfway through the growth. OutBack shoots past its goal before it settles, so only a lower
    // bound is checked.
    EXPECT_GT(o.localScale.x, 0.5f);
    runFor(e, 0.5f);
    EXPECT_EQ(o.localScale, (Vec3{1, 1, 1}));
    EXPECT_FALSE(tweens().isTweening(o));
}

TEST(Tweens, WorldMoveReachesTheWorldPointUnderAMovedParentAndLocalMoveTheLocalOne) {
    Engine e;
    GameObject& parent = e.create("parent");
    parent.localPosition = {1, 0, 0};
    parent.localScale = {2, 2, 1};
    // The world goal (3, 2) lies (2, 2) from the parent; turned back by 90 degrees and halved, it
    // is local (1, -1) if angles run counterclockwise. The local tween takes (3, 2) as it stands.
    parent.localRotation = 90;
    GameObject& world = e.create("world", &parent);
    GameObject& local = e.create("local", &parent);
    world.localPosition.z = 3;
    tweens().moveTo(world, {3, 2}, {});
    TweenSpec s;
    s.local = true;
    tweens().moveTo(local, {3, 2}, s);
    runFor(e, 1);
    EXPECT_NEAR(world.position().x, 3, 1e-4f);
    EXPECT_NEAR(world.position().y, 2, 1e-4f);
    EXPECT_EQ(world.localPosition.z, 3) << "z is never tweened";
    EXPECT_NEAR(local.localPosition.x, 3, 1e-5f);
    EXPECT_NEAR(local.localPosition.y, 2, 1e-5f);

    GameObject& shrunk = e.create("shrunk");
    // Scale 0 maps every local point onto the parent's own place, so the world goal cannot be
    // turned into a local one.
    shrunk.localScale = {0, 0, 1};
    GameObject& inside = e.create("inside", &shrunk);
    inside.localPosition = {7, 7, 0};
    tweens().moveTo(inside, {3, 2}, {});
    runFor(e, 1);
    EXPECT_EQ(inside.localPosition, (Vec3{7, 7, 0})) << "no world point to reach under a parent of scale 0";
}

TEST(Tweens, WorldRotationCountsTheParentsTurn) {
    Engine e;
    GameObject& parent = e.create("parent");
    parent.localRotation = 30;
    GameObject& o = e.create("o", &parent);
    tweens().rotateTo(o, 90, {});
    runFor(e, 1);
    EXPECT_NEAR(o.rotation(), 90, 1e-4f);
    EXPECT_NEAR(o.localRotation, 60, 1e-4f);
}

TEST(Tweens, RemoveStopsInPlaceAndPauseHoldsUntilResumed) {
    Engine e;
    GameObject& a = e.create("a");
    GameObject& b = e.create("b");
    TweenSpec s;
    // Ping-pong has no end of its own, so standing still later can only come from remove().
    s.loop = kTweenPingPong;
    tweens().moveTo(a, {4, 0}, s);
    tweens().scaleTo(a, {3, 3}, s);
    tweens().moveTo(b, {4, 0}, {});
    runFor(e, 0.5f);
    tweens().remove(a);
    tweens().pause(b);
    EXPECT_FALSE(tweens().isTweening(a));
    EXPECT_TRUE(tweens().isTweening(b)) << "a paused tween is still there";
    runFor(e, 1);
    EXPECT_NEAR(a.localPosition.x, 2, 1e-4f);
    EXPECT_NEAR(a.localScale.x, 2, 1e-4f);
    EXPECT_NEAR(b.localPosition.x, 2, 1e-4f);
    tweens().resume(b);
    // b had run 0.5 s before the pause; 0.25 s more makes 0.75 of the way to 4, which is 3.
    runFor(e, 0.25f);
    EXPECT_NEAR(b.localPosition.x, 3, 1e-4f);
    EXPECT_EQ(tweens().count(), 1);
}

TEST(Tweens, TimeScaleZeroFreezesAndOneResumes) {
    Engine e;
    GameObject& o = e.create("o");
    tweens().moveTo(o, {4, 0}, {});
    runFor(e, 0.25f);
    e.timeScale = 0;
    runFor(e, 3);
    EXPECT_NEAR(o.localPosition.x, 1, 1e-4f);
    e.timeScale = 1;
    runFor(e, 0.25f);
    EXPECT_NEAR(o.localPosition.x, 2, 1e-4f);
}

TEST(Tweens, NewTweenOfTheSameKindReplacesTheOldOneWhereItIs) {
    Engine e;
    GameObject& o = e.create("o");
    int oldDone = 0, newDone = 0;
    TweenSpec first;
    first.onComplete = [&] { ++oldDone; };
    tweens().moveTo(o, {4, 0}, first);
    tweens().rotateTo(o, 90, {});
    runFor(e, 0.5f);
    TweenSpec second;
    second.onComplete = [&] { ++newDone; };
    // x is 2 at this point, so the new run goes from 2 to 0 and is at 1 after half a second. The
    // replaced tween never calls its onComplete.
    tweens().moveTo(o, {0, 0}, second);
    EXPECT_EQ(tweens().count(o), 2) << "the rotation is of another kind and stays";
    runFor(e, 0.5f);
    EXPECT_NEAR(o.localPosition.x, 1, 1e-4f) << "the new run starts where the old one stopped";
    runFor(e, 1);
    EXPECT_EQ(o.localPosition.x, 0);
    EXPECT_EQ(oldDone, 0);
    EXPECT_EQ(newDone, 1);
    EXPECT_EQ(o.localRotation, 90);
}

TEST(Tweens, CompletionRunsOnceAndMayChainTheNextTween) {
    Engine e;
    GameObject& o = e.create("o");
    int done = 0;
    TweenSpec s;
    s.time = 0.5f;
    s.onComplete = [&] {
        ++done;
        // The new tween is of the kind that is just ending, and starts from inside that one's
        // callback.
        tweens().moveTo(o, {0, 0}, {});
    };
    tweens().moveTo(o, {2, 0}, s);
    runFor(e, 0.5f);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(tweens().isTweening(o));
    runFor(e, 0.5f);
    EXPECT_NEAR(o.localPosition.x, 1, 1e-4f);
    runFor(e, 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(tweens().count(), 0);
}

TEST(Tweens, HiddenObjectsKeepTweeningAndDestroyedOnesLoseTheirTweens) {
    Engine e;
    GameObject& parent = e.create("parent");
    GameObject& child = e.create("child", &parent);
    GameObject& hidden = e.create("hidden");
    TweenSpec s;
    s.loop = kTweenLoop;
    tweens().moveTo(child, {4, 0}, s);
    tweens().moveTo(hidden, {4, 0}, {});
    hidden.setActive(false);
    runFor(e, 0.5f);
    e.destroy(&parent);
    // The child's loop would never finish by itself, so a lower count shows that destroying the
    // parent took it along.
    e.frame(kStep);
    EXPECT_EQ(tweens().count(), 1) << "the destroyed child's tween is gone";
    runFor(e, 0.5f);
    EXPECT_EQ(hidden.localPosition.x, 4) << "a hidden object still moves";
}

TEST(Tweens, InertObjectsAreRefused) {
    Engine e;
    // 0 is the answer to a request that was not taken.
    EXPECT_EQ(tweens().moveTo(inertObject(), {1, 1}, {}), 0);
    EXPECT_EQ(tweens().count(), 0);
}

}  // namespace
}  // namespace lrc
