// The ambulance drag tool's washing rules: each tool's count and threshold,
// the towel's seven rubs, and the hand-over to the next case by the case flags.
#include "applicator2_fixture.hpp"
#include "common/animator.hpp"
#include "common/prefs.hpp"

namespace lrc {
namespace {

// Drives the washing tools through complete drags and checks the counts, the switches flipped at
// the end and the timed steps that follow. washTool wires the item slots and leaves its button and
// mark in nextBtn and doneMark, so after a second call these two point at the newer tool's
// objects. sprayTool adds to washTool the children and template a spray needs, and touch makes one
// contact. AmbTowel builds a separate scene in its constructor and reuses touch; its hand-over
// test replays that one scene, so it has to undo the end state before each pass.
struct AmbWashing : AmbToolTest {
    GameObject* nextBtn = nullptr;
    GameObject* doneMark = nullptr;

    /// A washing tool with its next button (slot 1) and done mark (slot 2) wired.
    Amb& washTool(const std::string& name) {
        Amb& t = amb(name, {-600, 300});
        nextBtn = &trayButton("nextButton");
        doneMark = &hidden("doneMark");
        // Slot order is the contract with the tool. The container must be slot 0, because the
        // spray tests count its children, and callers append slots 3 and 4 after these three.
        t.items = {&e.create("container", canvas), nextBtn, doneMark};
        return t;
    }
    /// A spray tool: child 0 its effect, children 1..3 nozzle points; `jack` the template.
    Amb& sprayTool(const std::string& name) {
        Amb& t = washTool(name);
        GameObject& self = t.gameObject();
        // The effect has to be created first: children are found by index, so it becomes child 0
        // and "pad" becomes child 2, the one given the rotation below.
        e.create("effect", &self).add<ParticleSystem>().playOnAwake = false;
        for (const char* c : {"tip1", "pad", "tip3"}) e.create(c, &self);
        off<RotateTweenHelper>(*self.child(2));
        // The end point is the tool's own position, so switching the tween on does not send the
        // tool off its place between touches.
        off<MoveTweenHelper>(self).EndPoint = self.position();
        GameObject& stamp = hidden("stamp");
        stamp.add<Image>();
        t.jack = &stamp;
        return t;
    }
    /// Touches `tgt` with the tool once and drags off again.
    void touch(Amb& t, GameObject& tgt) { touchOnce(t.gameObject(), tgt, away()); }
};

// Piece 0 is touched twice but counts once, pieces 1 to 7 bring the count to 8, and piece 8 is the
// ninth that finishes. The checks before the last touch prove that eight are not enough.
TEST_F(AmbWashing, TheBlowerIsDoneOnTheNinthDirtPieceAndEachPieceCountsOnce) {
    Amb& blower = washTool("blower");
    e.create("air", &blower.gameObject()).add<ParticleSystem>().playOnAwake = false;
    std::vector<GameObject*> dirt;
    for (int i = 0; i < 9; ++i) {
        // The row runs from x = -650 to -650 + 150 * 8 = 550, wide enough apart for a touch to
        // meet one piece at a time.
        dirt.push_back(&target("dirt", {-650.0f + 150 * i, -100}));
        off<MoveTweenHelper>(*dirt.back()).EndPoint = dirt.back()->position();
        off<RotateTweenHelper>(*dirt.back());
    }
    touch(blower, *dirt[0]);
    touch(blower, *dirt[0]);
    EXPECT_EQ(blower.blowerCount, 1) << "a blown piece's collider is off";
    EXPECT_TRUE(dirt[0]->need<MoveTweenHelper>().enabled() && dirt[0]->need<RotateTweenHelper>().enabled());
    for (int i = 1; i < 8; ++i) touch(blower, *dirt[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(blower.gameObject().activeSelf());
    EXPECT_FALSE(doneMark->activeSelf());
    touch(blower, *dirt[8]);
    EXPECT_FALSE(blower.gameObject().activeSelf());
    EXPECT_TRUE(doneMark->activeSelf());
    EXPECT_TRUE(pulsing(*nextBtn));
    EXPECT_EQ(sounds("PlayblowrerSound"), 9);
    EXPECT_EQ(logged("sound").back(), "StopblowerSound") << "its loop does not outlive it";
}

// The threshold counts every child of the container, those it held before the first spray too.
TEST_F(AmbWashing, EachSprayToolIsDoneWhenItsContainerHoldsItsCount) {
    struct Case {
        const char* tool;
        const char* target;
        int threshold;
    };
    for (const Case& c : {Case{"watergun", "dust", 50}, Case{"soapGun", "dust", 60}, Case{"polish", "polisher", 50}}) {
        Amb& t = sprayTool(c.tool);
        GameObject& bar = e.create("soapBar", canvas);
        bar.add<Image>();
        e.create("fill", &bar).add<Image>().fillAmount = 0;
        off<MoveTweenHelper>(bar).EndPoint = bar.position();
        // A filler for slot 3, so that the soap bar pushed next lands in slot 4.
        t.items.push_back(&e.create("unused", canvas));
        t.items.push_back(&bar);
        GameObject& container = *t.items[0];
        // Filling up to two below the threshold saves dozens of drags. For the watergun 48
        // children are there already, the first touch makes 49 and leaves it usable, and the
        // second makes 50 and ends it.
        for (int i = 0; i < c.threshold - 2; ++i) e.create("earlier", &container);
        GameObject& spot = target(c.target, {300, 0});
        touch(t, spot);
        EXPECT_EQ(container.childCount(), c.threshold - 1) << c.tool;
        EXPECT_TRUE(container.children().back()->activeSelf()) << c.tool << ": the copy shows";
        EXPECT_TRUE(t.gameObject().need<BoxCollider>().enabled()) << c.tool;
        touch(t, spot);
        EXPECT_FALSE(t.gameObject().need<BoxCollider>().enabled()) << c.tool;
        const bool polish = std::string(c.tool) == "polish";
        EXPECT_EQ(nextBtn->need<Button>().enabled(), !polish) << c.tool << ": the polish reveals, the others unlock";
        EXPECT_EQ(nextBtn->activeSelf(), true) << c.tool;
        // The collider goes off at the contact itself, but the tool is put away later, so the
        // check needs this wait.
        run(0.6f);
        EXPECT_FALSE(t.gameObject().activeSelf()) << c.tool << " put away";
        eventLog().clear();
        // The next case puts its target at the same spot, so this case's objects must be out of
        // the way or they could take its contacts.
        for (GameObject* o : {&spot, &bar, nextBtn, doneMark}) o->setActive(false);
    }
}

// The bar's fill and the tool's threshold are separate limits. The container starts empty here, so
// all sixty contacts are real ones.
TEST_F(AmbWashing, TheSoapBarIsFullAfterFiftyContactsButTheSoapGunNeedsSixty) {
    Amb& soap = sprayTool("soapGun");
    GameObject& bar = e.create("soapBar", canvas);
    bar.add<Image>();
    GameObject& fill = e.create("fill", &bar);
    fill.add<Image>().fillAmount = 0;
    off<MoveTweenHelper>(bar).EndPoint = bar.position();
    soap.items.push_back(&e.create("unused", canvas));
    soap.items.push_back(&bar);
    GameObject& dust = target("dust", {300, 0});
    // A drag over empty ground, with no contact, shows that dragging alone brings the bar in.
    press(soap.gameObject());
    moveTo(away());
    EXPECT_TRUE(bar.need<MoveTweenHelper>().enabled()) << "the bar comes with the first drag";
    release();
    for (int i = 1; i <= 59; ++i) {
        touch(soap, dust);
        if (i == 49) {

            EXPECT_LT(fill.need<Image>().fillAmount, 1);

        }
        if (i == 50) {
            EXPECT_NEAR(fill.need<Image>().fillAmount, 1, 1e-5);
        }
    }
    EXPECT_FLOAT_EQ(fill.need<Image>().fillAmount, 1);
    // The health value runs on past the full bar: fifty equal steps to 1 are 0.02 each, so 59 of
    // them give about 1.18, while the fill stays at 1.
    EXPECT_GT(soap.healthValue, 1.1f);
    EXPECT_TRUE(soap.gameObject().need<BoxCollider>().enabled());
    touch(soap, dust);
    EXPECT_FALSE(soap.gameObject().need<BoxCollider>().enabled());
    EXPECT_FALSE(bar.need<Image>().enabled());
    EXPECT_FALSE(fill.need<Image>().enabled());
    EXPECT_EQ(sounds("PlayUnlockSound"), 1);
}

// The towel's scene. Whatever the end of the washing should show or start begins hidden or
// disabled, so a passing check means the towel switched it.
struct AmbTowel : AmbWashing {
    Amb* towel = nullptr;
    GameObject *layer = nullptr, *shine = nullptr, *lights = nullptr, *tray = nullptr, *endPanel = nullptr;
    GameObject *confetti = nullptr, *cover = nullptr, *sparkles = nullptr;

    AmbTowel() {
        towel = &amb("towel", {-600, 300});
        layer = &target("polish", {300, 0});
        animator(*layer, {});
        shine = &hidden("shine");
        lights = &e.create("lights", canvas);
        off<Animator>(*lights);
        tray = &e.create("tray", canvas);
        endPanel = &e.create("endPanel", canvas);
        off<MoveTweenHelper>(*endPanel).EndPoint = endPanel->position();
        confetti = &hidden("confetti");
        cover = &hidden("cover");
        sparkles = &hidden("sparkles");
        towel->items = {shine, lights, tray, endPanel, confetti, cover};
        towel->jack = sparkles;
    }
    float alpha() const { return layer->need<Image>().color.a; }
    // Needs the towel's collider on: the seventh rub switches it off, so a second round must
    // enable it first.
    void rubAll() {
        for (int i = 0; i < 7; ++i) touch(*towel, *layer);
    }
};

TEST_F(AmbTowel, SevenRubsWipeThePolishAwayAndOnlyTheOddOnesChangeIt) {
    // Rubs 1, 3, 5 and 7 set the alpha to 250, 150, 50 and 0 out of 255, and rubs 2, 4 and 6
    // repeat the value before them.
    const float expected[] = {250.0f / 255, 250.0f / 255, 150.0f / 255, 150.0f / 255, 50.0f / 255, 50.0f / 255, 0};
    for (int i = 0; i < 7; ++i) {
        touch(*towel, *layer);
        EXPECT_NEAR(alpha(), expected[i], 1e-6) << "rub " << i + 1;
        EXPECT_EQ(sounds("PlayPolishRemoverSound"), i + 1);
        if (i == 0) {

            EXPECT_FALSE(layer->need<Animator>().enabled());

        }
        if (i < 6) {
            EXPECT_FALSE(shine->activeSelf()) << "rub " << i + 1;
        }
    }
    EXPECT_EQ(towel->scarCount, 0);
    EXPECT_TRUE(shine->activeSelf() && sparkles->activeSelf());
    EXPECT_FALSE(towel->gameObject().need<BoxCollider>().enabled());
    EXPECT_FALSE(towel->gameObject().need<Image>().enabled());
}

TEST_F(AmbTowel, TheEndOfTheWashingHandsOverByTheCaseFlag) {
    struct Case {
        int flag;  // 0 = none
        const char* sceneName;
        const char* loads;
    };
    // Flags 1 and 2 change the scene name, while 3 and 4 leave the "CarHit" set before the rubs.
    // Flag 4 alone loads "Selection", and with no flag nothing loads.
    const Case cases[] = {{1, "slip", "AccidentView"},  {2, "stomach", "AccidentView"},
                          {3, "CarHit", "AccidentView"}, {4, "CarHit", "Selection"}, {0, "CarHit", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        eventLog().clear();
        // An earlier pass leaves 1 here, which would hide a wrong write in the row without a flag.
        e.prefs().setInt("skip", 0);
        MySelection2::SceneName = "CarHit";
        GameManager flags;
        flags.L1 = c.flag == 1, flags.L2 = c.flag == 2, flags.L3 = c.flag == 3, flags.L4 = c.flag == 4;
        GameManager::instance.retain(flags);
        towel->scarCount = 0;
        towel->gameObject().need<BoxCollider>().setEnabled(true);
        towel->gameObject().need<Image>().setEnabled(true);
        for (GameObject* o : {tray, shine}) o->setActive(o == tray);
        // The layer's alpha is still 0 from the pass before, yet seven rubs finish again: the
        // towel goes by its count, not by the layer's look.
        rubAll();
        EXPECT_EQ(e.prefs().getInt("skip"), c.flag ? 1 : 0);
        // The waits add up from the last rub: lights by 2.1 s, tray gone by 2.6, end panel and
        // confetti by 3.6, cover by 4.1, and the load between 6.4 and 6.7.
        run(2.1f);
        EXPECT_TRUE(lights->need<Animator>().enabled());
        run(0.5f);
        EXPECT_FALSE(tray->activeSelf());
        run(1.0f);
        EXPECT_TRUE(endPanel->need<MoveTweenHelper>().enabled());
        EXPECT_TRUE(confetti->activeSelf());
        run(0.5f);
        EXPECT_TRUE(cover->activeSelf());
        run(2.3f);
        EXPECT_TRUE(logged("load").empty());
        run(0.3f);
        if (c.loads) {

            EXPECT_EQ(logged("load"), (std::vector<std::string>{c.loads}));

        }
        else EXPECT_TRUE(logged("load").empty()) << "no case finished: the washing screen stays";
        EXPECT_EQ(MySelection2::SceneName, c.sceneName);
        lights->need<Animator>().setEnabled(false);
        endPanel->need<MoveTweenHelper>().setEnabled(false);
        for (GameObject* o : {confetti, cover}) o->setActive(false);
    }
}

}  // namespace
}  // namespace lrc
