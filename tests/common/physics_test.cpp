// 2D contacts: which pairs report, when and how often, the world box, and
// handlers that change the scene while contacts are being delivered.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/engine.hpp"
#include "common/input.hpp"
#include "common/physics.hpp"
#include "common/ui.hpp"

namespace lrc {
namespace {

/// Writes "self>other:event" lines; `react` runs after each line.
struct Recorder : Behaviour<Recorder> {
    static constexpr const char* kTypeName = "ContactRecorder";
    static void describe(Describe<Recorder>&) {}
    // Not owned. With null nothing is written, but the counters still go up.
    std::vector<std::string>* log = nullptr;
    std::function<void(Recorder&, GameObject&, const std::string&)> react;
    // Trigger and collision events share these counters. There is no collision stay handler, so
    // `stays` counts triggers only.
    int enters = 0, stays = 0, exits = 0;

    // The line is written before `react` runs, and nothing of this object is used after it,
    // because `react` may hide or remove objects, this one included.
    void note(GameObject& other, const std::string& what) {
        if (log) log->push_back(gameObject().name() + ">" + other.name() + ":" + what);
        if (react) react(*this, other, what);
    }
    void onTriggerEnter(GameObject& o) override { ++enters; note(o, "enter"); }
    void onTriggerStay(GameObject& o) override { ++stays; note(o, "stay"); }
    void onTriggerExit(GameObject& o) override { ++exits; note(o, "exit"); }
    // Collisions get their own words, "hit" and "part", so a log shows which kind of event
    // arrived.
    void onCollisionEnter(GameObject& o) override { ++enters; note(o, "hit"); }
    void onCollisionExit(GameObject& o) override { ++exits; note(o, "part"); }
};

/// Follows the pointer like a dragged tool.
struct Follow : Behaviour<Follow> {
    static constexpr const char* kTypeName = "Follow";
    static void describe(Describe<Follow>&) {}
    // Takes the pointer's world point as the object's world position, whatever canvas it sits
    // under.
    void onDrag(const PointerEvent& e) override { gameObject().setPosition({e.world.x, e.world.y, 0}); }
};

using Log = std::vector<std::string>;

// Stay lines come once per fixed step and would swamp a log. Dropping them leaves the enters and
// exits in their original order.
Log withoutStays(const Log& log) {
    Log out;
    for (auto& l : log)
        if (l.find(":stay") == std::string::npos) out.push_back(l);
    return out;
}

void runFor(Engine& e, float seconds, float dt = 1.0f / 60) {
    // Rounds to whole frames; 0.1 s at the default rate is 6 frames.
    int n = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < n; ++i) e.frame(dt);
}

// Filled by position in the tests: place, body, trigger, size, parent. For example {{0.5f, 0},
// false, true} is a 1 x 1 trigger without a body.
struct BoxSpec {
    Vec2 pos;
    bool body = false, trigger = false;
    Vec2 size{1, 1};
    GameObject* parent = nullptr;
};

// Contacts are delivered in creation order, so the order of box() calls in a test decides the
// order of the lines it expects. The recorder keeps the address of `log`, and the collider has no
// size of its own, so it follows `o.size`.
GameObject& box(Engine& e, Log& log, const std::string& name, const BoxSpec& s) {
    auto& o = e.create(name, s.parent);
    o.localPosition = {s.pos.x, s.pos.y, 0};
    o.size = s.size;
    o.add<BoxCollider>().isTrigger = s.trigger;
    if (s.body) o.add<Rigidbody2D>();
    o.add<Recorder>().log = &log;
    return o;
}

TEST(Contacts, TriggerStayCountsFixedStepsOnScaledTime) {
    // Two seconds give 100 fixed steps of 0.02 s at either frame rate: a 0.1 s frame holds five
    // steps, and 20 such frames make 100. With time scale 0 no step runs, so the overlapping boxes
    // don't even enter.
    struct Case {
        const char* what;
        float timeScale, dt;
        int steps, enters;
    } cases[] = {
        {"60 frames a second", 1, 1.0f / 60, 100, 1},
        {"long frames run several steps", 1, 0.1f, 100, 1},
        {"paused", 0, 1.0f / 60, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        Log log;
        auto& hose = box(e, log, "hose", {{0, 0}, true, false});
        auto& fire = box(e, log, "fire", {{0.5f, 0}, false, true});
        e.timeScale = c.timeScale;
        runFor(e, 2.0f, c.dt);
        for (GameObject* o : {&hose, &fire}) {
            // Stays equal the step count because the step that reports the enter reports a stay as
            // well.
            EXPECT_EQ(o->get<Recorder>()->stays, c.steps) << o->name();
            EXPECT_EQ(o->get<Recorder>()->enters, c.enters) << o->name();
        }
        // physics() is reached without the engine, yet its step count starts from zero with each
        // Engine built here.
        EXPECT_EQ(physics().stepCount(), c.steps);
    }
}

TEST(Contacts, EnterOncePerNewPairThenExitInCreationOrder) {
    Engine e;
    Log log;
    auto& tool = box(e, log, "tool", {{-3, 0}, true, true});
    auto& muted = tool.add<Recorder>();
    muted.log = &log;
    // A second recorder on the same object, switched off; only the first one may add lines.
    muted.setEnabled(false);
    box(e, log, "A", {{0, 0}});
    box(e, log, "B", {{3, 0}});
    for (int i = 0; i <= 150; ++i) {  // sweeps across A, then B, moving every frame
        // Runs from -3 to 4.5. The tool overlaps A while x is between -1 and 1 and B between 2 and
        // 4, so it has left A before it meets B.
        tool.setPosition({-3 + 0.05f * i, 0, 0});
        e.frame(1.0f / 60);
    }
    tool.setPosition({0, 0, 0});  // jumps back onto A: a new pair
    runFor(e, 0.1f);
    // In each pair the object created first hears first: the tool before A and before B.
    EXPECT_EQ(withoutStays(log), (Log{"tool>A:enter", "A>tool:enter", "tool>A:exit", "A>tool:exit",
                                      "tool>B:enter", "B>tool:enter", "tool>B:exit", "B>tool:exit",
                                      "tool>A:enter", "A>tool:enter"}));
    EXPECT_EQ(muted.enters + muted.stays + muted.exits, 0) << "a disabled component hears nothing";
}

TEST(Contacts, PairsFoundInOneStepArriveInCreationOrder) {
    Engine e;
    Log log;
    box(e, log, "left", {{-0.6f, 0}});
    // Starts out of reach. At the origin its 2 x 1 box spans -1 to 1 and meets both neighbours in
    // the same step.
    auto& wide = box(e, log, "wide", {{5, 0}, true, true, {2, 1}});
    box(e, log, "right", {{0.6f, 0}});
    // A frame of 0.02 s runs exactly one fixed step, so each line of the log can be tied to its
    // step.
    e.frame(0.02f);
    wide.setPosition({0, 0, 0});
    e.frame(0.02f);
    // The step delivers its enters for all pairs before any stay. Left and right leave a gap of
    // 0.2 between them and have no bodies, so they form no pair.
    EXPECT_EQ(log, (Log{"left>wide:enter", "wide>left:enter", "wide>right:enter", "right>wide:enter",
                        "left>wide:stay", "wide>left:stay", "wide>right:stay", "right>wide:stay"}));
}

TEST(Contacts, AnObjectNeverTouchesItself) {
    Engine e;
    Log log;
    auto& tool = box(e, log, "tool", {{0, 0}, true, true});
    // Overlaps the first collider, which is 1 wide, so only the shared owner keeps the two from
    // pairing.
    tool.add<BoxCollider>().offset = {0.3f, 0};
    runFor(e, 0.2f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(physics().colliderCount(), 2);
    // The pair is not formed at all, rather than formed and kept silent.
    EXPECT_EQ(physics().pairCount(), 0);
}

TEST(Contacts, CopiesTakePartOnTheirOwn) {
    Engine e;
    Log log;
    auto& tool = box(e, log, "tool", {{0, 0}, true, true});
    auto& slot = box(e, log, "slot", {{0.5f, 0}});
    runFor(e, 0.1f);
    // The copy lands on top of the tool, so it overlaps the slot from its first step.
    e.instantiate(tool).setName("copy");
    runFor(e, 0.1f);
    // One enter from the tool and one from the copy. The slot's own counter is read because tool
    // and copy, both with bodies, also touch each other.
    EXPECT_EQ(slot.get<Recorder>()->enters, 2);
    EXPECT_EQ(physics().colliderCount(), 3);
}

TEST(Contacts, DraggedImageWithBodyMeetsSlotDuringTheDrag) {
    Engine e;
    Log log;
    auto& canvas = e.create("Canvas");
    canvas.add<Canvas>();
    auto& slot = box(e, log, "slot", {{400, 0}, false, false, {200, 200}, &canvas});
    slot.add<Image>();
    auto& part = box(e, log, "part", {{-400, 0}, true, false, {150, 150}, &canvas});
    part.add<Image>();
    part.add<Follow>();
    // Half of 150 pixels is 75, and 108 canvas pixels make one world unit, so the half width is
    // about 0.69.
    EXPECT_NEAR(part.get<BoxCollider>()->worldBox().half.x, 75.0f / 108, 1e-4f) << "Box2D sees world units";

    float contactX = 0;
    bool downAtContact = false;
    part.get<Recorder>()->react = [&](Recorder&, GameObject&, const std::string& what) {
        if (what != "hit") return;
        // Local position is in canvas pixels here, the unit the limits below are written in.
        contactX = part.localPosition.x;
        downAtContact = pointer().isDown();
    };
    // Screen x is canvas x plus 960: the press at 560 falls on the part at -400, and the drag ends
    // at 1360 on the slot's centre at 400.
    pointer().pointerDown({560, 540});
    e.frame(1.0f / 60);
    for (float x = 580; x <= 1360; x += 20) {
        pointer().pointerMove({x, 540});
        e.frame(1.0f / 60);
    }
    // Holds the pointer still over the slot before release, leaving time for the contact while the
    // button is down.
    runFor(e, 0.5f);
    pointer().pointerUp({1360, 540});
    runFor(e, 0.5f);

    EXPECT_EQ(withoutStays(log), (Log{"slot>part:hit", "part>slot:hit"}));
    EXPECT_TRUE(downAtContact) << "the contact acts during the drag";
    // The boxes first overlap at x = 400 - 100 - 75; a fixed step may lag a frame.
    EXPECT_GE(contactX, 225);
    // The part moves 20 pixels a frame through 220, 240 and 260, so a contact seen at 240 or one
    // frame later at 260 passes.
    EXPECT_LE(contactX, 265);
}

TEST(Contacts, OnlyPairsWithABodyReportAndEitherTriggerMakesTriggerEvents) {
    // A pair needs a body on at least one side to report; a trigger flag on either side then turns
    // hit and part into enter and exit.
    struct Case {
        const char* what;
        bool aBody, aTrigger, bBody, bTrigger;
        const char* enter;  ///< event name expected, or null for none
        const char* exit;
    } cases[] = {
        {"scenery against scenery", false, false, false, false, nullptr, nullptr},
        {"scenery triggers", false, true, false, true, nullptr, nullptr},
        {"body against scenery", true, false, false, false, "hit", "part"},
        {"body against a scenery trigger", true, false, false, true, "enter", "exit"},
        {"trigger body against body", true, true, true, false, "enter", "exit"},
        {"two bodies", true, false, true, false, "hit", "part"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        Log log;
        auto& a = box(e, log, "a", {{0, 0}, c.aBody, c.aTrigger});
        box(e, log, "b", {{0.5f, 0}, c.bBody, c.bTrigger});
        for (int i = 0; i < 30; ++i) {  // moves inside b, then leaves it
            // Moves from 0 to 0.29 and so stays inside b's reach throughout; movement within a
            // contact must not report a second enter.
            a.setPosition({0.01f * i, 0, 0});
            e.frame(1.0f / 60);
        }
        // Far beyond b in one jump, which ends the pair at the next step.
        a.setPosition({-3, 0, 0});
        runFor(e, 0.1f);
        Log expected;
        if (c.enter) {
            std::string en = c.enter, ex = c.exit;
            expected = {"a>b:" + en, "b>a:" + en, "a>b:" + ex, "b>a:" + ex};
        }
        EXPECT_EQ(withoutStays(log), expected);
        bool trigger = c.aTrigger || c.bTrigger;
        // Only trigger pairs give stays. A null `enter` means no pair reports, whatever the
        // trigger flags say.
        EXPECT_EQ(a.get<Recorder>()->stays > 0, c.enter && trigger);

        if (!c.aBody && !c.bBody) {  // a body added at run time starts reporting
            log.clear();
            // The two boxes overlapped before without a word; the body alone makes the same pair
            // count from now on.
            a.add<Rigidbody2D>();
            a.setPosition({0, 0, 0});
            runFor(e, 0.1f);
            EXPECT_EQ(withoutStays(log), (Log{trigger ? "a>b:enter" : "a>b:hit", trigger ? "b>a:enter" : "b>a:hit"}));
        }
    }
}

TEST(Contacts, WorldBoxFollowsPositionRotationScaleAndOffset) {
    // `a` carries the body and sits at the origin (1 x 1 unless said); `b` is a 1 x 1 box at (bx, 0).
    struct Case {
        const char* what;
        // Two plain 1 x 1 boxes meet when their centres are closer than 1, so 0.95 touches and
        // 1.01 does not, which leaves no slack for a collision margin.
        float bx;
        bool touch;
        // A scale of 1.2 puts a's edge at 0.6, past b's edge at 0.55 when b sits at 1.05. The
        // negative scale must give the same width, not an inverted box.
        Vec2 scale{1, 1};
        // Turned by 45 degrees, the corner reaches 0.707, beyond b's edge at 0.65 for 1.15;
        // unturned, the side would end at 0.5.
        float rotation = 0, parentRotation = 0;
        // An offset of -0.2 pulls a's edge back to 0.3, short of b's edge at 0.45. A zero
        // colliderSize leaves the layout rectangle in charge; a width of 0.5 ends at 0.25.
        Vec2 offset{}, colliderSize{};
        bool underCanvas = false;
    } cases[] = {
        {"apart", 1.05f, false},
        {"a hair apart", 1.01f, false},
        {"overlapping", 0.95f, true},
        {"scaled up reaches", 1.05f, true, {1.2f, 1}},
        {"mirrored and scaled reaches", 1.05f, true, {-1.2f, 1}},
        {"turned 45 degrees reaches with its corner", 1.15f, true, {1, 1}, 45},
        {"turned by its parent", 1.15f, true, {1, 1}, 0, 45},
        {"offset away", 0.95f, false, {1, 1}, 0, 0, {-0.2f, 0}},
        {"offset towards", 1.15f, true, {1, 1}, 0, 0, {0.2f, 0}},
        {"collider size replaces the layout rectangle", 0.95f, false, {1, 1}, 0, 0, {}, {0.5f, 1}},
        {"canvas pixels near the edge", 0.95f, true, {1, 1}, 0, 0, {}, {}, true},
        {"canvas pixels apart", 1.05f, false, {1, 1}, 0, 0, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        Log log;
        GameObject* parent = nullptr;
        if (c.underCanvas) {
            parent = &e.create("Canvas");
            parent->add<Canvas>();
        } else if (c.parentRotation != 0) {
            parent = &e.create("parent");
            // The parent sits at the origin, so turning it turns the child in place without moving
            // it.
            parent->localRotation = c.parentRotation;
        }
        // 108 canvas pixels are one world unit, so both layouts give the same box in the world and
        // b can stay in plain units.
        Vec2 layout = c.underCanvas ? Vec2{108, 108} : Vec2{1, 1};
        auto& a = box(e, log, "a", {{0, 0}, true, false, layout, parent});
        a.localScale = {c.scale.x, c.scale.y, 1};
        a.localRotation = c.rotation;
        a.get<BoxCollider>()->offset = c.offset;
        a.get<BoxCollider>()->size = c.colliderSize;
        auto& b = box(e, log, "b", {{c.bx, 0}});
        e.frame(0.02f);
        EXPECT_EQ(physics().touching(a, b), c.touch);
        EXPECT_EQ(a.get<Recorder>()->enters, c.touch ? 1 : 0);
    }
}

TEST(Contacts, ResizingKeepsThePairAndGrowingIntoABoxReports) {
    Engine e;
    Log log;
    auto& a = box(e, log, "a", {{0, 0}, true, true});
    box(e, log, "b", {{1.2f, 0}});
    runFor(e, 0.1f);
    EXPECT_TRUE(log.empty());
    // Counted from here, since the steps so far had no contact: the edges lie at 0.5 and 0.7.
    long long before = physics().stepCount();
    // A width of 1.6 puts the edge at 0.8, past b's edge at 0.7.
    a.size = {1.6f, 1};  // the layout rectangle drives a collider without its own size
    runFor(e, 0.1f);
    // From now on the collider's own size rules instead of the layout rectangle; with the scale
    // below it becomes 4.5 wide.
    a.get<BoxCollider>()->size = {3, 3};
    a.localScale = {1.5f, 1, 1};
    runFor(e, 0.1f);
    EXPECT_EQ(withoutStays(log), (Log{"a>b:enter", "b>a:enter"}));
    // One stay for every step since `before`, the enter step included, so changing the shape never
    // cost the pair a step.
    EXPECT_EQ(a.get<Recorder>()->stays, physics().stepCount() - before);
}

TEST(Contacts, SwitchedOffSideTouchesNothingUntilBackThenEntersAfresh) {
    struct Case {
        const char* what;
        // Called with false and then true. The hidden parent case needs the holder, so the tool is
        // built under it in all cases.
        std::function<void(GameObject& tool, bool on)> toggle;
        // With only a component switched off the tool's object is still active and hears the exit;
        // with the object or its parent hidden it hears nothing, while the slot hears the exit
        // every time.
        int toolExits;  ///< exits the switched side hears itself
    } cases[] = {
        {"collider disabled", [](GameObject& t, bool on) { t.get<BoxCollider>()->setEnabled(on); }, 1},
        {"object hidden", [](GameObject& t, bool on) { t.setActive(on); }, 0},
        {"parent hidden", [](GameObject& t, bool on) { t.parent()->setActive(on); }, 0},
        {"body disabled", [](GameObject& t, bool on) { t.get<Rigidbody2D>()->setEnabled(on); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        Log log;
        auto& holder = e.create("holder");
        auto& tool = box(e, log, "tool", {{0, 0}, true, false, {1, 1}, &holder});
        auto& slot = box(e, log, "slot", {{0.5f, 0}, false, true});
        runFor(e, 0.5f);
        auto& slotRec = *slot.get<Recorder>();
        auto& toolRec = *tool.get<Recorder>();
        ASSERT_EQ(slotRec.enters, 1);

        c.toggle(tool, false);
        // Read right after the switch and before another frame, so even one late stay in the next
        // second shows up.
        int slotStays = slotRec.stays, toolStays = toolRec.stays;
        runFor(e, 1.0f);
        EXPECT_EQ(slotRec.stays, slotStays) << "nothing stays with a switched-off side";
        EXPECT_EQ(toolRec.stays, toolStays);
        EXPECT_EQ(slotRec.enters, 1);
        EXPECT_EQ(toolRec.enters, 1);
        EXPECT_EQ(slotRec.exits, 1) << "the pair ended";
        EXPECT_EQ(toolRec.exits, c.toolExits);
        EXPECT_FALSE(physics().touching(tool, slot));

        c.toggle(tool, true);
        runFor(e, 0.1f);
        EXPECT_EQ(slotRec.enters, 2) << "switching back on is a new contact";
        // The tool enters again too, even where it never heard the exit.
        EXPECT_EQ(toolRec.enters, 2);
    }
}

TEST(Contacts, HandlersMayDestroyOrHideObjectsWhileContactsAreDelivered) {
    struct Case {
        const char* what;
        // Runs inside delivery, while the contact with fire2 from the same step is still waiting.
        std::function<void(Engine&, GameObject& self, GameObject& other)> onEnter;
        // A destroyed or hidden object hears nothing more, but a living partner still gets its
        // enter even if the tool hid itself in between. Exits follow in the second step for hidden
        // partners and not for destroyed ones. Loading a scene drops whatever was still waiting.
        Log expected;  ///< two fixed steps, stays included
        // What is left active: the tool alone, the two fires when the tool hides, or only the
        // newcomer after the scene change.
        int collidersAfter;
    } cases[] = {
        {"destroys the other", [](Engine& e, GameObject&, GameObject& o) { e.destroy(&o); },
         {"tool>fire1:enter", "tool>fire2:enter"}, 1},
        {"hides itself", [](Engine&, GameObject& s, GameObject&) { s.setActive(false); },
         {"tool>fire1:enter", "fire1>tool:enter", "fire1>tool:exit"}, 2},
        {"hides the other", [](Engine&, GameObject&, GameObject& o) { o.setActive(false); },
         {"tool>fire1:enter", "tool>fire2:enter", "tool>fire1:exit", "tool>fire2:exit"}, 1},
        {"loads a scene at once", [](Engine& e, GameObject&, GameObject&) { e.loadSceneNow("next"); },
         {"tool>fire1:enter"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        Log log;
        e.sceneList = {"next"};
        e.scenePreparer = [&log](const std::string&) {
            // Built far away at (9, 9), so the new scene adds a collider but no contact lines.
            return std::function<void(Engine&)>([&log](Engine& en) { box(en, log, "newcomer", {{9, 9}, true}); });
        };
        auto& tool = box(e, log, "tool", {{0, 0}, true, true});
        box(e, log, "fire1", {{0.6f, 0}});
        box(e, log, "fire2", {{-0.6f, 0}});
        tool.get<Recorder>()->react = [&](Recorder& r, GameObject& other, const std::string& what) {
            // Exits and stays are let through untouched; acting on them as well would change the
            // scene again in the second step.
            if (what == "enter") c.onEnter(e, r.gameObject(), other);
        };
        // One fixed step per frame: the first delivers the enters and the handler's changes, the
        // second the exits that follow from them.
        e.frame(0.02f);
        e.frame(0.02f);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(physics().colliderCount(), c.collidersAfter);
        runFor(e, 0.2f);
        EXPECT_EQ(log.size(), c.expected.size()) << "nothing more arrives";
    }
}

TEST(Contacts, SceneChangeDropsOldPairsAndSurvivorsMeetTheNewScene) {
    Engine e;
    Log log;
    e.sceneList = {"second"};
    e.scenePreparer = [&log](const std::string&) {
        return std::function<void(Engine&)>([&log](Engine& en) { box(en, log, "zone2", {{0.5f, 0}, false, true}); });
    };
    auto& truck = box(e, log, "truck", {{0, 0}, true});
    // Lets the truck outlive the scene change, still at the same place and with its recorder
    // writing to the same log.
    truck.keepOnLoad = true;
    box(e, log, "zone", {{-0.5f, 0}, false, true});
    runFor(e, 0.1f);
    e.loadScene("second");
    runFor(e, 0.1f);
    // There is no exit from the old zone: its pair disappears with the scene, without a word to
    // the truck.
    EXPECT_EQ(withoutStays(log), (Log{"truck>zone:enter", "zone>truck:enter", "truck>zone2:enter", "zone2>truck:enter"}));
    EXPECT_EQ(physics().colliderCount(), 2);
    // Only truck and zone2 remain paired; a leftover from the old zone would make this 2.
    EXPECT_EQ(physics().pairCount(), 1);
}

}  // namespace
}  // namespace lrc
