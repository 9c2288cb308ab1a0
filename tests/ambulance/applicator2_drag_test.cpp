// The ambulance drag tool's drag steps and rule dispatch: snap home, the hint,
// the wrong-item sound, no clamping, and the patient carried by the stretcher.
#include "applicator2_fixture.hpp"

namespace lrc {
namespace {

using AmbDrag = AmbToolTest;

TEST_F(AmbDrag, ReleasedOverNothingSnapsHomeAtScaleOneAndATaggedToolSaysSo) {
    // Runs the same drag with both tags: only "tool" hides the cover during the drag and brings
    // the wrong-item sound on a miss.
    for (const char* tag : {"tool", "Untagged"}) {
        Amb& t = amb(std::string("thermo ") + tag, {200, 100}, nullptr, tag);
        GameObject& self = t.gameObject();
        GameObject& cover = e.create("cover", canvas);
        t.items = {&cover};
        // A scale other than 1, so that the return to full size after the release can be seen.
        self.localScale = {0.6f, 0.6f, 1};
        press(self);
        moveTo({30, -25});  // far beyond the screen's edge: nothing clamps
        EXPECT_FLOAT_EQ(self.position().x, 30) << tag;
        EXPECT_FLOAT_EQ(self.position().y, -25) << tag;
        EXPECT_TRUE(t.hint_Img->activeSelf()) << tag;
        EXPECT_EQ(cover.activeSelf(), std::string(tag) != "tool") << tag;
        EXPECT_EQ(self.siblingIndex(), canvas->childCount() - 1) << "drawn above its siblings";
        release();
        EXPECT_EQ(self.anchoredPosition(), (Vec2{200, 100})) << tag;
        EXPECT_EQ(self.localScale, (Vec3{1, 1, 1})) << tag;
        EXPECT_FALSE(t.hint_Img->activeSelf()) << tag;
        EXPECT_EQ(sounds("PlayWrongItemSound"), std::string(tag) == "tool" ? 1 : 0) << tag;
        // Clears the way for the second pass: its sounds are counted from zero, and the first tool
        // no longer lies at the same spot (200, 100).
        eventLog().clear();
        self.setActive(false);
    }
}

TEST_F(AmbDrag, APartOnTheWrongSilhouetteGoesHomeAndTheRightOneSnaps) {
    Amb& part = amb("part2Image", {-600, 0});
    GameObject& wrong = target("part1Image", {300, 0});
    GameObject& right = target("part2Image", {300, 300});
    // The silhouettes start with their images off, since a correct snap is recognised by the image
    // coming on.
    for (GameObject* s : {&wrong, &right}) s->need<Image>().setEnabled(false);
    GameObject& fx = burstFx("burst");
    // Six placeholders push the burst to slot 6, the same place it has in the assembly screen's
    // parts.
    for (int i = 0; i < 6; ++i) part.items.push_back(&e.create("slot" + std::to_string(i), canvas));
    part.items.push_back(&fx);

    // Part and silhouette are matched by name, so part2Image is refused by part1Image, goes home
    // and gives no correct sound.
    dropOnto(part.gameObject(), wrong);
    EXPECT_TRUE(part.gameObject().activeSelf());
    EXPECT_EQ(part.gameObject().anchoredPosition(), (Vec2{-600, 0}));
    EXPECT_FALSE(wrong.need<Image>().enabled());
    EXPECT_EQ(sounds("PlayCorrectSound"), 0);

    dropOnto(part.gameObject(), right);
    EXPECT_FALSE(part.gameObject().activeSelf());
    EXPECT_TRUE(right.need<Image>().enabled());
    EXPECT_EQ(sounds("PlayCorrectSound"), 1);
    EXPECT_TRUE(bursting(fx));
    EXPECT_NEAR(fx.position().x, right.position().x, 1e-4);
}

TEST_F(AmbDrag, ThePatientRidesOnTheStretcherWhileDraggedAndLiesAtItsSpotAfter) {
    Amb& p = amb("patient", {-500, -200});
    GameObject& carrier = e.create("carrier", canvas);
    GameObject& ground = e.create("ground", canvas);
    GameObject& spot = e.create("spot", canvas);
    spot.setAnchoredPosition({400, -250});
    // Slots count by position: the carrier is 2, the ground 4 and the spot 5, while the other
    // three only keep the numbering.
    p.items = {&e.create("i0", canvas), &e.create("i1", canvas), &carrier, &e.create("i3", canvas), &ground, &spot};
    GameObject& self = p.gameObject();
    press(self);
    moveTo({1, 1});
    EXPECT_EQ(self.parent(), &carrier);
    self.setParent(canvas);  // something else took it: the next move puts it back
    moveTo({2, 1});
    EXPECT_EQ(self.parent(), &carrier);
    EXPECT_FLOAT_EQ(self.position().x, 2);
    // On release the patient changes parent from the carrier to the ground and takes the spot's
    // position, not the place where the finger let go.
    release();
    EXPECT_EQ(self.parent(), &ground);
    EXPECT_NEAR(self.position().x, spot.position().x, 1e-4);
    EXPECT_NEAR(self.position().y, spot.position().y, 1e-4);
}

TEST_F(AmbDrag, LaidOnTheStretcherThePatientGoesInAndTheSirenSounds) {
    Amb& p = amb("patient", {-500, -200});
    e.create("look", &p.gameObject());
    GameObject& stretcher = target("strature", {300, -200});
    hidden("laid", &stretcher);
    GameObject& jackObj = e.create("stretcherAnim", canvas);
    animator(jackObj, {"stratureIn"});
    p.jack = &jackObj;
    GameObject& next = hidden("next");
    GameObject& carrier = e.create("carrier", canvas);
    GameObject& door = e.create("door", canvas);
    GameObject& hint = e.create("hint", canvas);
    // In slot order: next 0, door 1, carrier 2, hint 3, ground 4, spot 5.
    p.items = {&next, &door, &carrier, &hint, &e.create("ground", canvas), &e.create("spot", canvas)};

    press(p.gameObject());
    // Touching the stretcher is enough: the checks below hold while the patient is still being
    // dragged, before the release.
    moveOnto(stretcher);
    EXPECT_FALSE(p.gameObject().need<Image>().enabled());
    EXPECT_FALSE(p.gameObject().need<BoxCollider>().enabled());
    EXPECT_FALSE(p.gameObject().child(0)->activeSelf());
    EXPECT_TRUE(stretcher.child(0)->activeSelf());
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_EQ(sounds("PlayCollisionSound"), 1);
    release();  // its image is off, but it is still shown: it lies down at its spot

    // Counted from the release, the stretcher's animation is not yet playing at 0.9 s but is at
    // 1.1 s. At 3.1 s the door is hidden and the siren still silent; by 3.6 s the siren has
    // sounded, next is shown and the carrier is gone.
    run(0.9f);
    EXPECT_NE(state(jackObj), "stratureIn");
    run(0.2f);
    EXPECT_EQ(state(jackObj), "stratureIn");
    run(2.0f);
    EXPECT_FALSE(door.activeSelf());
    EXPECT_EQ(sounds("PlayAmbulanceSirenSound"), 0);
    run(0.5f);
    EXPECT_EQ(sounds("PlayAmbulanceSirenSound"), 1);
    EXPECT_TRUE(next.activeSelf());
    EXPECT_FALSE(carrier.activeSelf());
}

TEST_F(AmbDrag, AMissingSlotEndsTheStepThereWithOneLineNamingIt) {
    Amb& p = amb("patient", {-500, -200});
    e.create("look", &p.gameObject());
    GameObject& stretcher = target("strature", {300, -200});
    hidden("laid", &stretcher);
    // With no items the step still shows the laid patient, then stops at the first slot it needs,
    // the hint at index 3.
    p.items = {};  // nothing wired
    press(p.gameObject());
    moveOnto(stretcher);
    release();
    // Longer than the 3.6 s by which the siren sounds in the test above, so its absence means the
    // sequence really ended.
    run(4);
    EXPECT_TRUE(stretcher.child(0)->activeSelf());
    EXPECT_EQ(sounds("PlayAmbulanceSirenSound"), 0);
    int lines = 0;
    // Adds 1 for each error line naming items[3]. A total of 1 also shows that the message is not
    // repeated on later steps.
    for (auto& l : logged("error")) lines += l.find("items[3]") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace lrc

namespace lrc {
namespace {

// Gathers problems from two sources into one list: the expectations declared on the component's
// type, where an empty string means satisfied, and then the component's own validate.
std::vector<std::string> problemsOf(const Component& c) {
    std::vector<std::string> out;
    for (const Expectation& x : c.type().expects)
        if (std::string p = x.check(c); !p.empty()) out.push_back(p);
    c.validate(out);
    return out;
}

// Looks for a piece of text anywhere in any problem, so the tests need not fix the full wording or
// the order.
bool mentions(const std::vector<std::string>& problems, const std::string& what) {
    for (const std::string& p : problems)
        if (p.find(what) != std::string::npos) return true;
    return false;
}

TEST_F(AmbDrag, TheValidatorReadsTheRuleTables) {
    Amb& stray = amb("spoon", {0, 0});
    EXPECT_TRUE(mentions(problemsOf(stray), "no rule names a tool \"spoon\""));

    Amb& gun = amb("watergun", {200, 0});
    target("dust", {400, 0});
    // Only slot 0 is filled and jack is left unset, so the gun must be reported for both jack and
    // entry 1.
    gun.items = {&e.create("drops", canvas)};
    const auto gunProblems = problemsOf(gun);
    EXPECT_TRUE(mentions(gunProblems, "needs `jack` set"));
    EXPECT_TRUE(mentions(gunProblems, "entry 1 is not set"));

    Amb& towel = amb("towel", {-200, 0});
    // Cleared on purpose to provoke the first message. The second comes from the scene, which
    // holds no target called "polish".
    towel.hint_Img = Obj();
    const auto towelProblems = problemsOf(towel);
    EXPECT_TRUE(mentions(towelProblems, "`hint_Img` set"));
    EXPECT_TRUE(mentions(towelProblems, "touching \"polish\" has no such target"));
}

}  // namespace
}  // namespace lrc
