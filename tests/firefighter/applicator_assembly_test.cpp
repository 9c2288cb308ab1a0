// Drag tool, assembly: parts follow the finger and return home, snap on their
// own slot at first contact, report to the mission controller; nozzles plug
// into their openings.
#include <algorithm>

#include "applicator_fixture.hpp"

#include "common/animator.hpp"
#include "firefighter/JungleView2.hpp"
#include "shell/MoveTweenHelper.hpp"

namespace lrc {
namespace {

// Plays whole drags against scenes built in code: pointer helpers press, move and lift with
// physics steps between, and the asserts read what a contact or a release left behind.
// AssemblyTest pairs a tray part with a slot of the same name on a shared body, and NozzleTest
// pairs a nozzle with an opening; in both, the meaning of an object depends on its position in the
// tool's obj list. ContentCheckTest makes no gesture and collects the tool's complaints about its
// wiring, while SceneFileTest repeats the part drag on a tray loaded from a file.
struct AssemblyTest : ToolTest {
    GameObject* tray = nullptr;
    GameObject* dragLayer = nullptr;
    GameObject* body = nullptr;

    AssemblyTest() {
        tray = &e.create("grid", canvas);
        tray->setAnchoredPosition({-600, 0});
        dragLayer = &e.create("dragLayer", canvas);
        body = &e.create("truck", canvas);
        body->setAnchoredPosition({500, 0});
    }
    /// A part in the tray with its snap effect (two particle children), and its slot on the body.
    Tool& part(const std::string& name, const std::string& tag, Vec2 trayPx, Vec2 slotPx) {
        // Part and slot carry the same name and are told apart by their parent, so look-ups go
        // through tray or body and not through the name alone.
        Tool& t = tool(name, trayPx, tray, tag);
        t.orgParent = tray;
        t.currentParent = dragLayer;
        // The tray scale differs from 1 so that a return home can be told from a reset to full
        // size.
        t.localScale = {0.8f, 0.8f, 1};
        GameObject& burst = e.create(name + "_burst", canvas);
        // With playOnAwake off, an effect found emitting later must have been started by the snap.
        for (int i = 0; i < 2; ++i) e.create("effect", &burst).add<ParticleSystem>().playOnAwake = false;
        t.obj = {&burst};
        GameObject& slot = target(name, slotPx, "Untagged", body);
        // Image and scale tween start disabled, because the tests recognise a snap by these two
        // being switched on.
        slot.need<Image>().setEnabled(false);
        slot.add<ScaleTweenHelper>().setEnabled(false);
        return t;
    }
    // Dereferences the look-up, so the slot must still be on the body; a test that moves a slot
    // under another object has to find it there.
    GameObject& slotOf(const std::string& name) { return *body->findChild(name); }

    /// Every part snapped in `order`; the controller sees the assembly complete (hides the grid) only at the last.
    template <class View> void assembleAll(const std::string& prefix, const std::string& tag, std::vector<int> order) {
        SCOPED_TRACE(View::kTypeName);
        GameObject& o = e.create("Controller");
        // The controller stays inactive while its grid and parts are filled in, so it first runs
        // with complete data when it is switched on below.
        o.setActive(false);
        auto& view = o.add<View>();
        view.grid = tray;
        std::vector<int> sorted = order;
        // Parts are created in rising number whatever the snap order, so view.parts lists slot 1
        // first even when part 10 is dropped first.
        std::sort(sorted.begin(), sorted.end());
        for (int i : sorted) {
            const std::string n = prefix + std::to_string(i);
            // Positions are local to the parents: part 1 sits at x -440 in the tray and its slot
            // at x -580 on the body, which is canvas x -80 with the body at 500. The drop helper
            // first stops at world y -3, canvas y -324, away from both the tray row at 0 and the
            // slot row at 300.
            part(n, tag, {float(i - 5) * 110, 0}, {float(i) * 120 - 700, 300});
            // Snapping heli_part9 also shows children 0 and 1 of its slot, so this slot needs them
            // before the drop.
            if (n == "heli_part9")
                for (int k = 0; k < 2; ++k) hidden("piece", &slotOf(n));
            view.parts.push_back(&slotOf(n));
        }
        o.setActive(true);
        step();
        ASSERT_EQ(View::instance.get(), &view);
        for (int i : order) {
            const std::string n = prefix + std::to_string(i);
            // Checked before each drop, so a controller that completes too early fails with the
            // name of the part still to come.
            ASSERT_TRUE(tray->activeSelf()) << "completed before " << n;
            // The part is still a tray child here; pressing and dragging moves it to the drag
            // layer, where a snapped part stays.
            GameObject& self = *tray->findChild(n);
            dropOnto(self, slotOf(n));
            ASSERT_FALSE(self.activeSelf()) << n;
        }
        EXPECT_FALSE(tray->activeSelf()) << "the last snap hides the parts grid";
        EXPECT_EQ(sounds("PlayCorrectSound"), static_cast<int>(order.size()));
        e.destroy(&o);
        // Loops over a copy of the child list, so destroying children cannot disturb the
        // iteration, and the shared pointers keep each object alive until the loop ends.
        for (auto& ch : std::vector<std::shared_ptr<GameObject>>(body->children())) e.destroy(ch.get());
        // Completion hid the tray, which the next call uses again; the step lets the destruction
        // settle, and clearing the log restarts the sound count at zero.
        tray->setActive(true);
        step();
        eventLog().clear();
    }
};

TEST_F(AssemblyTest, PartOnAnotherSlotReturnsToItsTraySpotWithItsHomeScaleAndIndex) {
    struct Case {
        const char* tag;
        Vec3 draggedScale, homeScale;
    };
    // The two tags differ in scale: "parts" grow from 0.8 to 2 in the hand and return to 0.8,
    // while "heli_parts" are dragged at 1 and stay at 1 after the return, although they also start
    // at 0.8.
    for (const Case& c : {Case{"parts", {2, 2, 2}, {0.8f, 0.8f, 1}}, Case{"heli_parts", {1, 1, 1}, {1, 1, 1}}}) {
        SCOPED_TRACE(c.tag);
        const std::string p = std::string(c.tag) == "parts" ? "part" : "heli_part";
        Tool& first = part(p + "1", c.tag, {-150, 0}, {0, 200});
        Tool& third = part(p + "3", c.tag, {0, 0}, {0, 0});
        part(p + "4", c.tag, {150, 0}, {0, -200});
        GameObject& self = third.gameObject();
        const int index = self.siblingIndex();
        // The dragged part is the middle one of three, at index 1. With it gone two parts remain,
        // so putting it back at the end would give index 2 and fail the check after the release.
        ASSERT_EQ(index, first.gameObject().siblingIndex() + 1);

        press(self);
        moveTo({-1, 3});
        moveTo({-1, 2.5f});
        EXPECT_EQ(self.parent(), dragLayer);
        EXPECT_EQ(self.localScale, c.draggedScale);
        EXPECT_TRUE(third.hint_Img->activeSelf());
        // The part is held over the foreign slot for a physics step before the finger lifts, so
        // refusing the snap and returning home are tested separately.
        moveOnto(slotOf(p + "4"));
        EXPECT_TRUE(self.activeSelf()) << "a part does not snap on another part's slot";
        release();

        EXPECT_TRUE(self.activeSelf());
        EXPECT_EQ(self.parent(), tray);
        EXPECT_EQ(self.anchoredPosition(), (Vec2{0, 0}));
        EXPECT_EQ(self.siblingIndex(), index);
        EXPECT_EQ(self.localScale, c.homeScale);
        EXPECT_FALSE(third.hint_Img->activeSelf());
        EXPECT_FALSE(slotOf(p + "4").need<Image>().enabled());
        EXPECT_EQ(sounds("PlayCorrectSound"), 0);
        // Both parents are emptied before the next tag, otherwise left-over parts would shift the
        // sibling indices.
        for (auto& ch : std::vector<std::shared_ptr<GameObject>>(tray->children())) e.destroy(ch.get());
        for (auto& ch : std::vector<std::shared_ptr<GameObject>>(body->children())) e.destroy(ch.get());
        step();
    }
}

TEST_F(AssemblyTest, PartSnapsOnItsSlotAtFirstContactWhileTheFingerIsDown) {
    Tool& t = part("part2", "parts", {0, 0}, {0, 150});
    GameObject& self = t.gameObject();
    GameObject& slot = slotOf("part2");
    GameObject& burst = *t.obj[0];

    press(self);
    moveTo({0, -3});
    // No release yet: the checks that follow must hold from the contact step alone.
    moveOnto(slot);

    EXPECT_FALSE(self.activeSelf());
    EXPECT_TRUE(slot.need<Image>().enabled());
    EXPECT_TRUE(slot.need<ScaleTweenHelper>().enabled());
    EXPECT_FALSE(t.hint_Img->activeSelf());
    // The effect takes x and y from the slot, but its z is 0.
    EXPECT_EQ(burst.position(), (Vec3{slot.position().x, slot.position().y, 0}));
    EXPECT_TRUE(burst.child(0)->need<ParticleSystem>().isEmitting());
    EXPECT_TRUE(burst.child(1)->need<ParticleSystem>().isEmitting());
    EXPECT_EQ(sounds("PlayCorrectSound"), 1);

    // The position is kept from before the lift, since a drag end would send the part back to its
    // tray spot and parent.
    const Vec3 at = self.localPosition;
    release();
    EXPECT_FALSE(self.activeSelf());
    EXPECT_EQ(self.localPosition, at) << "a snapped part gets no drag end";
    EXPECT_EQ(self.parent(), dragLayer);
}

TEST_F(AssemblyTest, HelicopterSlotsThatShowMoreThanTheirImage) {
    // heli_part2 sits in a frame that pops with it; heli_part9 shows two extra pieces.
    GameObject& frame = e.create("frame", body);
    frame.add<Image>().setEnabled(false);
    frame.add<ScaleTweenHelper>().setEnabled(false);
    Tool& two = part("heli_part2", "heli_parts", {0, 0}, {0, 200});
    // The slot is created on the body like the others and then moved into the frame, so from here
    // on it is looked up through the frame.
    slotOf("heli_part2").setParent(&frame, true);
    Tool& nine = part("heli_part9", "heli_parts", {200, 0}, {0, -200});
    GameObject& nineSlot = slotOf("heli_part9");
    hidden("piece0", &nineSlot);
    hidden("piece1", &nineSlot);

    dropOnto(two.gameObject(), *frame.findChild("heli_part2"));
    GameObject& twoSlot = *frame.findChild("heli_part2");
    EXPECT_TRUE(frame.need<Image>().enabled());
    EXPECT_TRUE(frame.need<ScaleTweenHelper>().enabled());
    EXPECT_TRUE(twoSlot.need<Image>().enabled());
    // For heli_part2 the frame does the scaling, so the slot shows its image but its own tween
    // stays off; heli_part9 below uses its own tween.
    EXPECT_FALSE(twoSlot.need<ScaleTweenHelper>().enabled());

    dropOnto(nine.gameObject(), nineSlot);
    EXPECT_TRUE(nineSlot.need<Image>().enabled());
    EXPECT_TRUE(nineSlot.need<ScaleTweenHelper>().enabled());
    EXPECT_TRUE(nineSlot.child(0)->activeSelf());
    EXPECT_TRUE(nineSlot.child(1)->activeSelf());
    EXPECT_EQ(sounds("PlayCorrectSound"), 2);
}

TEST_F(AssemblyTest, TheLastPartCompletesTheAssemblyWhateverTheOrder) {
    // The truck takes nine parts in mixed order and the helicopter ten in reverse, so completion
    // can depend neither on part number nor on a fixed last part.
    assembleAll<CityView2>("part", "parts", {3, 1, 2, 9, 8, 4, 5, 7, 6});
    assembleAll<JungleView2>("heli_part", "heli_parts", {10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
}

// --- fueling connectors ------------------------------------------------------------

struct NozzleTest : ToolTest {
    // Plain pointers to objects the engine owns. The indices of obj match those of the nozzle's
    // own list, which the tests use to say what each entry should do.
    struct Scene {
        Tool* nozzle;
        GameObject* opening;
        std::vector<GameObject*> obj;
    };
    /// A nozzle with its five obj entries as the fueling station sets them up, and its opening.
    Scene nozzle(const std::string& name, const std::string& openingName, bool water) {
        Scene s;
        s.nozzle = &tool(name, {-500, -200});
        s.opening = &target(openingName, {400, 100});
        // The cap becomes child 0 of the opening and stays inactive until its clips and default
        // state are set, so the animator does not start without them.
        GameObject& capObj = hidden("cap", s.opening);
        auto& anim = capObj.add<Animator>();
        // The clips have no tracks because the tests only read which state is current.
        anim.inlineClips = R"([{"name": "idle", "length": 1, "tracks": []}, {"name": "cap", "length": 1, "tracks": []}])";
        anim.defaultState = "idle";
        capObj.setActive(true);
        // Entries 0 and 1 start hidden because plugging in shows them; the other three start
        // visible.
        s.obj = {&hidden("nozzleInTank"), &hidden("shown"), &e.create("wheel", canvas), &e.create("hint", canvas),
                 &e.create("slider", canvas)};
        // The same index has a different job per kind: water uses a button at 2 and a move tween
        // at 4, fuel a move tween at 3 and a scale tween at 4. All start disabled so that plugging
        // in can be seen to enable them.
        if (water) {
            s.obj[2]->add<Button>().setEnabled(false);
            s.obj[4]->add<MoveTweenHelper>().setEnabled(false);
        } else {
            s.obj[3]->add<MoveTweenHelper>().setEnabled(false);
            s.obj[4]->add<ScaleTweenHelper>().setEnabled(false);
        }
        for (GameObject* o : s.obj) s.nozzle->obj.push_back(o);
        return s;
    }
    void plug(const Scene& s) { dropOnto(s.nozzle->gameObject(), *s.opening); }
};

TEST_F(NozzleTest, NozzlesPlugIntoTheirOpeningAndWaitAtHome) {
    struct Case {
        const char *nozzle, *opening;
        bool water, cap;
    };
    const Case cases[] = {
        {"waterNozzelImage", "waterHole", true, true},
        {"waterNozzelImage_helicopter", "WaterTank", true, false},
        {"FuelNozzelImage", "petrolHole", false, true},
        {"FuelNozzelImage_helicopter", "fuelhole", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nozzle);
        Scene s = nozzle(c.nozzle, c.opening, c.water);
        GameObject& self = s.nozzle->gameObject();
        plug(s);
        EXPECT_FALSE(self.activeSelf());
        // The nozzle is hidden but already back at its start position, ready to be shown again.
        EXPECT_EQ(self.anchoredPosition(), (Vec2{-500, -200}));
        // The helicopter's water tank is the one opening whose cap stays idle.
        EXPECT_EQ(s.opening->child(0)->need<Animator>().currentState(), c.cap ? "cap" : "idle");
        EXPECT_TRUE(s.obj[0]->activeSelf());
        EXPECT_TRUE(s.obj[1]->activeSelf());
        // Besides enabling its components, a water nozzle hides entry 3 and a fuel nozzle entry 2.
        if (c.water) {
            EXPECT_TRUE(s.obj[2]->need<Button>().enabled());
            EXPECT_FALSE(s.obj[3]->activeSelf());
            EXPECT_TRUE(s.obj[4]->need<MoveTweenHelper>().enabled());
        } else {
            EXPECT_FALSE(s.obj[2]->activeSelf());
            EXPECT_TRUE(s.obj[3]->need<MoveTweenHelper>().enabled());
            EXPECT_TRUE(s.obj[4]->need<ScaleTweenHelper>().enabled());
        }
        // Unlike a snapping part, a plugged nozzle plays no PlayCorrectSound.
        EXPECT_EQ(sounds("PlayCorrectSound"), 0);
        e.destroy(&self);
        e.destroy(s.opening);
        step();
    }
}

TEST_F(NozzleTest, NozzleOnTheWrongOpeningReturnsHome) {
    // The opening is a valid one, but for another nozzle, so the match must depend on the pair of
    // names.
    Scene s = nozzle("waterNozzelImage", "petrolHole", true);
    GameObject& self = s.nozzle->gameObject();
    plug(s);
    EXPECT_TRUE(self.activeSelf());
    EXPECT_EQ(self.anchoredPosition(), (Vec2{-500, -200}));
    EXPECT_EQ(self.localScale, (Vec3{1, 1, 1}));
    EXPECT_FALSE(s.obj[0]->activeSelf());
    EXPECT_FALSE(s.obj[2]->need<Button>().enabled());
    EXPECT_EQ(s.opening->child(0)->need<Animator>().currentState(), "idle");
}

TEST_F(NozzleTest, ADisabledNozzleCannotBeDragged) {
    Scene s = nozzle("waterNozzelImage", "waterHole", true);
    // Only the component is disabled; image and collider remain, so the full gesture runs and must
    // leave the nozzle where it was.
    s.nozzle->setEnabled(false);
    plug(s);
    EXPECT_TRUE(s.nozzle->gameObject().activeSelf());
    EXPECT_EQ(s.nozzle->gameObject().anchoredPosition(), (Vec2{-500, -200}));
    EXPECT_FALSE(s.obj[0]->activeSelf());
}

}  // namespace
}  // namespace lrc

namespace lrc {
namespace {

// --- content checks ---------------------------------------------------------------------

struct ContentCheckTest : ToolTest {
    static std::vector<std::string> unmet(const ApplicatorListener_firefighter2& t) {
        std::vector<std::string> out;
        // A check returns an empty string when its expectation is met. The declared expectations
        // come first, then validate appends what it finds itself.
        for (auto& x : t.type().expects)
            if (std::string w = x.check(t); !w.empty()) out.push_back(w);
        t.validate(out);
        return out;
    }
    static bool mentions(const std::vector<std::string>& lines, const std::string& a, const std::string& b = {}) {
        // Both texts must occur in the same line, so fragments of two different complaints do not
        // count as a match; with b left out, a alone decides.
        for (auto& l : lines)
            if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
        return false;
    }
};

TEST_F(ContentCheckTest, TheValidatorNamesWhatEachToolLacks) {
    Tool& blower = tool("blower", {0, 0});
    blower.obj = {&nextButton("next"), &bar("bar")};
    EXPECT_TRUE(mentions(unmet(blower), "touching tag \"leave\"", "no such target in the scene"));
    target("leaf", {0, 0}, "leave");
    // Comparing with an empty list shows that the tagged target was the blower's last lack, and
    // prints whatever is left if it fails.
    EXPECT_EQ(unmet(blower), std::vector<std::string>{});

    Tool& towel = tool("towel", {0, 0});
    // Two entries cover indices 0 and 1, so index 2 is reported as not set.
    towel.obj = {&e.create("shine", canvas), &nextButton("next")};
    EXPECT_TRUE(mentions(unmet(towel), "`obj` entries 0..2", "entry 2 is not set"));

    // Tool names are matched with their case: "towel" has a rule, "Towel" has none.
    Tool& misnamed = tool("Towel", {0, 0});
    EXPECT_TRUE(mentions(unmet(misnamed), "no rule names a tool \"Towel\""));

    // Built with tool() and not with a part helper, so orgParent stays unset, and the burst has no
    // children to carry the effects.
    Tool& part = tool("part4", {0, 0}, nullptr, "parts");
    part.obj = {&e.create("burst", canvas)};
    auto partProblems = unmet(part);
    EXPECT_TRUE(mentions(partProblems, "`orgParent`"));
    EXPECT_TRUE(mentions(partProblems, "particle effects on children 0 and 1"));

    Tool& hose = tool("WaterPipe_desert", {0, 0});
    hose.obj = {&e.create("barWithoutFill", canvas)};
    // The fixture sets a hint on each tool, so it has to be taken away to provoke this complaint.
    hose.hint_Img = Obj();
    auto hoseProblems = unmet(hose);
    EXPECT_TRUE(mentions(hoseProblems, "progress bar `obj` 0", "child 1"));
    EXPECT_TRUE(mentions(hoseProblems, "`hint_Img` set"));
}

}  // namespace
}  // namespace lrc

#include "common/scene_loader.hpp"
#include "game/game_register.hpp"

namespace lrc {
namespace {

// --- configured from a scene file -------------------------------------------------------

struct SceneFileTest : ShellTest {
    // Component types are registered before a test loads its scene file, which refers to them.
    SceneFileTest() { registerGameComponents(); }
    Vec2 screenOf(const std::string& path) { return e.camera.worldToScreen(e.findPath(path)->position().xy()); }
    void drop(const std::string& tool, const std::string& slot) {
        pointer().pointerDown(screenOf(tool));
        // The first move leaves the start point, and the short run after each pointer event gives
        // the engine frames to handle it before the next one.
        pointer().pointerMove(screenOf(tool) + Vec2{0, 200});
        runFor(0.05f);
        pointer().pointerMove(screenOf(slot));
        runFor(0.05f);
        pointer().pointerUp(pointer().position());
        runFor(0.05f);
    }
};

TEST_F(SceneFileTest, PartsConfiguredInASceneFileReturnHomeOrSnap) {
    ASSERT_TRUE(loadSceneFile(e, std::filesystem::path(LRC_TEST_DIR) / "fixtures/firefighter/scenes/PartTray.json"));
    runFor(0.05f);
    for (auto& l : eventLog().entries()) EXPECT_NE(l.kind, "error") << l.text;
    // Gathers unmet expectations with their object paths across the whole scene, so one failure
    // lists them together.
    std::vector<std::string> unmet;
    e.forEach([&](GameObject& o) {
        for (auto& c : o.components())
            for (auto& x : c->type().expects)
                if (std::string w = x.check(*c); !w.empty()) unmet.push_back(o.path() + ": " + w);
    });
    EXPECT_EQ(unmet, std::vector<std::string>{});

    GameObject& part1 = *e.findPath("Canvas/grid/part1");
    drop("Canvas/grid/part1", "Canvas/truck/part2");
    EXPECT_TRUE(part1.activeSelf());
    EXPECT_EQ(part1.parent(), e.findPath("Canvas/grid"));
    EXPECT_EQ(part1.siblingIndex(), 0);
    EXPECT_EQ(part1.localScale, (Vec3{0.8f, 0.8f, 0}));
    EXPECT_EQ(part1.anchoredPosition(), (Vec2{0, 150}));

    drop("Canvas/grid/part2", "Canvas/truck/part2");
    EXPECT_EQ(e.findPath("Canvas/grid/part2"), nullptr) << "snapped parts are put away";
    EXPECT_TRUE(e.findPath("Canvas/truck/part2")->need<Image>().enabled());
    // The whole sound list is compared, so the first drop, on the wrong slot, must have been
    // silent.
    EXPECT_EQ(logged("sound"), std::vector<std::string>{"PlayCorrectSound"});
}

}  // namespace
}  // namespace lrc
