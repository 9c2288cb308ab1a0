// The assembly screen: the six parts in two groups, the last snap handing the
// screen to fueling, the three fuel presses, the lid, and the drive off.
#include "ambulance/AmbulanceAssemble2.hpp"
#include "applicator2_fixture.hpp"
#include "common/animator.hpp"
#include "shell/Rotator.hpp"

namespace lrc {
namespace {

// Builds the screen by hand, wired as the tests need it: the assembling panel shown, the fueling
// panel hidden. Children are addressed by index throughout, so the order of the create calls below
// is part of the setup.
struct AmbAssemble : AmbToolTest {
    AmbulanceAssemble2* a = nullptr;
    GameObject *assembling = nullptr, *fueling = nullptr, *ambulance = nullptr, *lid = nullptr, *openLid = nullptr;
    GameObject *seated = nullptr, *fuelbtn = nullptr, *nozzleTool = nullptr;

    AmbAssemble() {
        GameObject& ctl = e.create("Controller", canvas);
        a = &ctl.add<AmbulanceAssemble2>();
        a->jack = &e.create("jack", canvas);
        // The lowered lift is child 0 and starts shown, the raised one is child 1 and starts
        // hidden; the assembly test watches the two swap.
        e.create("liftDown", a->jack.get());
        hidden("liftUp", a->jack.get());
        a->grid = &e.create("grid", canvas);
        assembling = &e.create("Assembling_Panel", canvas);
        fueling = &hidden("Fueling_Panel");
        a->Assembling_Panel = assembling;
        a->Fueling_Panel = fueling;
        ambulance = &e.create("Ambulance", fueling);
        off<Animator>(*ambulance);
        // Order matters here: body is child 0, the wheels are 1 and 2 (read by wheelsTurn),
        // lidHint is 3 and fuelBubble is 4.
        e.create("body", ambulance);
        for (const char* w : {"wheel", "wheel (1)"}) e.create(w, ambulance).add<Rotator>()._speed = 90;
        e.create("lidHint", ambulance);
        e.create("fuelBubble", ambulance);
        a->Ambulance = ambulance;
        lid = &button("lid", {600, 0}, *a, "OnlidOpen", fueling);
        // The open lid is created under the closed one and serves twice: as the nozzle's drop
        // target, and later as the button that closes the lid. Its Button starts off, so clicks on
        // it do nothing until the filling is over.
        openLid = &target("lidopen", {600, 0}, "Untagged", lid);
        openLid->need<Image>().raycastTarget = true;
        openLid->add<Button>().onClick.push_back(binding(*a, "OnlidClose"));
        openLid->need<Button>().setEnabled(false);
        openLid->setActive(false);
        a->lid = lid;
        seated = &hidden("seatedNozzle", fueling);
        off<MoveTweenHelper>(*seated);
        animator(hidden("flow", seated), {"fuelfilling"});
        a->nozel = seated;
        fuelbtn = &button("fuelbtn", {-600, -300}, *a, "OnPressFuel", fueling);
        off<MoveTweenHelper>(*fuelbtn);
        off<ScaleTweenHelper>(*fuelbtn).EndPoint = {1.1f, 1.1f, 1};
        // Child 0 shows the filling and child 1 the ready state; the pressing test expects exactly
        // one of them to be shown during a cycle.
        hidden("filling", fuelbtn);
        e.create("ready", fuelbtn);
        e.create("drops", fuelbtn).add<ParticleSystem>().playOnAwake = false;
        fuelbtn->setActive(false);
        a->fuelbtn = fuelbtn;
        a->fuelneedle = &e.create("needle", fueling);
        off<Animator>(*a->fuelneedle);
        a->lidCloseIndicator = &hidden("lidCloseIndicator");
        a->screen = &e.create("screen", canvas);
        // Starting at zero scale makes the later check for full scale prove that the screen was
        // really opened.
        a->screen->localScale = {0, 0, 1};
        a->winParticle = &hidden("winParticle");
        a->next = &hidden("next");
        a->splash = &hidden("splash");

        Amb& nozzle = amb("nozel", {-300, 300}, fueling);
        nozzleTool = &nozzle.gameObject();
        nozzleTool->setActive(false);
        // The tool's items are found by index, so n0 and n1 take slots 0 and 1 to put the fuel
        // button at 2 and the seated nozzle at 3.
        nozzle.items = {&e.create("n0", canvas), &e.create("n1", canvas), fuelbtn, seated};
        nozzle.jack = fuelbtn;
        a->fuelNozel = nozzleTool;
    }
    // True only while both wheels have their Rotator enabled; one stopped wheel is enough to make
    // it false.
    bool wheelsTurn() const {
        return ambulance->child(1)->need<Rotator>().enabled() && ambulance->child(2)->need<Rotator>().enabled();
    }
    bool pressable() const { return fuelbtn->need<Button>().enabled(); }
    /// Opens the lid and seats the nozzle: the fuel button is ready.
    void readyToFill() {
        step();
        // Swapping the panels directly skips the assembly sequence and its waits. The lid must be
        // clicked before the drop, since the nozzle and the open lid both start inactive and
        // nothing else here shows them.
        hide(assembling);
        show(fueling);
        click(*lid);
        dropOnto(*nozzleTool, *openLid);
    }
};

TEST_F(AmbAssemble, TheSecondGroupComesAfterTheFirstAndTheLastPartHandsOverToFueling) {
    GameObject& tray = e.create("tray", assembling);
    std::vector<Amb*> parts;
    std::vector<GameObject*> silhouettes;
    GameObject& fx = burstFx("burst");
    // The jack's tween starts off, so finding it enabled later marks the end of the assembly.
    off<MoveTweenHelper>(*a->jack);
    for (int i = 1; i <= 6; ++i) {
        const std::string n = "part" + std::to_string(i) + "Image";
        // The parts form two rows of three: part 1 lies at (-580, 300), part 3 at (-700, 300)
        // because 3 % 3 is 0, and part 4 at (-580, 100), right below part 1.
        parts.push_back(&amb(n, {-700.0f + 120 * (i % 3), 300.0f - 200 * (i > 3)}, &tray));
        if (i > 3) parts.back()->gameObject().setActive(false);
        silhouettes.push_back(&target(n, {100.0f + 150 * i, 0}, "Untagged", assembling));
        silhouettes.back()->need<Image>().setEnabled(false);
    }
    // All six parts share one list, with the parts in slots 0 to 5, themselves included, and the
    // burst in slot 6.
    for (Amb* p : parts) {
        for (Amb* q : parts) p->items.push_back(&q->gameObject());
        p->items.push_back(&fx);
        p->jack = a->jack;
    }
    for (int i = 0; i < 3; ++i) {
        // Checked before each drop, so with i at 2 two parts are seated and the second group must
        // still be hidden.
        for (int j = 3; j < 6; ++j) EXPECT_FALSE(parts[j]->gameObject().activeSelf()) << "after " << i << " parts";
        dropOnto(parts[i]->gameObject(), *silhouettes[i]);
    }
    for (int j = 3; j < 6; ++j) EXPECT_TRUE(parts[j]->gameObject().activeSelf());
    for (int i = 3; i < 6; ++i) {
        EXPECT_FALSE(a->jack->need<MoveTweenHelper>().enabled()) << "after " << i << " parts";
        dropOnto(parts[i]->gameObject(), *silhouettes[i]);
    }
    EXPECT_TRUE(a->jack->need<MoveTweenHelper>().enabled());
    EXPECT_FALSE(tray.activeSelf());
    for (GameObject* s : silhouettes) EXPECT_TRUE(s->need<Image>().enabled());

    // The waits add up from the last drop: the lift is still down at 1.4 s and raised at 1.6 s,
    // fueling is shown with turning wheels at 3.6 s, and the wheels stand still at 5.6 s.
    run(1.4f);
    EXPECT_TRUE(a->jack->child(0)->activeSelf());
    run(0.2f);
    EXPECT_FALSE(a->jack->child(0)->activeSelf());
    EXPECT_TRUE(a->jack->child(1)->activeSelf());
    run(2.0f);
    EXPECT_FALSE(assembling->activeSelf());
    EXPECT_TRUE(fueling->activeSelf());
    EXPECT_TRUE(wheelsTurn());
    run(2.0f);
    EXPECT_FALSE(wheelsTurn());
}

TEST_F(AmbAssemble, NextDuringTheAssemblySequenceShowsFuelingAtOnceAndTheSequenceRepeatsHarmlessly) {
    step();
    a->OnCompleteAssemblng();
    run(0.5f);
    a->OnClickNext();
    EXPECT_TRUE(fueling->activeSelf());
    EXPECT_FALSE(assembling->activeSelf());
    run(2.0f);
    EXPECT_FALSE(wheelsTurn()) << "AmbulanceStop 2 s after next";
    // The sequence begun before the click is not cancelled by it. This brings the total to 6.5 s,
    // past the 5.6 s by which the test above saw the panels switched and the wheels stopped, so a
    // late second switch would show up here.
    run(4.0f);
    EXPECT_TRUE(fueling->activeSelf());
    EXPECT_FALSE(assembling->activeSelf());
    EXPECT_FALSE(wheelsTurn());
}

TEST_F(AmbAssemble, TheNozzleInTheOpenLidBringsTheFuelButton) {
    readyToFill();
    EXPECT_TRUE(openLid->activeSelf());
    EXPECT_FALSE(lid->need<Button>().enabled());
    EXPECT_FALSE(lid->need<Image>().enabled());
    EXPECT_FALSE(ambulance->child(3)->activeSelf());
    EXPECT_FALSE(nozzleTool->activeSelf());
    EXPECT_TRUE(seated->activeSelf());
    EXPECT_TRUE(fuelbtn->activeSelf());
    EXPECT_TRUE(fuelbtn->need<ScaleTweenHelper>().enabled());
    EXPECT_TRUE(pressable());
}

TEST_F(AmbAssemble, ThreePressesFillTheTankAndNoPressCountsDuringACycle) {
    readyToFill();
    GameObject& flow = *seated->child(0);
    for (int cycle = 1; cycle <= 3; ++cycle) {
        // Each press must be followed by a full 2 s run, because the button is off during its
        // cycle and a click then is lost.
        click(*fuelbtn);
        EXPECT_EQ(a->fuelPress, cycle);
        EXPECT_FALSE(pressable()) << cycle;
        EXPECT_TRUE(a->fuelneedle->need<Animator>().enabled()) << cycle;
        EXPECT_TRUE(flow.activeSelf()) << cycle;
        EXPECT_EQ(state(flow), "fuelfilling");
        EXPECT_TRUE(fuelbtn->child(0)->activeSelf() && !fuelbtn->child(1)->activeSelf()) << cycle;
        click(*fuelbtn);  // during the cycle: the button is off
        EXPECT_EQ(a->fuelPress, cycle);
        run(2.0f);
        EXPECT_FALSE(a->fuelneedle->need<Animator>().enabled()) << cycle;
        EXPECT_FALSE(flow.activeSelf()) << cycle;
        // After cycles 1 and 2 the button and its ready mark come back; after the third both stay
        // off, which is why the expected value is cycle < 3.
        EXPECT_EQ(pressable(), cycle < 3) << cycle;
        EXPECT_EQ(fuelbtn->child(1)->activeSelf(), cycle < 3) << cycle;
    }
    EXPECT_EQ(sounds("PlayRefuelSound"), 3);
    click(*fuelbtn);
    EXPECT_EQ(a->fuelPress, 3) << "a fourth cycle never starts";

    click(*openLid);  // filled, but the lid is not closable for 0.6 s more
    EXPECT_TRUE(openLid->activeSelf());
    // The two runs bracket the 0.6 s wait: the open lid's button is still off at 0.5 s and on at
    // 0.7 s.
    run(0.5f);
    EXPECT_FALSE(openLid->need<Button>().enabled());
    run(0.2f);
    EXPECT_TRUE(openLid->need<Button>().enabled());
    EXPECT_TRUE(a->lidCloseIndicator->activeSelf());
    EXPECT_TRUE(seated->need<MoveTweenHelper>().enabled() && fuelbtn->need<MoveTweenHelper>().enabled());
    EXPECT_EQ(a->screen->localScale, (Vec3{1, 1, 1}));
}

TEST_F(AmbAssemble, ClosingTheLidDrivesOffToThePatient) {
    readyToFill();
    for (int i = 0; i < 3; ++i) {
        click(*fuelbtn);
        run(2.0f);
    }
    run(0.7f);
    step();
    // The wheels are stopped by hand so that wheelsTurn() after the click can only be true because
    // closing the lid started them again.
    ambulance->child(1)->need<Rotator>().setEnabled(false);
    ambulance->child(2)->need<Rotator>().setEnabled(false);
    click(*openLid);
    EXPECT_FALSE(openLid->activeSelf());
    EXPECT_TRUE(lid->need<Image>().enabled());
    EXPECT_FALSE(lid->need<Button>().enabled());
    EXPECT_FALSE(ambulance->child(4)->activeSelf());
    EXPECT_TRUE(a->winParticle->activeSelf() && a->next->activeSelf() && a->splash->activeSelf());
    EXPECT_TRUE(ambulance->need<Animator>().enabled());
    EXPECT_TRUE(wheelsTurn());
    // The scene change is delayed, not immediate: nothing is loaded 0.4 s after the click, and
    // exactly one load is logged by 0.6 s.
    run(0.4f);
    EXPECT_TRUE(logged("load").empty());
    run(0.2f);
    EXPECT_EQ(logged("load"), (std::vector<std::string>{"Ambulanc_Arriving"}));
}

TEST_F(AmbAssemble, HomeLeavesAtOnceFromAnyPhase) {
    readyToFill();
    // Starts a filling cycle so that home is pressed in the middle of one. No time is run before
    // the checks, so the load has to be logged within the call itself.
    click(*fuelbtn);
    a->OnClickhome();
    EXPECT_EQ(logged("load"), (std::vector<std::string>{"MainView"}));
    EXPECT_EQ(sounds("PlayMenuIconSound"), 1);
}

}  // namespace
}  // namespace lrc
