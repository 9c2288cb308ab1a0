// Drag tool, washing: each tool's drag effects, contact rule and progress
// count; the stain's four contacts, the towel's and finisher's opacity steps,
// the shower brush band, and the end of the mission that loads the next level.
#include <algorithm>
#include <functional>

#include "applicator_fixture.hpp"

#include "common/animator.hpp"
#include "common/prefs.hpp"
#include "common/tween.hpp"
#include "shell/MoveTweenHelper.hpp"
#include "shell/Rotator_firebridge2.hpp"
#include "shell/Selection_firefighter2.hpp"

namespace lrc {
namespace {

// Two coordinate systems meet here. kHome and the grid of targets are canvas pixels, used as
// anchored positions, while away is a pointer point in world units. Tests park the pointer at away
// so that a tool has left its start and touches nothing before the first counted contact.
struct WashingTest : ToolTest {
    static constexpr Vec2 kHome{-800, -400};
    const Vec2 away{-6, -3};

    /// A washing tool with the obj entries its name uses: next buttons, bars, plain objects.
    Tool& washTool(const std::string& name) {
        Tool& t = tool(name, kHome);
        // Child order is part of the setup. The effect is created first, so it is child 0, and the
        // polish's nozzle comes next as child 1. Later tests fetch both by index, so a new child
        // must be added after them.
        GameObject& self = t.gameObject();
        // Child 0: the spray or glitter effect (the stain remover's is a plain object it shows).
        GameObject& fx = e.create("fx", &self);
        // The effect starts off in both forms, inactive or not playing on awake, so that a running
        // effect seen in a test can only have been started by the drag.
        if (name == "stainRemover") fx.setActive(false);
        else fx.add<ParticleSystem>().playOnAwake = false;
        auto plain = [&](const char* n) { return Obj(&e.create(n, canvas)); };
        // The order inside each obj list matters because the tests and the tools use fixed
        // indexes. For the blower the next button is 0 and the bar 1, while the waterPipe has its
        // wet layer in between, which moves the bar to 2.
        if (name == "blower" || name == "stainRemover" || name == "showerbrush")
            t.obj = {&nextButton("next"), &bar("bar")};
        else if (name == "waterPipe")
            t.obj = {&nextButton("next"), &hidden("wet"), &bar("bar")};
        else if (name == "sponge")
            t.obj = {plain("a"), plain("b"), &nextButton("next"), &bar("bar")};
        else if (name == "polish") {
            e.create("nozzle", &self).setAnchoredPosition({30, -20});
            GameObject& spot = e.create("spot", canvas);
            spot.add<Image>().raycastTarget = false;
            // The template is turned by 30 degrees so that the copy test can tell a copy with no
            // rotation from one that inherited the template's.
            spot.localRotation = 30;
            t.obj = {&spot, &e.create("polishLayer", canvas), &nextButton("next"), &bar("bar")};
        } else if (name == "towel") {
            GameObject& shine = ui("shine", {0, -300}, nullptr, false);
            // The shine starts fully transparent, so the first opacity step of the towel is
            // visible as a change from 0.
            shine.need<Image>().color = {1, 1, 1, 0};
            t.obj = {&shine, &nextButton("next"), &bar("bar")};
        }
        // The animator is switched off because the shower brush is expected to enable it on
        // completion, which a test checks.
        if (name == "showerbrush") self.add<Animator>().setEnabled(false);
        return t;
    }
    /// Target k of a grid of 11 by 4, away from the tools' home corner.
    static Vec2 gridPx(int k) { return {-750.0f + 150 * (k % 11), 450.0f - 150 * (k / 11)}; }
    // The bubble starts invisible and without animation but with its collider on, the state in
    // which a sponge can still reach it. The sponge reverses all three: image and animator on,
    // collider off.
    GameObject& bubbleAt(Vec2 px) {
        GameObject& b = target("bubble", px, "bubble");
        b.need<Image>().setEnabled(false);
        b.add<Animator>().setEnabled(false);
        return b;
    }
};

// Nothing is touched in this test, so effects, hint and sounds can depend only on the press, the
// move and the release.
TEST_F(WashingTest, DragEffectsStartWithTheDragAndStopWithTheRelease) {
    struct Case {
        const char *tool, *begin, *end;
    };
    const Case cases[] = {
        {"blower", "PlayblowrerSound", "StopblowerSound"},
        {"stainRemover", "PlayWaterSpraySound", "StopWaterSpraySound"},
        {"waterPipe", "PlayWaterSpraySound", "StopWaterSpraySound"},
        {"sponge", "PlaySoapSound", "StopSoapSound"},
        {"polish", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        eventLog().clear();
        Tool& t = washTool(c.tool);
        GameObject& fx = *t.gameObject().child(0);
        auto running = [&] {
            // The stain remover's effect has no ParticleSystem, so its active flag is read instead
            // of the emission.
            auto* ps = fx.get<ParticleSystem>();
            return ps ? ps->isEmitting() : fx.activeSelf();
        };
        press(t.gameObject());
        moveTo(away);
        EXPECT_TRUE(running());
        EXPECT_TRUE(t.hint_Img->activeSelf());
        release();
        EXPECT_FALSE(running());
        EXPECT_FALSE(t.hint_Img->activeSelf());
        EXPECT_EQ(t.gameObject().anchoredPosition(), kHome);
        std::vector<std::string> expected;
        // The polish has no sound names, which leaves the list empty and makes the comparison
        // below demand silence. For the others the whole list must match, so an extra sound or a
        // swapped order fails too.
        if (c.begin) expected = {c.begin, c.end};
        EXPECT_EQ(logged("sound"), expected);
        e.destroy(&t.gameObject());
        step();
    }
}

// All contacts of one case happen in a single hold. Before each contact the tool must still be
// active and the next button locked, and after the last one both must have changed, so finishing
// one contact early or late fails.
TEST_F(WashingTest, EachToolCompletesAtItsCountAndUnlocksTheNextButton) {
    using Targets = std::vector<Obj>;
    // The k-th thing the tool touches; a tool that rubs one target again and again gets it each time.
    using Make = std::function<GameObject&(WashingTest&, int k)>;
    // What the targets and the tool's objects show once it is done.
    using Done = std::function<void(WashingTest&, Tool&, const Targets&)>;
    auto leaf = [](WashingTest& w, int k) -> GameObject& {
        GameObject& l = w.target("leaf", gridPx(k), "leave");
        l.add<MoveTweenHelper>().setEnabled(false);
        return l;
    };
    auto fadedStain = [](WashingTest& w, int k) -> GameObject& {
        GameObject& s = w.target("stain", gridPx(k), "stain");
        s.need<Image>().color.a = -0.2f;  // faded before: finished by this one contact
        return s;
    };
    auto once = [](const char* name) {
        // The pointer lives inside the lambda and changes with the first call, hence mutable. That
        // call creates the target and later ones return the same object whatever k is, which is
        // how a tool can rub one target 20 or 25 times.
        return [name, made = static_cast<GameObject*>(nullptr)](WashingTest& w, int) mutable -> GameObject& {
            if (!made) made = &w.target(name, {0, 200});
            return *made;
        };
    };
    auto bubble = [](WashingTest& w, int k) -> GameObject& { return w.bubbleAt(gridPx(k)); };
    auto drop = [](WashingTest& w, int k) -> GameObject& { return w.target("drop", gridPx(k), "drop"); };
    struct Case {
        const char* tool;
        // The count is not simply 1 divided by the step. The stain remover stands at 0.9 after
        // three contacts and ends at 1.2 after four, while the sponge finishes at 43 * 0.023 =
        // 0.989, before its bar is quite full.
        int count;
        float step;  ///< what each contact adds to the bar
        // Both are indexes into the tool's obj list and must agree with the order that washTool
        // builds.
        std::size_t bar, next;
        const char* sound;  ///< heard at completion (the towel's at every drop)
        Make make;
        Done done;
    };
    const Case cases[] = {
        {"blower", 5, 0.2f, 1, 0, "StopblowerSound", leaf,
         [](WashingTest&, Tool&, const Targets& leaves) {
             for (const Obj& l : leaves) {
                 EXPECT_TRUE(l->need<MoveTweenHelper>().enabled());
                 EXPECT_FALSE(l->need<BoxCollider>().enabled());
             }
         }},
        {"stainRemover", 4, 0.3f, 1, 0, "StopWaterSpraySound", fadedStain, {}},
        {"waterPipe", 20, 0.05f, 2, 0, "StopWaterSpraySound", once("dirtImage"),
         [](WashingTest&, Tool& t, const Targets&) { EXPECT_TRUE(t.obj[1]->activeSelf()); }},
        {"sponge", 43, 0.023f, 3, 2, "StopSoapSound", bubble,
         [](WashingTest&, Tool&, const Targets& bubbles) {
             // The collider goes off with the contact, so a soaped bubble stays on screen but is
             // no longer there for the sponge to touch. The shower brush later turns such
             // colliders on again.
             for (const Obj& b : bubbles) {
                 EXPECT_TRUE(b->need<Image>().enabled());
                 EXPECT_FALSE(b->need<BoxCollider>().enabled());
                 EXPECT_TRUE(b->need<Animator>().enabled());
             }
         }},
        {"polish", 25, 0.04f, 3, 2, nullptr, once("polishImage"),
         [](WashingTest&, Tool& t, const Targets&) { EXPECT_EQ(t.obj[1]->childCount(), 25); }},
        {"towel", 25, 0.04f, 2, 1, "PlayPolishRemoverSound", drop,
         [](WashingTest& w, Tool&, const Targets&) {
             // A destroyed object can remain until the next step, so one step is run before the
             // tags are searched.
             w.step();
             EXPECT_EQ(w.e.findAllWithTag("drop").size(), 0u) << "every drop wiped away";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        Tool& t = washTool(c.tool);
        GameObject& self = t.gameObject();
        GameObject& next = *t.obj[c.next];
        GameObject& progress = *t.obj[c.bar];
        // The copy has its own lambda state, so the target it remembers belongs to this case and
        // the table entry stays as it was.
        Make make = c.make;
        Targets targets;  // the towel's drops are gone once wiped
        for (int k = 0; k < c.count; ++k) targets.push_back(&make(*this, k));
        // Makers that return the same object each time give an equal first and last entry. This
        // works because each count in the table is above one.
        const bool oneTarget = targets.front() == targets.back();

        float expected = 0;  // the bar's value, summed in single precision as the tool sums it
        press(self);
        moveTo(away);
        for (int k = 0; k < c.count; ++k) {
            ASSERT_TRUE(self.activeSelf()) << "done before contact " << k + 1;
            ASSERT_FALSE(unlocked(next));
            if (oneTarget) moveTo(away);  // off the target, so the next visit is a new contact
            moveOnto(*targets[static_cast<std::size_t>(k)]);
            expected += c.step;
            // The bar is capped although the sum is not: the stain remover's fourth contact brings
            // the sum to 1.2, but the bar shows 1.
            EXPECT_FLOAT_EQ(fill(progress), std::min(expected, 1.0f)) << "contact " << k + 1;
        }
        // The button is still held here, so completion must come from the contact itself. The same
        // goes for the stop sound checked below, which has to be heard before the release.
        EXPECT_FALSE(self.activeSelf()) << "done at contact " << c.count;
        EXPECT_TRUE(unlocked(next));
        EXPECT_TRUE(progress.need<ScaleTweenHelper>().enabled());
        if (c.sound) {
            EXPECT_GE(sounds(c.sound), 1);
        }
        release();
        // The stain remover has an empty function in the table, and calling an empty std::function
        // would throw.
        if (c.done) c.done(*this, t, targets);
        e.destroy(&self);
        // Wiped drops are already gone, and a target rubbed repeatedly is listed once per contact.
        // After its first destroy the remaining entries find it pending, so it is destroyed only
        // once.
        for (const Obj& o : targets)
            if (o && !o->destroyPending()) e.destroy(o.get());
        step();
        // Sounds are counted from the log, and the stain remover and the waterPipe share a stop
        // sound. Without the clear, the earlier case could satisfy the later one.
        eventLog().clear();
    }
}

TEST_F(WashingTest, AStainNeedsFourContactsAndIsInvisibleAfterTheSecond) {
    Tool& t = washTool("stainRemover");
    GameObject& stain = target("stain", {0, 200}, "stain");
    Image& im = stain.need<Image>();
    // Each of the first three contacts takes 0.5 from the opacity, down to -0.5. The fourth does
    // not go on to -1 but sets 0 and ends the stain. Multiples of 0.5 are exact in binary, so the
    // values can be compared without a tolerance.
    const float expected[] = {0.5f, 0.0f, -0.5f, 0.0f};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k + 1);
        // The collider must stay on through the invisible stage, or the third and fourth contacts
        // could not happen.
        ASSERT_TRUE(stain.need<BoxCollider>().enabled());
        touchOnce(t.gameObject(), stain, away);
        EXPECT_EQ(im.color.a, expected[k]);
    }
    EXPECT_FALSE(stain.need<BoxCollider>().enabled());
    EXPECT_FLOAT_EQ(t.healthValue, 0.3f) << "only the finishing contact counts";
    EXPECT_FLOAT_EQ(fill(*t.obj[1]), 0.3f);
}

TEST_F(WashingTest, TheTowelBrightensItsShineAtThe1st2nd5thAnd7thDrop) {
    Tool& t = washTool("towel");
    Image& shine = t.obj[0]->need<Image>();
    std::vector<GameObject*> drops;
    // Eight drops reach one past the last opacity step and add up to only 8 * 0.04 = 0.32, so the
    // towel is still far from finished during the whole test.
    for (int k = 0; k < 8; ++k) drops.push_back(&target("drop", gridPx(k), "drop"));
    // The opacity changes only at drops 1, 2, 5 and 7 and holds its value in between, which is why
    // 100/255 is listed three times.
    const float expected[] = {50 / 255.0f, 100 / 255.0f, 100 / 255.0f, 100 / 255.0f,
                              200 / 255.0f, 200 / 255.0f, 1, 1};
    press(t.gameObject());
    moveTo(away);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k + 1);
        moveOnto(*drops[static_cast<std::size_t>(k)]);
        EXPECT_EQ(t.towelCount, k + 1);
        EXPECT_FLOAT_EQ(shine.color.a, expected[k]);
        EXPECT_EQ(sounds("PlayPolishRemoverSound"), k + 1);
    }
    release();
}

TEST_F(WashingTest, TheShowerBrushStaysInItsBandAndWakesEveryBubble) {
    Tool& t = washTool("showerbrush");
    GameObject& sleeping = bubbleAt({-700, 0});
    sleeping.need<BoxCollider>().setEnabled(false);  // the sponge turned it off
    struct Case {
        Vec2 pointer, at;
    };
    // The brush follows the pointer but is held to x from -5.5 to 5.5 and y from 5 to 6, each axis
    // on its own. The pointer (-8, 4) gives (-5.5, 5), (9, 5.2) changes only in x, and (1, 5.5) is
    // inside and stays as it is.
    const Case cases[] = {{{-8, 4}, {-5.5f, 5}}, {{2, 7}, {2, 6}}, {{1, 5.5f}, {1, 5.5f}}, {{9, 5.2f}, {5.5f, 5.2f}}};
    press(t.gameObject());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pointer.x << ", " << c.pointer.y);
        moveTo(c.pointer);
        EXPECT_NEAR(t.gameObject().position().x, c.at.x, 1e-4f);
        EXPECT_NEAR(t.gameObject().position().y, c.at.y, 1e-4f);
    }
    EXPECT_TRUE(sleeping.need<BoxCollider>().enabled());
    EXPECT_EQ(t.bubble.size(), 1u);
    release();
    // One press with four moves must give one start and one stop, so moving within the drag does
    // not restart the sound.
    EXPECT_EQ(sounds("PlayWaterSpray1Sound"), 1);
    EXPECT_EQ(sounds("StopWaterSpray1Sound"), 1);
}

TEST_F(WashingTest, TheShowerBrushBrushesBubblesAwayAndKeepsWorkingAfterItsCount) {
    Tool& t = washTool("showerbrush");
    GameObject& dirt = target("dirtImage", {-400, 560});
    dirt.add<Animator>().setEnabled(false);
    std::vector<GameObject*> bubbles;
    // The bubbles lie 12 pixels apart from x -300 to x 216, in a row the brush can reach from its
    // narrow band.
    for (int k = 0; k < 44; ++k) bubbles.push_back(&bubbleAt({-300.0f + 12 * k, 560}));
    press(t.gameObject());
    moveTo({-3.7f, 5.2f});
    EXPECT_TRUE(dirt.need<Animator>().enabled()) << "the brush wakes the dirt layer's animation";
    // Sweep slowly so each step reaches new bubbles.
    for (float x = -3.7f; x < 3.5f; x += 0.05f) moveTo({x, 5.2f});
    EXPECT_EQ(e.findAllWithTag("bubble").size(), 0u);
    EXPECT_TRUE(t.gameObject().activeSelf()) << "the brush stays in the hand";
    EXPECT_TRUE(unlocked(*t.obj[0]));
    EXPECT_TRUE(t.gameObject().need<Animator>().enabled());
    // The total is 1.012, so the value goes on past 1 and is not capped as the bar is. The
    // tolerance covers the rounding of 44 single-precision additions.
    EXPECT_NEAR(t.healthValue, 0.023f * 44, 1e-4f) << "every bubble counts";
    // This is read before the release: here the hint disappears with completion, not with the end
    // of the drag.
    EXPECT_FALSE(t.hint_Img->activeSelf());
    release();
}

TEST_F(WashingTest, PolishSpotsAreCopiedAtTheNozzleUnderThePolishLayer) {
    Tool& t = washTool("polish");
    GameObject& layer = *t.obj[1];
    // The offset and the scale of 2 make mistakes visible. A nozzle position used as a local one
    // would land elsewhere, and a reparent that kept the world scale would leave the copy at 0.5
    // instead of 1.
    layer.setAnchoredPosition({100, 50});
    layer.localScale = {2, 2, 1};
    GameObject& polishImage = target("polishImage", {0, 200});
    press(t.gameObject());
    moveTo(away);
    moveOnto(polishImage);
    ASSERT_EQ(layer.childCount(), 1);
    GameObject& copy = *layer.child(0);
    const Vec3 nozzle = t.gameObject().child(1)->position();
    EXPECT_NEAR(copy.position().x, nozzle.x, 1e-4f);
    EXPECT_NEAR(copy.position().y, nozzle.y, 1e-4f);
    EXPECT_EQ(copy.localScale, (Vec3{1, 1, 1}));
    EXPECT_NEAR(copy.rotation(), 0, 1e-4f) << "copies come with no rotation";
    // The polish must add a new object and leave its template in place, since it needs the
    // template for later spots.
    EXPECT_NE(&copy, t.obj[0].get());
    release();
}

TEST_F(WashingTest, AToolMissingItsEntriesLogsEachOnceAndStillFinishes) {
    Tool& t = washTool("blower");
    t.obj.resize(1);  // no progress bar
    std::vector<GameObject*> leaves;
    // Five leaves at 0.2 each finish the blower, and the sixth shows that moving on after that
    // does no harm.
    for (int k = 0; k < 6; ++k) leaves.push_back(&target("leaf", gridPx(k), "leave"));
    press(t.gameObject());
    moveTo(away);
    for (GameObject* leaf : leaves) moveOnto(*leaf);
    release();
    EXPECT_FALSE(t.gameObject().activeSelf()) << "the task itself does not need the bar";
    EXPECT_TRUE(unlocked(*t.obj[0]));
    int barLines = 0;
    // Only lines that name obj[1] are counted, because these leaves have no MoveTweenHelper and
    // the test makes no claim about other messages. Five contacts want the bar, yet one line is
    // allowed.
    for (auto& l : eventLog().entries())
        if (l.kind == "error" && l.text.find("obj[1]") != std::string::npos) ++barLines;
    EXPECT_EQ(barLines, 1);
}

// --- the finisher and the end of the mission -----------------------------------------

struct FinisherTest : WashingTest {
    GameObject* panel = nullptr;  // everything of one case, destroyed after it
    Tool* finisher = nullptr;
    GameObject* polishImage = nullptr;

    void build() {
        panel = &e.create("WashingPanel", canvas);
        finisher = &tool("finisher (2)", kHome, panel);
        GameObject& self = finisher->gameObject();
        // The cloth has to be child 0, the child that must be hidden once the finisher is done.
        e.create("cloth", &self);
        auto& buff = self.add<ScaleTweenHelper>();
        buff.EndPoint = {1.1f, 1.1f, 1};
        buff.loopType = kTweenPingPong;
        buff.setEnabled(false);
        GameObject& truck = e.create("truck", panel);
        truck.add<Animator>().setEnabled(false);
        // The cab is child 0 of the truck and the wheels are children 1 to 3. The ending is
        // checked through these indexes, as it is for the shade and the board, children 0 and 1 of
        // the end panel.
        GameObject& cab = e.create("cab", &truck);
        hidden("driver", &cab);
        for (int i = 1; i <= 3; ++i) e.create("wheel", &truck).add<Rotator_firebridge2>().setEnabled(false);
        GameObject& end = e.create("endPanel", panel);
        hidden("shade", &end);
        GameObject& board = e.create("board", &end);
        board.add<MoveTweenHelper>().setEnabled(false);
        for (int i = 0; i < 2; ++i) e.create("star", &board).add<ScaleTweenHelper>().setEnabled(false);
        finisher->obj = {&e.create("tools", panel), &e.create("bars", panel), &e.create("bubbles", panel), &truck,
                         &hidden("done", panel), &bar("bar"), &end};
        polishImage = &target("polishImage", {0, 200}, "Untagged", panel);
    }
    // Each level must start clean. The step completes the destruction, the deleted key lets the
    // next case prove whether Skip is written, and the empty log keeps an earlier load from being
    // counted again.
    void teardown() {
        e.destroy(panel);
        step();
        e.prefs().deleteKey("Skip");
        eventLog().clear();
    }
};

TEST_F(FinisherTest, TheFinisherFadesThePolishAndCompletesAtTheTwentiethContact) {
    build();
    GameObject& self = finisher->gameObject();
    Image& polish = polishImage->need<Image>();
    // Each pair is a number of contacts so far and the opacity expected then. It changes at
    // contacts 1, 2, 5 and 7 and is already 0 long before the twentieth, so contacts on an
    // invisible polish still count.
    const std::pair<int, float> steps[] = {{1, 250 / 255.0f}, {2, 200 / 255.0f}, {3, 200 / 255.0f},
                                           {5, 100 / 255.0f}, {6, 100 / 255.0f}, {7, 0}, {19, 0}};
    int done = 0;
    for (auto [count, alpha] : steps) {
        SCOPED_TRACE(count);
        // The counter carries over between pairs, so only the missing contacts are made: going
        // from 3 to 5 takes two more touches.
        for (; done < count; ++done) touchOnce(self, *polishImage, away);
        EXPECT_FLOAT_EQ(polish.color.a, alpha);
    }
    EXPECT_TRUE(self.need<Image>().enabled());

    // The last contact is made with separate calls instead of touchOnce, so the state can be
    // examined while the finisher is still held.
    press(self);
    moveTo(away);
    EXPECT_TRUE(self.need<ScaleTweenHelper>().enabled()) << "the finisher buffs while dragged";
    moveOnto(*polishImage);
    EXPECT_FALSE(self.need<Image>().enabled()) << "complete at the 20th contact";
    // Unlike the other tools, which deactivate themselves, the finisher only hides its image and
    // its child. The object stays active while the delayed ending follows.
    EXPECT_TRUE(self.activeSelf());
    EXPECT_FALSE(self.child(0)->activeSelf());
    EXPECT_TRUE(finisher->obj[4]->activeSelf());
    EXPECT_TRUE(finisher->obj[5]->need<ScaleTweenHelper>().enabled());
    release();
    EXPECT_FALSE(self.need<ScaleTweenHelper>().enabled());
    EXPECT_FALSE(tweens().isTweening(self));
}

TEST_F(FinisherTest, TheEndOfTheMissionStoresSkipAndLoadsTheNextLevelNineSecondsLater) {
    struct Case {
        int level;
        const char* scene;
    };
    // Levels 5, 1 and 2 lead to a scene. Levels 0 and 6 have none, and for them neither the Skip
    // key nor a load may appear, although the rest of the ending plays as usual.
    const Case cases[] = {{5, "NightScene"}, {1, "SelectionScene"}, {2, "DesertScene"}, {0, nullptr}, {6, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Selection_firefighter2::level_Num = c.level;
        build();
        finisher->healthValue = 0.95f;  // one contact short of done
        GameObject& truck = *finisher->obj[3];
        GameObject& end = *finisher->obj[6];
        press(finisher->gameObject());
        moveOnto(*polishImage);
        ASSERT_FALSE(finisher->gameObject().need<Image>().enabled());
        const double doneAt = e.unscaledTime();
        moveTo(away);  // the child keeps rubbing: the ending still runs once
        moveOnto(*polishImage);
        release();
        EXPECT_EQ(e.prefs().hasKey("Skip"), c.scene != nullptr);
        if (c.scene) {
            EXPECT_EQ(e.prefs().getInt("Skip"), 1);
        }

        // The waits add up to checks at about 1.05, 3.05, 6.05, 6.55 and 9.05 seconds after
        // completion. Changing one of them shifts all later checks.
        runFor(1.05f);
        EXPECT_FALSE(finisher->obj[0]->activeSelf());
        EXPECT_FALSE(finisher->obj[2]->activeSelf());
        runFor(2.0f);
        EXPECT_TRUE(truck.need<Animator>().enabled()) << "the truck drives off";
        EXPECT_TRUE(truck.child(0)->child(0)->activeSelf());
        EXPECT_TRUE(truck.child(3)->need<Rotator_firebridge2>().enabled());
        EXPECT_FALSE(finisher->obj[4]->activeSelf());
        runFor(3.0f);
        EXPECT_TRUE(end.child(0)->activeSelf());
        EXPECT_TRUE(end.child(1)->need<MoveTweenHelper>().enabled());
        runFor(0.5f);
        EXPECT_TRUE(end.child(1)->child(1)->need<ScaleTweenHelper>().enabled());
        // The done object was hidden when the truck drove off and is shown a second time here,
        // together with the stars.
        EXPECT_TRUE(finisher->obj[4]->activeSelf());
        EXPECT_TRUE(logged("load").empty());
        runFor(2.5f);
        if (c.scene) {
            EXPECT_EQ(logged("load"), std::vector<std::string>{c.scene});
            // The wait above only shows that the load has happened by then. The logged time,
            // measured from the finishing contact, pins it to 9 seconds within 0.05.
            EXPECT_NEAR(loggedAt("load", c.scene) - doneAt, 9.0, 0.05);
        } else {
            EXPECT_TRUE(logged("load").empty());
        }
        teardown();
    }
}

}  // namespace
}  // namespace lrc
