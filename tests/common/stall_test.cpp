// A long frame (the machine slept) and hands that do more than one thing at once.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/engine.hpp"
#include "common/input.hpp"
#include "common/ui.hpp"

namespace lrc {
namespace {

// Feeds an Engine frame lengths that a sleeping or faulty clock could give, and sends its pointer
// presses from two fingers or across a scene change. The behaviours here only count or note what
// the engine calls, so a test reads the outcome from their fields. The pointer tests share a
// fixture that builds a canvas with tools on it and turns a tool's place into the screen point to
// press.
struct StepCounter : System {
    int steps = 0;
    void fixedStep(float) override { ++steps; }
};

struct Mission : Behaviour<Mission> {
    static constexpr const char* kTypeName = "StallMission";
    std::vector<std::string> done;
    static void describe(Describe<Mission>&) {}
    Seq run() {
        // The waits run one after another, so the entries fall due at about 1, 2 and 2.5 s of game
        // time.
        co_await wait(1.0f);
        done.push_back("alarm");
        co_await wait(1.0f);
        done.push_back("drive");
        co_await wait(0.5f);
        done.push_back("arrive");
    }
};

struct Grab : Behaviour<Grab> {
    static constexpr const char* kTypeName = "StallGrab";
    int begins = 0, moves = 0, ends = 0;
    static void describe(Describe<Grab>&) {}
    void onBeginDrag(const PointerEvent&) override { ++begins; }
    void onDrag(const PointerEvent&) override { ++moves; }
    void onEndDrag(const PointerEvent&) override { ++ends; }
};

TEST(Stall, AFiveSecondFrameRunsAFewFixedStepsAndKeepsTimedStepsInOrder) {
    Engine e;
    auto& counter = e.system<StepCounter>();
    auto& m = e.create("mission").add<Mission>();
    m.startSequence(m.run());
    std::vector<std::string> calls;
    // Registered out of due order: a long frame must still run them by due time.
    m.invoke([&] { calls.push_back("late"); }, 0.2f);
    m.invoke([&] { calls.push_back("early"); }, 0.1f);
    // Two checks below box in how far this frame may move the clock: at least 0.2 s, since both
    // calls must have run, and less than 1 s, since the alarm must not.
    e.frame(5.0f);
    EXPECT_LE(counter.steps, Engine::kMaxFixedSteps);
    // Time short of a full step waits for a later frame, so the two clocks may differ by up to one
    // step; 1e-4 covers rounding.
    EXPECT_NEAR(counter.steps * Engine::kFixedStep, e.time(), Engine::kFixedStep + 1e-4)
        << "physics and game time move on together";
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "late"}));
    EXPECT_TRUE(m.done.empty()) << "a stall is not a second of play";
    e.frame(5.0f);
    EXPECT_EQ(m.done, (std::vector<std::string>{"alarm"})) << "each timed step waits its turn";
    for (int i = 0; i < 20; ++i) e.frame(5.0f);
    EXPECT_EQ(m.done, (std::vector<std::string>{"alarm", "drive", "arrive"}));
}

TEST(Stall, AClockThatRunsBackwardsOrGivesNothingDoesNotMoveTime) {
    Engine e;
    for (float dt : {-3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(dt);
        double before = e.time();
        e.frame(dt);
        // A NaN once added to the clock would stay in it for good, so a finite value is checked
        // first.
        EXPECT_TRUE(std::isfinite(e.time()));
        EXPECT_GE(e.time(), before);
        EXPECT_LE(e.time() - before, Engine::kMaxFrame + 1e-6);
    }
}

struct TwoTools : ::testing::Test {
    Engine e;
    // A pointer, since a scene change puts another Canvas in its place.
    GameObject* canvas = nullptr;
    TwoTools() {
        canvas = &e.create("Canvas");
        canvas->add<Canvas>();
    }
    Grab& tool(const std::string& name, Vec2 px) {
        GameObject& o = e.create(name, canvas);
        o.setAnchoredPosition(px);
        o.add<Image>().raycastTarget = true;
        return o.add<Grab>();
    }
    // Grab never moves its object, so this point stays the same during a drag.
    Vec2 at(const Grab& g) { return e.camera.worldToScreen(g.gameObject().position().xy()); }
};

TEST_F(TwoTools, ASecondFingerNeverHoldsASecondTool) {
    Grab& hose = tool("hose", {-500, 0});
    Grab& axe = tool("axe", {500, 0});
    auto& p = pointer();
    p.pointerDown(at(hose));
    p.pointerMove(at(hose) + Vec2{40, 0});
    ASSERT_EQ(hose.begins, 1);
    // The second finger's press ends the first drag before it takes its own tool.
    p.pointerDown(at(axe));
    EXPECT_EQ(hose.ends, 1);
    p.pointerMove(at(axe) + Vec2{40, 0});
    EXPECT_EQ(axe.begins, 1);
    // Counted after the second press, so just the next move is compared.
    int hoseMoves = hose.moves;
    p.pointerMove(at(axe) + Vec2{80, 0});
    EXPECT_EQ(hose.moves, hoseMoves) << "only one tool follows the hand";
    p.pointerUp(at(axe));
    EXPECT_EQ(axe.ends, 1);
    EXPECT_EQ(hose.begins - hose.ends + axe.begins - axe.ends, 0);
}

TEST_F(TwoTools, APressHeldAcrossASceneChangeLeavesNoToolOnTheFinger) {
    Grab* next = nullptr;
    e.sceneList = {"first", "second"};
    e.scenePreparer = [&](const std::string&) {
        return std::function<void(Engine&)>([&](Engine&) {
            // tool() parents to canvas, so canvas must name the new scene's one first.
            canvas = &e.create("Canvas");
            canvas->add<Canvas>();
            next = &tool("ladder", {-500, 0});
        });
    };
    Grab& hose = tool("hose", {-500, 0});
    auto& p = pointer();
    // Kept as a value because hose belongs to the scene that is about to go.
    Vec2 start = at(hose);
    p.pointerDown(start);
    p.pointerMove(start + Vec2{40, 0});
    ASSERT_EQ(hose.begins, 1);
    e.loadScene("second");
    e.frame(0.02f);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(p.isDown());
    // The same finger slides on over the new scene's tool and lifts.
    p.pointerMove(start + Vec2{80, 0});
    p.pointerMove(start);
    p.pointerUp(start);
    EXPECT_EQ(next->begins + next->moves + next->ends, 0);
    // A fresh press works as ever.
    p.pointerDown(at(*next));
    p.pointerMove(at(*next) + Vec2{40, 0});
    p.pointerUp(at(*next) + Vec2{40, 0});
    EXPECT_EQ(next->begins, 1);
    EXPECT_EQ(next->ends, 1);
}

}  // namespace
}  // namespace lrc
