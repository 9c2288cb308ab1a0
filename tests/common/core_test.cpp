// Object model, lifecycle, sequences and scheduled calls.
#include <gtest/gtest.h>

#include "common/engine.hpp"
#include "common/input.hpp"
#include "common/ui.hpp"

namespace lrc {
namespace {

// Counts its callbacks so that tests can tell which ones the engine made. The described names
// matter: button entries in the input tests reach click() through the text "Click", and the copy
// test relies on target and list being redirected.
struct Probe : Behaviour<Probe> {
    static constexpr const char* kTypeName = "Probe";
    Obj target;
    std::vector<Obj> list;
    int steps = 0, calls = 0, updates = 0, starts = 0, clicks = 0;
    static void describe(Describe<Probe>& d) {
        d.field("target", &Probe::target).field("list", &Probe::list).action("Click", &Probe::click);
    }
    void start() override { ++starts; }
    void update() override { ++updates; }
    void click() { ++clicks; }
    // Never returns by itself, so only the engine can end it. The count goes up after each wait:
    // with 0.5 s between steps, the first falls at 0.5 s and not at the start.
    Seq run(float each) {
        for (;;) {
            co_await wait(each);
            ++steps;
        }
    }
};

// Counts the three drag callbacks separately, so a test can see both which object received a drag
// and how many events arrived.
struct DragProbe : Behaviour<DragProbe> {
    static constexpr const char* kTypeName = "DragProbe";
    int begins = 0, moves = 0, ends = 0;
    static void describe(Describe<DragProbe>&) {}
    void onBeginDrag(const PointerEvent&) override { ++begins; }
    void onDrag(const PointerEvent&) override { ++moves; }
    void onEndDrag(const PointerEvent&) override { ++ends; }
};

// Rounds to whole frames: 0.55 s at 1/60 is 33 frames. A slightly longer time, such as 1.01 s
// giving 61 frames, steps safely past a one-second deadline despite rounding in the summed frame
// times.
void runFor(Engine& e, float seconds, float dt = 1.0f / 60) {
    int n = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < n; ++i) e.frame(dt);
}

TEST(Sequence, EndsForGoodWhenHiddenWhileScheduledCallsStillRun) {
    Engine e;
    auto& o = e.create("o");
    auto& p = o.add<Probe>();
    // The sequence would step again at 1.0 s and the call is due at 1.0 s as well. The object is
    // hidden from about 0.55 s for two seconds, so both deadlines fall into the hidden time and
    // only the call may act.
    p.startSequence(p.run(0.5f));
    p.invoke([&] { ++p.calls; }, 1.0f);
    runFor(e, 0.55f);
    EXPECT_EQ(p.steps, 1);
    o.setActive(false);
    runFor(e, 2.0f);
    o.setActive(true);
    runFor(e, 2.0f);
    EXPECT_EQ(p.steps, 1) << "a hidden object's sequence must not come back";
    EXPECT_EQ(p.calls, 1) << "scheduled calls run although the object was hidden";
}

TEST(Sequence, TimeScaleZeroFreezesSequencesAndCalls) {
    Engine e;
    auto& p = e.create("o").add<Probe>();
    p.startSequence(p.run(1.0f));
    p.invoke([&] { ++p.calls; }, 1.0f);
    // Set after both were scheduled, so the test covers work already pending. Five real seconds
    // must use up none of the one-second delay, and afterwards the full delay still has to pass.
    e.timeScale = 0;
    runFor(e, 5.0f);
    EXPECT_EQ(p.steps, 0);
    EXPECT_EQ(p.calls, 0);
    e.timeScale = 1;
    runFor(e, 1.01f);
    EXPECT_EQ(p.steps, 1);
    EXPECT_EQ(p.calls, 1);
}

TEST(Lifecycle, DestroyTakesEffectAtEndOfFrameAndCallsNeverRunAfter) {
    Engine e;
    auto& o = e.create("o");
    auto& p = o.add<Probe>();
    int calls = 0;
    p.invoke([&] { ++calls; }, 0.1f);
    // Does not keep the object alive: it tests true while the object exists and false once the
    // object has been removed.
    Obj ref(&o);
    e.destroy(&o);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    // The frame is longer than the 0.1 s delay, so the call falls due in the same frame that
    // removes the object. It must not run even then.
    e.frame(0.2f);
    EXPECT_FALSE(ref);
    runFor(e, 1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(e.find("o"), nullptr);
}

TEST(Lifecycle, HiddenObjectsGetNoUpdatesAndStartWaitsForFirstShow) {
    Engine e;
    auto& o = e.create("o");
    // Hidden before the component is added; otherwise the component would join a shown object and
    // could start right away.
    o.setActive(false);
    auto& p = o.add<Probe>();
    runFor(e, 0.5f);
    EXPECT_EQ(p.starts, 0);
    EXPECT_EQ(p.updates, 0);
    o.setActive(true);
    // One frame has to deliver both: start() first, then the first update(), without waiting
    // another frame.
    e.frame(0.016f);
    EXPECT_EQ(p.starts, 1);
    EXPECT_EQ(p.updates, 1);
}

// Records what a lookup by name sees during awake(), the earliest callback used here.
struct Finder : Behaviour<Finder> {
    static constexpr const char* kTypeName = "Finder";
    static void describe(Describe<Finder>&) {}
    bool found = false;
    void awake() override { found = engine().find("later") != nullptr; }
};

TEST(Lifecycle, ShowingRootsTogetherLetsAwakeFindEveryObject) {
    Engine e;
    auto& a = e.create("a");
    a.setActive(false);
    auto& f = a.add<Finder>();
    auto& b = e.create("b");
    b.setActive(false);
    // "later" sits below the second root, and find() sees only shown objects. If the roots were
    // shown one after the other, the awake() on "a" would run while "later" was still hidden and
    // find nothing.
    e.create("later", &b);
    e.showTogether({&a, &b});
    EXPECT_TRUE(f.found);
}

TEST(Objects, CopiedSubtreeReferencesPointIntoTheCopy) {
    Engine e;
    auto& root = e.create("root");
    auto& a = e.create("a", &root);
    auto& outside = e.create("outside");
    auto& p = root.add<Probe>();
    p.target = Obj(&a);
    // Mixes a reference inside the copied subtree with one outside it, so a single list must have
    // one entry redirected and the other kept.
    p.list = {Obj(&a), Obj(&outside)};
    GameObject& copy = e.instantiate(root);
    auto* q = copy.get<Probe>();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->target.get(), copy.child(0).get());
    EXPECT_NE(q->target.get(), &a);
    EXPECT_EQ(q->list[1].get(), &outside) << "references outside the subtree stay";
}

TEST(Objects, TagIndexAndFindSeeOnlyShownObjects) {
    Engine e;
    auto& a = e.create("x");
    a.setTag("fire");
    auto& b = e.create("y");
    b.setTag("fire");
    // The tag index has to follow both visibility and tag changes: one match while "y" is hidden,
    // two once it is shown, one again after its tag changes.
    b.setActive(false);
    EXPECT_EQ(e.findAllWithTag("fire").size(), 1u);
    b.setActive(true);
    EXPECT_EQ(e.findAllWithTag("fire").size(), 2u);
    b.setTag("other");
    EXPECT_EQ(e.findAllWithTag("fire").size(), 1u);
    EXPECT_EQ(e.find("y"), &b);
}

TEST(Objects, ReparentKeepsWorldPositionAndChildIndexOutOfRangeIsSafe) {
    Engine e;
    auto& p = e.create("p");
    // The parent gets its offset and scale before the child is attached. The child stays at world
    // (5, 6), so its local x becomes (5 - 3) / 2 = 1.
    p.localPosition = {3, 4, 0};
    p.localScale = {2, 2, 1};
    auto& c = e.create("c");
    c.localPosition = {5, 6, 0};
    c.setParent(&p);
    EXPECT_NEAR(c.position().x, 5, 1e-5);
    EXPECT_NEAR(c.position().y, 6, 1e-5);
    EXPECT_NEAR(c.localPosition.x, 1, 1e-5);
    EXPECT_FALSE(p.child(7));
    p.child(7)->setActive(false);  // inert stand-in: harmless
    EXPECT_TRUE(c.activeSelf());
}

// The stand-ins are shared by every missing reference of the run: what one
// step writes through them must not reach the next.
TEST(Objects, StandInsForMissingObjectsAndComponentsIgnoreWrites) {
    Engine e;
    Obj none;
    none->setActive(false);
    none->setName("renamed");
    none->localScale = {0, 0, 0};
    none->setPosition({5, 5, 5});
    EXPECT_TRUE(none->activeSelf());
    EXPECT_EQ(none->name(), "<missing>");
    EXPECT_EQ(none->localScale, (Vec3{1, 1, 1}));
    EXPECT_EQ(none->position(), (Vec3{}));

    auto& plain = e.create("plain");
    plain.need<Button>().setEnabled(false);  // a missing button switched off...
    CRef<Button> missing;
    missing->setEnabled(false);
    EXPECT_TRUE(plain.need<Button>().enabled());  // ...is not off for the next one
    EXPECT_TRUE(inertComponent<Button>().enabled());

    Button& real = plain.add<Button>();  // a real component still switches
    real.setEnabled(false);
    EXPECT_FALSE(real.enabled());
}

// Builds a canvas for pointer tests. Images are placed relative to its centre, which is screen
// point (960, 540). Among overlapping images the one created later lies on top, so the order of
// creation decides which one gets the tap.
struct InputFixture : ::testing::Test {
    Engine e;
    GameObject* canvas = nullptr;
    GameObject& image(const std::string& name, Vec2 pos, Vec2 size) {
        auto& o = e.create(name, canvas);
        o.localPosition = {pos.x, pos.y, 0};
        o.size = size;
        o.add<Image>();
        return o;
    }
    void SetUp() override {
        canvas = &e.create("Canvas");
        canvas->add<Canvas>();
    }
    // Press and release at the same point with no frame between them, so a click has to work from
    // the pointer events alone.
    void click(Vec2 screen) {
        pointer().pointerDown(screen);
        pointer().pointerUp(screen);
    }
};

TEST_F(InputFixture, ButtonFiresOnlyWhenEnabledInteractableAndOnTop) {
    auto& btn = image("PlayButton", {0, 0}, {200, 200});
    auto& probe = btn.add<Probe>();
    auto& b = btn.add<Button>();
    // The entry names its target object, the component type and the described action, so the
    // strings must match kTypeName and the name given in describe().
    b.onClick.push_back({Obj(&btn), "Probe", "Click", "", false});
    Vec2 centre{960, 540};
    click(centre);
    EXPECT_EQ(probe.clicks, 1);
    EXPECT_EQ(e.pressedName, "PlayButton");
    // The button is blocked in two ways in turn, by interactable and by its enabled flag, each for
    // one click. Both are restored before the count is checked, which must still be 1.
    b.interactable = false;
    click(centre);
    b.interactable = true;
    b.setEnabled(false);
    click(centre);
    b.setEnabled(true);
    EXPECT_EQ(probe.clicks, 1);
    // The cover has no button of its own, yet it takes the tap because it is a raycast target
    // above the button. Clearing that flag lets the same tap through.
    auto& cover = image("Cover", {0, 0}, {400, 400});
    click(centre);
    EXPECT_EQ(probe.clicks, 1) << "covered by a later image";
    cover.get<Image>()->raycastTarget = false;
    click(centre);
    EXPECT_EQ(probe.clicks, 2);
}

TEST_F(InputFixture, ImageScaledToNothingCatchesNoTap) {
    auto& under = image("Under", {0, 0}, {1920, 1080});
    auto& probe = under.add<Probe>();
    under.add<Button>().onClick.push_back({Obj(&under), "Probe", "Click", "", false});
    auto& closed = image("ClosedBox", {0, 0}, {200, 200});
    // The box is created after "Under" and would win the tap at the centre. Scaled to zero it has
    // no area, so the taps beside it and on it both reach the button below.
    closed.localScale = {0, 0, 1};
    click({100, 100});
    click({960, 540});
    EXPECT_EQ(probe.clicks, 2) << "a scale-0 image covers nothing";
}

TEST_F(InputFixture, TouchSizeGrowsASmallPictureToItAndNoFurther) {
    auto& small = image("Small", {0, 0}, {60, 30});
    auto& probe = small.add<Probe>();
    small.add<Button>().onClick.push_back({Obj(&small), "Probe", "Click", "", false});
    struct Row { float touchSize, scale; Vec2 offset; bool hits; };
    // Offsets are measured from the picture's centre. With touchSize 150 the area reaches 75 to
    // each side, so 70 hits and 80 misses. With touchSize 50 the 60-wide side keeps its 30, so 28
    // still hits, while the 30-high side grows to 25, so 20 hits and 27 misses.
    const Row rows[] = {
        {0, 1, {40, 0}, false},     {150, 1, {70, 0}, true},  {150, 1, {0, -70}, true},
        {150, 1, {80, 0}, false},   {150, 1, {0, 80}, false}, {150, 2, {70, 70}, true},
        {50, 1, {28, 0}, true},     {50, 1, {0, 20}, true},   {50, 1, {0, 27}, false},
        {150, 0, {0, 0}, false},  // squashed to nothing: still nothing
    };
    for (auto& r : rows) {
        small.get<Image>()->touchSize = r.touchSize;
        small.localScale = {r.scale, r.scale, 1};
        // The same probe serves all rows, so each row compares the change in clicks rather than
        // the total.
        int before = probe.clicks;
        click(Vec2{960, 540} + r.offset);
        EXPECT_EQ(probe.clicks - before, r.hits ? 1 : 0)
            << "touchSize " << r.touchSize << ", scale " << r.scale << ", offset " << r.offset.x << "," << r.offset.y;
    }
}

TEST_F(InputFixture, DragReachesTopmostImageOnly) {
    auto& under = image("under", {0, 0}, {300, 300});
    auto& top = image("top", {0, 0}, {300, 300});
    auto& du = under.add<DragProbe>();
    auto& dt = top.add<DragProbe>();
    pointer().pointerDown({960, 540});
    // Five moves of 10 pixels each. The top image must count five drags and one begin, so the move
    // that starts the drag is also delivered as a drag.
    for (int i = 1; i <= 5; ++i) pointer().pointerMove({960.0f + 10 * i, 540});
    pointer().pointerUp({1010, 540});
    EXPECT_EQ(du.begins + du.moves + du.ends, 0);
    EXPECT_EQ(dt.begins, 1);
    EXPECT_EQ(dt.moves, 5);
    EXPECT_EQ(dt.ends, 1);
}

TEST(Scenes, LoadHappensAtEndOfFrameAndKeepsSurvivors) {
    Engine e;
    e.sceneList = {"A", "B"};
    // Loading has two stages: the preparer returns a function, and that function later creates the
    // scene's objects in the engine. The name is captured by value because the function outlives
    // the call that received it.
    e.scenePreparer = [](const std::string& name) -> std::function<void(Engine&)> {
        return [name](Engine& en) { en.create("from" + name); };
    };
    ASSERT_TRUE(e.loadSceneNow("A"));
    auto& keep = e.create("keeper");
    keep.keepOnLoad = true;
    // Only requests the change. The old scene's objects stay until the frame ends; then they go,
    // except for those marked keepOnLoad.
    e.loadScene("B");
    EXPECT_NE(e.find("fromA"), nullptr) << "not before the frame ends";
    e.frame(0.016f);
    EXPECT_EQ(e.find("fromA"), nullptr);
    EXPECT_NE(e.find("fromB"), nullptr);
    EXPECT_NE(e.find("keeper"), nullptr);
    // The preparer here would accept this name too, but it is not in sceneList. The request must
    // leave scene "B" active.
    e.loadScene("Nowhere");
    e.frame(0.016f);
    EXPECT_EQ(e.activeScene(), "B");
}

}  // namespace
}  // namespace lrc
