// Tween components, spinners and the counting text.
#include <algorithm>

#include "common/input.hpp"
#include "common/tween.hpp"
#include "common/ui.hpp"
#include "shell/InvitePulse.hpp"
#include "shell/MoveTweenHelper.hpp"
#include "shell/Number_Counter.hpp"
#include "shell/RotateTweenHelper.hpp"
#include "shell/Rotator.hpp"
#include "shell/Rotator1.hpp"
#include "shell/Rotator_firebridge2.hpp"
#include "shell/ScaleTweenHelper.hpp"
#include "shell/ScaleTweenHelper1.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace lrc {
namespace {

// Builds small objects in code, gives each a tween helper, spinner or counter, steps frames and
// reads back the scale, position, angle or text. Component fields are filled in after add and
// before the first frame or showing, so the values are in place when the component begins. runFor
// moves the clock in steps, so checks taken mid-way carry a tolerance or a loose bound, while
// exact checks are made well after the end time or in a delay. Scale tweens belong to the object
// rather than to the component, which is why tweens() is asked about the object itself.
TEST_F(ShellTest, ScaleFromZeroStartsInvisibleAndGrowsToFullSize) {
    GameObject& o = e.create("Star");
    auto& t = o.add<ScaleTweenHelper>();
    // With toTransform at 1 the tween runs from EndPoint back to the object's own scale: x jumps
    // to 0 and climbs to 1, reaching about 0.5 after half of the linear second.
    t.toTransform = 1;
    t.EndPoint = {0, 0, 5};
    t.time = 1;
    t.EaseType = static_cast<int>(Ease::Linear);
    // A frame of zero length starts the component without advancing the tween, so the first value
    // can be compared exactly.
    e.frame(0.0f);
    EXPECT_EQ(o.localScale.x, 0);
    runFor(0.5f);
    EXPECT_NEAR(o.localScale.x, 0.5f, 0.03f);
    runFor(0.6f);
    EXPECT_EQ(o.localScale.x, 1);
    EXPECT_EQ(o.localScale.z, 1) << "z is never sent";
}

TEST_F(ShellTest, APulseKeepsGoingAfterItsComponentIsDisabledUntilTheTweenIsRemoved) {
    GameObject& o = e.create("Button");
    auto& t = o.add<ScaleTweenHelper>();
    t.EndPoint = {1.2f, 1.2f, 1};
    t.loopType = kTweenPingPong;
    t.time = 0.5f;
    e.frame(0.016f);
    // Disabling must leave the running tween alone. Each half of the ping-pong takes 0.5 s, so the
    // scale is near 1.2 here and near 1 again half a second later.
    t.setEnabled(false);
    runFor(0.5f);
    EXPECT_GT(o.localScale.x, 1.1f);
    t.setEnabled(true);
    runFor(0.5f);
    EXPECT_LT(o.localScale.x, 1.1f) << "enabling again does not replay it, the first pulse goes on";
    tweens().remove(o);
    // Removal leaves the scale wherever the tween had brought it, so the check compares with the
    // value read now and not with the starting scale.
    float held = o.localScale.x;
    runFor(0.7f);
    EXPECT_EQ(o.localScale.x, held);
}

TEST_F(ShellTest, AnInvitationPulsesWholePulsesThenRestsUntilNobodyTouchedForAWhile) {
    GameObject& o = e.create("PlayButton");
    o.localScale = {0.5f, 0.5f, 1};
    auto& t = o.add<ScaleTweenHelper>();
    t.EndPoint = {0.6f, 0.6f, 1};
    t.loopType = kTweenPingPong;
    t.time = 0.4f;
    t.EaseType = static_cast<int>(Ease::InOutSine);
    auto& invite = o.add<InvitePulse>();
    invite.pulseFor = 1.0f;  // two whole pulses of 0.8 s
    invite.restFor = 3;
    float biggest = 0;
    // 72 frames are 1.2 s, past pulseFor but still inside the second pulse, which ends at 1.6 s.
    // The next 0.5 s reaches 1.7 s, when the component must be resting.
    for (int i = 0; i < 72; ++i) {
        e.frame(1.0f / 60);
        biggest = std::max(biggest, o.localScale.x);
    }
    EXPECT_GT(biggest, 0.58f);
    EXPECT_TRUE(invite.pulsing()) << "a pulse begun is finished, not cut at its height";
    runFor(0.5f);
    ASSERT_FALSE(invite.pulsing());
    e.frame(1.0f / 60);
    EXPECT_NEAR(o.localScale.x, 0.5f, 1e-4f);
    EXPECT_EQ(tweens().count(o), 0) << "nothing moves while it rests";

    // A touch before the quiet spell is over starts the spell again.
    runFor(2.5f);
    pointer().pointerDown({5, 5});
    pointer().pointerUp({5, 5});
    // The touch came about 2.5 s into the 3 s rest. Another 2.5 s is more than 3 s in total but
    // not since the touch, so no pulse yet; 0.6 s more makes 3.1 s and starts one.
    runFor(2.5f);
    EXPECT_FALSE(invite.pulsing());
    EXPECT_NEAR(o.localScale.x, 0.5f, 1e-4f);
    runFor(0.6f);
    EXPECT_TRUE(invite.pulsing());
    runFor(0.4f);
    EXPECT_GT(o.localScale.x, 0.55f) << "the invitation plays again from the resting scale";
}

TEST_F(ShellTest, PopOnShowReplaysEachTimeAndHidingLeavesScaleZero) {
    GameObject& o = e.create("Pop");
    // The object stays hidden while the fields and the zero scale are set, so showing it is what
    // starts the first pop.
    o.setActive(false);
    auto& t = o.add<ScaleTweenHelper1>();
    t.EndPoint = {1, 1, 1};
    t.time = 0.4f;
    o.localScale = {0, 0, 0};
    o.setActive(true);
    // Each round shows, hides half-way through the 0.4 s pop and waits longer than the pop would
    // need. The showing at the end of round two begins a third pop, which is allowed to finish.
    for (int round = 0; round < 2; ++round) {
        runFor(0.2f);
        EXPECT_GT(o.localScale.x, 0.3f) << "round " << round;
        EXPECT_LT(o.localScale.x, 0.7f) << "round " << round;
        o.setActive(false);
        EXPECT_EQ(o.localScale.x, 0);
        runFor(0.5f);
        EXPECT_EQ(o.localScale.x, 0) << "a pop cut short by hiding does not grow back unseen";
        o.setActive(true);
    }
    runFor(0.5f);
    EXPECT_EQ(o.localScale.x, 1);
}

TEST_F(ShellTest, MoveAndRotateRunOnceAndPlayOnceObjectsStayPut) {
    GameObject& slide = e.create("Slide");
    auto& m = slide.add<MoveTweenHelper>();
    // The z of 9 must not arrive: the object ends at z 0. The 0.5 s delay and 0.5 s move end at
    // 1.0 s, and the checks fall at 0.45 s and 1.05 s.
    m.EndPoint = {4, 2, 9};
    m.time = 0.5f;
    m.delay = 0.5f;
    GameObject& still = e.create("Still");
    still.add<MoveTweenHelper>().EndPoint = {4, 2, 0};
    still.get<MoveTweenHelper>()->playOnce = true;
    GameObject& lamp = e.create("Lamp");
    auto& r = lamp.add<RotateTweenHelper>();
    // Only the z angle shows in localRotation, so the lamp jumps to 90 and turns back to 0; the 10
    // and 20 have no effect there.
    r.EndingRotation = {10, 20, 90};
    r.toTransform = 1;
    e.frame(0.0f);
    EXPECT_EQ(lamp.localRotation, 90) << "rotate-from jumps to the end angle";
    runFor(0.45f);
    EXPECT_EQ(slide.position().x, 0) << "still in its delay";
    runFor(0.6f);
    EXPECT_EQ(slide.position(), (Vec3{4, 2, 0}));
    EXPECT_EQ(still.position(), (Vec3{0, 0, 0}));
    EXPECT_NEAR(lamp.localRotation, 0, 1e-4f);
}

TEST_F(ShellTest, SpinnersTurnByTheirSpeedOnScaledTimeEachItsOwnWay) {
    struct Case { GameObject* o; float perSecond; };
    GameObject& a = e.create("a");
    a.add<Rotator>()._speed = 90;
    GameObject& b = e.create("b");
    b.add<Rotator_firebridge2>()._speed = 90;
    GameObject& c = e.create("c");
    c.add<Rotator1>()._speed = 90;
    // Two of the spinners turn negative for a positive _speed, and Rotator1 turns positive.
    const Case cases[] = {{&a, -90}, {&b, -90}, {&c, 90}};
    // One step of 0.02 s at 90 degrees per second is 1.8 degrees, so the tolerance of 2 allows for
    // one frame more or less.
    runFor(1.0f, 0.02f);
    for (auto& k : cases) EXPECT_NEAR(k.o->localRotation, k.perSecond, 2.0f) << k.o->name();
    e.timeScale = 0;
    runFor(1.0f, 0.02f);
    for (auto& k : cases) EXPECT_NEAR(k.o->localRotation, k.perSecond, 2.0f) << k.o->name() << " paused";
    e.timeScale = 1;
    c.get<Rotator1>()->setEnabled(false);
    runFor(1.0f, 0.02f);
    EXPECT_NEAR(c.localRotation, 90, 2.0f) << "a disabled wheel stops";
}

TEST_F(ShellTest, CounterCountsFromOneToOneAboveItsTarget) {
    struct Case { float target; int lastShown; };
    // Counting stops at the first whole number above the target: 10 ends on 11, 0 ends on 1, and
    // 2.5 goes 1, 2, 3.
    for (Case c : {Case{10, 11}, Case{0, 1}, Case{2.5f, 3}}) {
        GameObject& o = e.create("Count");
        auto& text = o.add<Text>();
        auto& n = o.add<Number_Counter>();
        n.countText = CRef<Text>(&text);
        n.countdownValue = c.target;
        runFor(0.07f, 0.01f);
        EXPECT_EQ(text.text, "1") << "target " << c.target;
        // Allows 0.06 s for each number plus a spare second, so for 11 the wait is 1.66 s.
        runFor(0.06f * c.lastShown + 1.0f, 0.01f);
        EXPECT_EQ(text.text, std::to_string(c.lastShown)) << "target " << c.target;
        e.destroy(&o);
    }
}

}  // namespace
}  // namespace lrc
