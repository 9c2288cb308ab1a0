// The drag-tool base: the shared drag steps, rule tables read in order with
// no early exit, the shared steps, and what the validator reads from the tables.
#include <gtest/gtest.h>

#include "common/drag_tool.hpp"
#include "common/engine.hpp"
#include "common/input.hpp"
#include "common/log.hpp"
#include "common/particles.hpp"
#include "common/physics.hpp"
#include "common/ui.hpp"

namespace lrc {
namespace {

// A drag tool whose rules write their names into `ran`, so a test can compare exactly which rules
// fired and in what order. The two tables overlap on purpose: both have rules for "brush" touching
// "spot", and both have a drag rule that a brush tagged "tool" meets.
struct Probe : DragTool<Probe> {
    static constexpr const char* kTypeName = "DragToolProbe";
    std::vector<Obj> items;
    // Tells the base which list holds the tool's slots. kSlotsName is the name the validator
    // prints for that list in its messages.
    static constexpr auto kSlots = &Probe::items;
    static constexpr const char* kSlotsName = "items";
    std::vector<std::string> ran;  ///< which rules ran, in order
    Vec2 movedTo;                  ///< pointer world position seen by the move rule

    static void describe(Describe<Probe>& d) {
        d.field("anchorPos", &Probe::anchorPos).field("hint_Img", &Probe::hint_Img).field("items", &Probe::items);
    }
    static void pulse(const Obj& o) { o->setName(o->name() + "+pulsed"); }
    // The order of this list is the order in which tables are read, so swapping the entries would
    // change the expected traces. The local static is built on first use and lives to the end of
    // the program, which keeps the table pointers valid.
    static const std::vector<const RuleTable<Probe>*>& rules() {
        static const std::vector<const RuleTable<Probe>*> all{&first(), &second()};
        return all;
    }
    // Rules can select by name, by a set of names, by tag, or by sharing the tool's own name. The
    // 2 in the "spot" rule is the number of slots it reads, which the validator reports as entries
    // 0..1. numbered("part", 1, 3) stands for part1, part2 and part3.
    static const RuleTable<Probe>& first() {
        static const RuleTable<Probe> t{
            .contact = {{names({"brush", "comb"}), tag("dirt"), [](Probe& p, GameObject&) { p.ran.push_back("dirt"); }},
                        {name("brush"), name("spot"), &Probe::spot, 2,
                         [](const Probe& p, std::vector<std::string>& out) {
                             // Checks the size and the reference before using the entry. An entry
                             // that is absent or unset is already reported through the slot count,
                             // so this adds a message only for an object without an Image.
                             if (p.items.size() > 1 && p.items[1] && !p.items[1]->get<Image>())
                                 out.push_back("`items` 1 needs an Image");
                         }},
                        {names(numbered("part", 1, 3)), sameName(), [](Probe& p, GameObject&) { p.ran.push_back("slot"); }}},
            .stay = {{name("brush"), tag("fire"), [](Probe& p, GameObject&) { p.ran.push_back("stay"); }}},
            .drag = {{tag("tool"), [](Probe& p) { p.ran.push_back("begin:tool"); }, {},
                      [](Probe& p) { p.ran.push_back("end:tool"); }}},
        };
        return t;
    }
    // Its drag rule has begin and move steps but an empty end step, so releasing a brush records
    // nothing from this table.
    static const RuleTable<Probe>& second() {
        static const RuleTable<Probe> t{
            .contact = {{name("brush"), name("spot"), [](Probe& p, GameObject&) { p.ran.push_back("spot again"); }}},
            .drag = {{name("brush"), [](Probe& p) { p.ran.push_back("begin:brush"); },
                      [](Probe& p) { p.movedTo = p.pointer().world; }, {}}},
        };
        return t;
    }
    // Used in the table as a member function pointer, next to rules written as lambdas, so both
    // forms are exercised.
    void spot(GameObject&) { ran.push_back("spot"); }
};

struct DragToolTest : ::testing::Test {
    Engine e;
    GameObject* canvas = nullptr;
    DragToolTest() {
        eventLog().clear();
        canvas = &e.create("Canvas");
        canvas->add<Canvas>();
    }
    // Gives contact targets a collider but switches off their raycast flag, so they can touch a
    // tool without catching the press meant for it. `px` is an anchored position on the canvas,
    // not a world position.
    GameObject& thing(const std::string& name, Vec2 px, const std::string& tagName = "Untagged") {
        GameObject& o = e.create(name, canvas);
        o.setTag(tagName);
        o.setAnchoredPosition(px);
        o.add<Image>().raycastTarget = false;
        o.add<BoxCollider>();
        return o;
    }
    // Turns the raycast flag back on so the pointer can pick the tool up, and adds the body it
    // moves with. The hint starts hidden so that a test can see the drag show it.
    Probe& tool(const std::string& name, Vec2 px, const std::string& tagName = "Untagged") {
        GameObject& o = thing(name, px, tagName);
        o.get<Image>()->raycastTarget = true;
        o.add<Rigidbody2D>();
        Probe& p = o.add<Probe>();
        p.hint_Img = &e.create(name + "_hint", canvas);
        p.hint_Img->setActive(false);
        return p;
    }
    // One frame of exactly the fixed physics step, so frames and physics steps go together in
    // these tests.
    void step() { e.frame(Engine::kFixedStep); }
    void press(const GameObject& o) {
        // Newly added components start on their first frame, so one is run before the pointer goes
        // down.
        step();
        pointer().pointerDown(e.camera.worldToScreen(o.position().xy()));
    }
    // Takes a world position and converts it for the pointer. The frame afterwards lets physics
    // notice contacts at the new place before the test looks at the results.
    void moveTo(Vec2 world) {
        pointer().pointerMove(e.camera.worldToScreen(world));
        step();
    }
    // Lets go where the pointer already is, so the release adds no movement of its own.
    void release() {
        pointer().pointerUp(pointer().position());
        step();
    }
    std::vector<std::string> problems(const Probe& p) {
        std::vector<std::string> out;
        p.validate(out);
        return out;
    }
};

TEST_F(DragToolTest, ADragShowsTheHintFollowsTheFingerAndSpringsHome) {
    Probe& p = tool("brush", {-600, 300}, "tool");
    GameObject& me = p.gameObject();
    // An unusual scale, so that the later check for 1 proves that the drag sets the scale itself.
    me.localScale = {3, 3, 3};
    press(me);
    moveTo({-2, -3});
    EXPECT_TRUE(p.hint_Img->activeSelf());
    EXPECT_EQ(me.localScale.x, 1);
    EXPECT_NEAR(me.position().x, -2, 1e-4);
    EXPECT_NEAR(me.position().y, -3, 1e-4);
    EXPECT_EQ(me.position().z, 0);
    EXPECT_NEAR(p.movedTo.x, -2, 1e-4) << "a move rule reads the pointer event";
    release();
    EXPECT_FALSE(p.hint_Img->activeSelf());
    EXPECT_EQ(me.anchoredPosition().x, -600);
    EXPECT_EQ(me.anchoredPosition().y, 300);
    // A tag rule and a name rule both run, tables in order.
    EXPECT_EQ(p.ran, (std::vector<std::string>{"begin:tool", "begin:brush", "end:tool"}));
}

TEST_F(DragToolTest, EveryMatchingContactRuleRunsInTableOrder) {
    Probe& p = tool("brush", {-600, 300});
    // One object matches by name and by tag, so three contact rules apply across the two tables.
    // The trace also shows that they do not repeat within the step, and that "part2", lying
    // elsewhere, adds nothing.
    GameObject& spot = thing("spot", {300, 0}, "dirt");
    thing("part2", {-300, 0});
    p.items = {&spot, &spot};
    press(p.gameObject());
    moveTo(spot.position().xy());
    EXPECT_EQ(p.ran, (std::vector<std::string>{"begin:brush", "dirt", "spot", "spot again"}));
}

TEST_F(DragToolTest, RulesSelectByNameTagAndTheToolsOwnName) {
    struct Case {
        const char* tool;
        const char* target;
        const char* targetTag;
        std::vector<std::string> ran;
    };
    // "comb" shares only the dirt rule with "brush", so touching "spot" does nothing. A part
    // reacts only to an object of its own name, so part2 ignores part3. part4 lies outside the
    // numbered range and has no rule even for its namesake.
    const Case cases[] = {
        {"comb", "x", "dirt", {"dirt"}},
        {"comb", "spot", "Untagged", {}},
        {"part2", "part2", "Untagged", {"slot"}},
        {"part2", "part3", "Untagged", {}},
        {"part4", "part4", "Untagged", {}},
    };
    for (const Case& c : cases) {
        Probe& p = tool(c.tool, {-600, 300});
        GameObject& t = thing(c.target, {300, 0}, c.targetTag);
        press(p.gameObject());
        moveTo(t.position().xy());
        release();
        EXPECT_EQ(p.ran, c.ran) << c.tool << " on " << c.target;
        // Destruction takes effect at the end of a frame, so the step is needed before the next
        // case. Otherwise the old target would still lie where the new one is placed. The results
        // are read first because `p` goes away with its object.
        e.destroy(&p.gameObject());
        e.destroy(&t);
        step();
    }
}

TEST_F(DragToolTest, StayRulesRunOnEveryStepInsideATrigger) {
    Probe& p = tool("brush", {-600, 300});
    GameObject& fire = thing("fire", {300, 0}, "fire");
    fire.get<BoxCollider>()->isTrigger = true;
    press(p.gameObject());
    moveTo(fire.position().xy());
    step();
    step();
    // Three steps run with the tool inside the trigger. Only two are demanded, which leaves open
    // whether the step of entry already counts as staying.
    EXPECT_GE(std::count(p.ran.begin(), p.ran.end(), "stay"), 2);
}

TEST_F(DragToolTest, TheValidatorReadsTheTables) {
    // The tool has no targets and no slots yet. Both tables hold a rule for "brush" touching
    // "spot", but the missing target is reported once. Rules for parts are not reported, since
    // this tool is not one of them.
    Probe& brush = tool("brush", {0, 0});
    EXPECT_EQ(problems(brush), (std::vector<std::string>{
                                   "the rule for \"brush\" or \"comb\" touching tag \"dirt\" has no such target in the scene",
                                   "the rule for \"brush\" touching \"spot\" has no such target in the scene",
                                   "the rule for \"brush\" touching tag \"fire\" has no such target in the scene",
                                   "its rules read `items` entries 0..1; entry 0 is not set"}));
    // A single object removes two complaints, as its name satisfies one rule and its tag another.
    GameObject& spot = thing("spot", {0, 0}, "dirt");
    thing("fire", {0, 0}, "fire").setActive(false);  // hidden targets count: they are shown later
    brush.items = {&spot};
    EXPECT_EQ(problems(brush), (std::vector<std::string>{"its rules read `items` entries 0..1; entry 1 is not set"}));
    brush.items.push_back(&e.create("bare"));
    EXPECT_EQ(problems(brush), (std::vector<std::string>{"`items` 1 needs an Image"})) << "a rule's own check";

    // A part needs an object named like it besides itself; a tool named by no rule is reported.
    Probe& part = tool("part1", {0, 0});
    EXPECT_EQ(problems(part),
              (std::vector<std::string>{"the rule for \"part1\", \"part2\" or \"part3\" touching the tool's own name has "
                                        "no such target in the scene"}));
    // The tag "tool" does match a drag rule, but that is not enough: the validator still wants
    // some rule that gives the tool's name.
    EXPECT_EQ(problems(tool("mop", {0, 0}, "tool")),
              (std::vector<std::string>{"no rule names a tool \"mop\" (tag \"tool\")"}));
}

TEST_F(DragToolTest, SharedSteps) {
    // Rub: the count goes up first; only the listed counts change the opacity.
    int count = 0;
    std::vector<std::optional<float>> seen;
    // `count` is passed by reference and carries over between calls, so the four rubs see 1, 2, 3
    // and 4.
    for (int i = 0; i < 4; ++i) seen.push_back(rub(count, {{1, 0.9f}, {3, 0.5f}}));
    EXPECT_EQ(seen, (std::vector<std::optional<float>>{0.9f, std::nullopt, 0.5f, std::nullopt}));

    // Burst: the effect moves to the target with z 0 and plays both children.
    GameObject& fx = e.create("fx");
    // Starts at z 5 and the target is at z 7, so a final z of 0 can come from neither.
    fx.localPosition.z = 5;
    for (int i = 0; i < 2; ++i) {
        auto& ps = e.create("ps", &fx).add<ParticleSystem>();
        // Automatic playing is off, so a running effect can only have been started by burst().
        ps.playOnAwake = false;
    }
    GameObject& at = e.create("at");
    at.localPosition = {3, 4, 7};
    step();
    burst(&fx, at);
    EXPECT_EQ(fx.position(), (Vec3{3, 4, 0}));
    EXPECT_TRUE(fx.child(0)->get<ParticleSystem>()->isPlaying());
    EXPECT_TRUE(fx.child(1)->get<ParticleSystem>()->isPlaying());

    // Spray: an unrotated copy at the nozzle, under the parent, scale 1.
    GameObject& stamp = e.create("blob");
    // The stamp's rotation and scale must not reach the copy. The parent is scaled as well, and
    // the copy's scale of 1 is local to it. To appear at world x 3 under a parent at 1 with scale
    // 2, the copy needs local x (3 - 1) / 2 = 1.
    stamp.localRotation = 30;
    stamp.localScale = {4, 4, 1};
    GameObject& parent = e.create("layer");
    parent.localPosition = {1, 1, 0};
    parent.localScale = {2, 2, 1};
    GameObject* copy = spray(&stamp, &at, &parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), &parent);
    EXPECT_EQ(copy->localRotation, 0);
    EXPECT_EQ(copy->localScale, (Vec3{1, 1, 1}));
    EXPECT_NEAR(copy->position().x, 3, 1e-4);
    EXPECT_EQ(spray(Obj(), &at, &parent), nullptr) << "a missing stamp makes no copy";
    // Counts the one copy made earlier, so the failed spray has left nothing under the parent.
    EXPECT_EQ(parent.childCount(), 1);

    // Bar: the fill follows the value; true from the threshold on.
    GameObject& bar = e.create("bar");
    e.create("frame", &bar);
    Image& fill = e.create("fill", &bar).add<Image>();
    float v = 0;
    // Both calls work on the same `v`. The first brings it to 0.5, below the threshold of 0.99,
    // and the second to 1, which passes it. The fill is the bar's second child, behind the frame.
    EXPECT_FALSE(advanceBar(v, 0.5f, &bar, 1, 0.99f));
    EXPECT_EQ(fill.fillAmount, 0.5f);
    EXPECT_TRUE(advanceBar(v, 0.5f, &bar, 1, 0.99f));
}

}  // namespace
}  // namespace lrc
