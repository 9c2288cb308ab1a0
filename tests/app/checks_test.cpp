// Script checks against a small fixture scene: target resolution with hidden and
// duplicate objects, field reads through reflection, operators and messages.
#include <gtest/gtest.h>

#include "app/checks.hpp"
#include "common/audio.hpp"
#include "common/prefs.hpp"
#include "common/ui.hpp"

namespace lrc::app {
namespace {

// Checks are tried as text: run() parses a line, evaluates it against a small scene and hands back
// the verdict with the value found. The scene is built to be awkward, with two panels of one name,
// a hidden object, a dotted name and repeated spots. The event log outlives a single fixture, so
// each one starts its log window at the log's current end. Tests then move the window or add
// entries to decide what a sound or load check may see.
struct Fixture {
    Engine e;
    GameObject *canvas, *hiddenPanel, *shownPanel, *fill, *dotted, *world;
    LogWindow window;

    Fixture() {
        canvas = &e.create("Canvas");
        canvas->add<Canvas>();
        // Two panels of one name: the hidden one comes first in hierarchy order.
        hiddenPanel = &e.create("Panel", canvas);
        // Differs from the shown panel's button, so reading the wrong duplicate gives false where
        // the table expects true.
        e.create("Button", hiddenPanel).add<Button>().interactable = false;
        hiddenPanel->setActive(false);
        shownPanel = &e.create("Panel", canvas);
        auto& b = e.create("Button", shownPanel);
        b.add<Image>();
        b.add<Button>();
        fill = &e.create("Fill", canvas);
        auto& im = fill->add<Image>();
        im.fillAmount = 0.5f;
        im.color = {1, 0.5f, 0, 0.25f};
        im.fillMethod = kFillHorizontal;
        // 108 canvas units make one world unit once the canvas is fitted, so the table expects a
        // position.x of about 1 beside a localPosition.x of 108.
        fill->localPosition = {108, 0, 0};
        // A zero scale keeps the object active, and its fields must still be readable.
        fill->localScale = {0, 1, 1};
        e.create("Hidden", canvas).setActive(false);
        dotted = &e.create("Name.With.Dots", canvas);
        dotted->add<Image>().fillAmount = 0.25f;
        world = &e.create("World");
        for (int i = 0; i < 3; ++i) e.create("Spot", world);
        // Leaves two active spots out of three, so the counts with and without hidden objects
        // differ.
        world->child(2)->setActive(false);
        auto& src = e.create("Siren", world).add<AudioSource>();
        src.loop = true;
        e.frame(1.0f / 60);  // canvas fits the camera
        // Entries written by earlier tests in the same process lie before this point and cannot
        // satisfy a check.
        window.soundFrom = window.loadedFrom = eventLog().end();
    }

    CheckResult run(const std::string& text) {
        std::string error;
        auto c = parseCheck(text, error);
        EXPECT_TRUE(c) << text << ": " << error;
        // A line that fails to parse has already failed the test above; the empty result merely
        // lets the caller go on.
        return c ? evaluate(e, *c, window) : CheckResult{};
    }
};

TEST(CheckTargets, HiddenAndDuplicateObjects) {
    Fixture f;
    // First match in hierarchy order that is active; paths start at a root.
    EXPECT_EQ(findTarget(f.e, "Panel"), f.shownPanel);
    // With the flag set, hidden objects count too, and the hidden panel wins because it was
    // created first.
    EXPECT_EQ(findTarget(f.e, "Panel", true), f.hiddenPanel);
    EXPECT_EQ(findTarget(f.e, "Canvas/Panel/Button")->parent(), f.shownPanel);
    EXPECT_EQ(findTarget(f.e, "/Canvas/Panel/Button")->parent(), f.shownPanel);
    EXPECT_EQ(findTarget(f.e, "Canvas/Panel/Button", true)->parent(), f.hiddenPanel);
    EXPECT_EQ(findTarget(f.e, "Panel/Button"), nullptr) << "a path starts at a root";
    EXPECT_EQ(findTarget(f.e, "Button")->parent(), f.shownPanel);
    EXPECT_EQ(findTargets(f.e, "Spot").size(), 2u);
    EXPECT_EQ(findTargets(f.e, "Spot", true).size(), 3u);

    // An object waiting for destruction is gone already, with its subtree.
    f.e.destroy(f.shownPanel);
    // The hidden panel has the same path, but without the flag it does not count, so nothing is
    // left to find.
    EXPECT_EQ(findTarget(f.e, "Canvas/Panel/Button"), nullptr);
    EXPECT_EQ(findTarget(f.e, "Button", true)->parent(), f.hiddenPanel);
}

TEST(CheckTargets, ScreenCentreOfCanvasAndWorldObjects) {
    Fixture f;
    // The fixture squeezes this object to zero width; it is restored before its centre is
    // measured.
    f.fill->localScale = {1, 1, 1};
    Vec2 c = screenCentre(f.e, *f.fill);
    // The screen's middle is 960, 540, and 108 canvas units move the centre 108 pixels to the
    // right.
    EXPECT_NEAR(c.x, 960 + 108, 0.01);
    EXPECT_NEAR(c.y, 540, 0.01);
    auto& w = f.e.create("Thing");
    w.localPosition = {1, 1, 0};
    w.size = {1, 1};
    c = screenCentre(f.e, w);
    EXPECT_NEAR(c.x, 960 + 108, 0.01);
    // World y points up and screen y down, so one unit up gives 540 - 108 = 432.
    EXPECT_NEAR(c.y, 540 - 108, 0.01);
}

TEST(CheckEval, Table) {
    Fixture f;
    f.e.prefs().setInt("Muted", 1);
    struct Case {
        const char* check;
        bool ok;
        const char* got;  // part of the reported actual value
    };
    // Some rows mark limits. For ~=, a difference of 0.00009 passes and 0.0002 fails. Object names
    // may hold dots, so Name.With.Dots.Image.fillAmount has to be split from its end. A field of a
    // hidden object cannot be read, so even asking whether Hidden is inactive through its
    // transform fails, while the inactive check succeeds.
    const Case cases[] = {
        {"active Canvas/Panel/Button", true, "active"},
        {"active Hidden", false, "hidden"},
        {"active Nothing", false, "missing"},
        {"inactive Hidden", true, "hidden"},
        {"inactive Panel", true, "hidden"},  // first match (hidden ones count) is the hidden panel
        {"inactive Fill", false, "active"},
        {"inactive Nothing", false, "missing"},
        {"missing Nothing", true, "missing"},
        {"missing Hidden", false, "hidden 'Canvas/Hidden'"},
        {"count Spot == 2", true, "2"},
        {"count Nothing == 0", true, "0"},
        {"count Spot > 2", false, "2"},
        {"Canvas/Panel/Button.Button.interactable == true", true, "true"},
        {"Button.Button.interactable != false", true, "true"},
        {"Button.Button.interactable == 1", true, "true"},
        {"Button.Button.interactable < true", false, "does not apply"},
        {"Fill.Image.fillAmount == 0.5", true, "0.5"},
        {"Fill.Image.fillAmount >= 0.99", false, "0.5"},
        {"Fill.Image.fillAmount ~= 0.50009", true, "0.5"},
        {"Fill.Image.fillAmount ~= 0.5002", false, "0.5"},
        {"Fill.Image.color.g == 0.5", true, "0.5"},
        {"Fill.Image.color.a < 0.3", true, "0.25"},
        {"Fill.Image.color == 1, 0.5, 0, 0.25", true, "[1, 0.5, 0, 0.25]"},
        {"Fill.Image.color ~= [1,0.5,0,0.2501]", true, "[1, 0.5, 0, 0.25]"},
        {"Fill.Image.color == 1,1,1", false, "4 numbers"},
        {"Fill.Image.color.w == 1", false, "no sub-field 'w'"},
        {"Fill.Image.fillMethod == horizontal", true, "horizontal"},
        {"Fill.Image.fillMethod == 1", true, "1"},
        {"Fill.Image.enabled == true", true, "true"},
        {"Fill.Image.fillAmount == half", false, "expected a number"},
        {"Fill.Image.nothing == 1", false, "has no field 'nothing'"},
        {"Fill.Button.interactable == true", false, "has no component Button"},
        {"Fill.transform.scale.x == 0", true, "0"},
        {"Fill.transform.localPosition.x == 108", true, "108"},
        {"Fill.transform.position.x ~= 1", true, "1"},
        {"Fill.transform.active == true", true, "true"},
        {"Fill.transform.bogus == 1", false, "no field 'bogus'"},
        {"Name.With.Dots.Image.fillAmount == 0.25", true, "0.25"},
        {"Hidden.transform.active == false", false, "is hidden"},
        {"Nothing.Image.fillAmount == 1", false, "no object 'Nothing'"},
        {"Siren.AudioSource.loop == true", true, "true"},
        {"Siren.AudioSource.state == stopped", true, "stopped"},
        {"pref Muted == 1", true, "1"},
        {"pref NeverWritten == 0", true, "0"},
        {"static timeScale == 1", true, "1"},
        {"static NoSuchThing == 1", false, "no run state named 'NoSuchThing'"},
        {"scene Nowhere", false, "scene "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.check);
        CheckResult r = f.run(c.check);
        EXPECT_EQ(r.ok, c.ok) << r.actual;
        // The reported value is compared for passing rows as well, as a substring, so messages may
        // carry more than the part listed.
        EXPECT_NE(r.actual.find(c.got), std::string::npos) << r.actual;
    }
}

TEST(CheckEval, SoundsAndLoadsReadTheirLogWindow) {
    Fixture f;
    eventLog().add("sound", "PlayCorrectSound");
    eventLog().add("load", "CityScene");
    EXPECT_TRUE(f.run("sound PlayCorrectSound").ok);
    EXPECT_FALSE(f.run("sound PlayWrongItemSound").ok);
    // A failed sound check names what was heard instead, which is what a script's author needs to
    // see.
    EXPECT_NE(f.run("sound PlayWrongItemSound").actual.find("PlayCorrectSound"), std::string::npos);
    EXPECT_TRUE(f.run("loaded CityScene").ok);
    EXPECT_FALSE(f.run("loaded MainView").ok);

    // Only the sound window moves; loads keep their own starting point.
    f.window.soundFrom = eventLog().end();
    EXPECT_FALSE(f.run("sound PlayCorrectSound").ok) << "a sound before the window does not count";
    EXPECT_EQ(f.run("sound PlayCorrectSound").actual, "no sound");
}

// A long run drops the log's oldest entries; a window opened before that still reads what
// came after it, and nothing from before.
TEST(CheckEval, LogWindowsOutlastDroppedEntries) {
    Fixture f;
    eventLog().add("sound", "PlayWrongItemSound");
    f.window.soundFrom = eventLog().end();
    // The log's limit is not repeated here: the loop below adds entries until the dropped count
    // changes, whatever that limit is.
    const std::size_t dropped = eventLog().dropped();
    while (eventLog().dropped() == dropped) eventLog().add("sound", "PlayToolIconSound");
    EXPECT_FALSE(f.run("sound PlayCorrectSound").ok);
    // This sound was logged before the window opened, so it must stay unseen even though the
    // entries have shifted since.
    EXPECT_FALSE(f.run("sound PlayWrongItemSound").ok);
    eventLog().add("sound", "PlayCorrectSound");
    eventLog().add("load", "CityScene");
    EXPECT_TRUE(f.run("sound PlayCorrectSound").ok) << "a sound after the drop is seen";
    // The load window still dates from the fixture, before the drop, and reads the new entry all
    // the same.
    EXPECT_TRUE(f.run("loaded CityScene").ok);
    f.window.soundFrom = eventLog().end();
    EXPECT_FALSE(f.run("sound PlayCorrectSound").ok);
    EXPECT_LT(eventLog().entries().size(), 100000u) << "the log stays bounded";
}

TEST(CheckCompare, StringsCompareExactly) {
    Value v{std::string("default")};
    std::string error;
    EXPECT_TRUE(compare(v, Op::Eq, "default", false, error));
    EXPECT_FALSE(compare(v, Op::Eq, "Default", false, error));
    EXPECT_TRUE(compare(v, Op::Ne, "slip", false, error));
    // Ordering is refused for text: the result is false and the reason goes into error, so a
    // caller can tell it from a plain mismatch.
    EXPECT_FALSE(compare(v, Op::Lt, "z", false, error));
    EXPECT_NE(error.find("does not apply"), std::string::npos);

    // A float field compares in float precision: 0.1f == 0.1 holds.
    Value f{static_cast<double>(0.1f)};
    // 0.1f widened to double is about 0.1000000015, which differs from the double 0.1. The flag
    // makes the comparison happen in float, where both are the same number.
    f.fromFloat = true;
    // The refused comparison above left its message here, and it would otherwise show up in the
    // next failure.
    error.clear();
    EXPECT_TRUE(compare(f, Op::Eq, "0.1", false, error)) << error;
    EXPECT_FALSE(compare(f, Op::Eq, "0.1", true, error)) << "a quoted value is text";
}

}  // namespace
}  // namespace lrc::app
