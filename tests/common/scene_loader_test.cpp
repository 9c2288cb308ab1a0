// Scene files: every field kind, references, prefabs and repeats, bindings,
// what awake sees, and how broken content is reported.
#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "common/audio.hpp"
#include "common/ease.hpp"
#include "common/engine.hpp"
#include "common/input.hpp"
#include "common/registry.hpp"
#include "common/scene_loader.hpp"
#include "common/ui.hpp"

namespace lrc {
namespace {

namespace fs = std::filesystem;
// The last folder is "loader", which is the prefix the expected messages below use for file names.
const fs::path kContent = fs::path(LRC_TEST_DIR) / "fixtures" / "loader";

// Has a member for each kind of field a scene file can set, plus two actions that record their
// calls. Tests load a scene, then compare these members with what the file says.
struct KindsProbe : Behaviour<KindsProbe> {
    static constexpr const char* kTypeName = "KindsProbe";
    bool flag = false;
    int count = 0, mode = 0, curve = 0;
    float speed = 0;
    std::string text;
    Vec2 v2;
    Vec3 v3;
    Color tint;
    Obj target;
    std::vector<Obj> items;
    CRef<Image> image;
    Sprite icon;
    std::vector<Sprite> frames;
    Clip sound;
    std::vector<Binding> onDone;
    std::vector<float> steps;
    std::vector<std::string> names;
    std::vector<std::string> heard;  // what the actions received

    // The strings given here are the keys scene files use, and they also appear in error lines and
    // reference labels, such as "KindsProbe.items[1] on Root". For an enum field, the position in
    // the list is the stored number, so "jump" is stored as 2 and "run" as 1.
    static void describe(Describe<KindsProbe>& d) {
        d.field("flag", &KindsProbe::flag)
            .field("count", &KindsProbe::count)
            .enumField("mode", &KindsProbe::mode, {"idle", "run", "jump"})
            .field("speed", &KindsProbe::speed)
            .field("text", &KindsProbe::text)
            .field("v2", &KindsProbe::v2)
            .field("v3", &KindsProbe::v3)
            .field("tint", &KindsProbe::tint)
            .field("target", &KindsProbe::target)
            .field("items", &KindsProbe::items)
            .field("image", &KindsProbe::image)
            .field("icon", &KindsProbe::icon)
            .field("frames", &KindsProbe::frames)
            .field("sound", &KindsProbe::sound)
            .ease("curve", &KindsProbe::curve)
            .field("onDone", &KindsProbe::onDone)
            .field("steps", &KindsProbe::steps)
            .field("names", &KindsProbe::names)
            .action("Hit", &KindsProbe::hit)
            .action("Ping", &KindsProbe::ping);
    }
    // One action takes a text argument and the other takes none, so both forms of handler are
    // covered. A number in the binding arrives here as text.
    void hit(const std::string& a) { heard.push_back("Hit " + a); }
    void ping() { heard.push_back("Ping"); }
};

// Records what its references and their components held when awake and onEnable ran.
struct AwakeProbe : Behaviour<AwakeProbe> {
    static constexpr const char* kTypeName = "AwakeProbe";
    Obj target;
    CRef<Image> image;
    int awakes = 0;
    bool awakeSawTarget = false, enableSawTarget = false;
    // Starts fully transparent, a value no test expects, so a color that awake never copied cannot
    // pass for the right one.
    Color awakeSawColor{0, 0, 0, 0};
    static void describe(Describe<AwakeProbe>& d) {
        d.field("target", &AwakeProbe::target).field("image", &AwakeProbe::image);
    }
    // Only what is visible at this moment is stored. Checking the references after the load would
    // not show whether they were set before awake or later.
    void awake() override {
        ++awakes;
        awakeSawTarget = static_cast<bool>(target);
        if (image) awakeSawColor = image->color;
    }
    void onEnable() override { enableSawTarget = static_cast<bool>(target); }
};

// The component of the documented example scene.
struct MenuDemo : Behaviour<MenuDemo> {
    static constexpr const char* kTypeName = "MenuDemo";
    Obj playButton;
    std::vector<Obj> stars;
    int pulse = 0;
    std::vector<std::string> played;
    static void describe(Describe<MenuDemo>& d) {
        d.field("playButton", &MenuDemo::playButton)
            .field("stars", &MenuDemo::stars)
            .ease("pulse", &MenuDemo::pulse)
            .action("OnPlay", &MenuDemo::OnPlay);
    }
    // Records the argument instead of changing scene, so the test can count the clicks and see
    // what was passed.
    void OnPlay(const std::string& scene) { played.push_back(scene); }
};

// Gives each test a new Engine with the fixture content installed, and helpers that look up
// objects and error lines. The event log is shared by the whole process, unlike the engine, so it
// has to be cleared for every test.
class SceneFiles : public ::testing::Test {
protected:
    void SetUp() override {
        registerEngineComponents();
        registry().add<KindsProbe>();
        registry().add<AwakeProbe>();
        registry().add<MenuDemo>();
        eventLog().clear();
        // Many tests provoke errors on purpose, so echoing is off while they run and TearDown
        // turns it on again.
        eventLog().echoErrors = false;
        installSceneLoader(e, kContent);
    }
    void TearDown() override { eventLog().echoErrors = true; }

    // Returns copies of the texts, so a caller's list stays valid after the log is cleared.
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (auto& l : eventLog().entries())
            if (l.kind == "error") out.push_back(l.text);
        return out;
    }
    // The one error line that holds every part; fails when none or several do.
    std::string errorWith(std::initializer_list<std::string> parts) const {
        std::vector<std::string> hits;
        for (auto& l : errors()) {
            bool all = true;
            // All parts must occur in the same line; parts spread over several lines do not count
            // as a hit.
            for (auto& p : parts) all = all && l.find(p) != std::string::npos;
            if (all) hits.push_back(l);
        }
        // Collects every error line for the failure message, since the line that was expected may
        // be there with slightly different wording.
        std::string joined;
        for (auto& l : errors()) joined += "\n  " + l;
        EXPECT_EQ(hits.size(), 1u) << "error lines:" << joined;
        // The check above does not stop the test, so a miss returns an empty string and the caller
        // carries on.
        return hits.empty() ? std::string() : hits.front();
    }
    // Passing true makes the search include inactive objects, which tests such as the one for
    // Root/Hidden need. A missing path is recorded as a failure, and the inert object is returned
    // so that the rest of the test can run without a null pointer.
    GameObject& at(const std::string& path) {
        GameObject* o = e.findPath(path, true);
        EXPECT_NE(o, nullptr) << path;
        return o ? *o : inertObject();
    }
    template <class T> T& comp(const std::string& path) { return at(path).need<T>(); }

    Engine e;
};

TEST_F(SceneFiles, SceneListComesFromScenesJson) {
    ASSERT_GE(e.sceneList.size(), 3u);
    EXPECT_EQ(e.sceneList.front(), "AllKinds");
    // A listed scene does not need to have a file: NotYet is in the list, and a later test expects
    // loading it to fail.
    EXPECT_EQ(e.sceneList.back(), "NotYet");
}

// Compares the loaded AllKinds scene with its expected values: first the object keys of the scene,
// then each field of the two KindsProbe components, and last the bindings by running them.
TEST_F(SceneFiles, EveryFieldKindAndObjectKeyIsSet) {
    ASSERT_TRUE(e.loadSceneNow("AllKinds"));
    EXPECT_EQ(e.activeScene(), "AllKinds");
    EXPECT_TRUE(errors().empty()) << errors().front();

    GameObject& root = at("Root");
    EXPECT_EQ(root.tag(), "Player");
    EXPECT_EQ(root.localPosition, (Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(root.localRotation, 45);
    EXPECT_EQ(root.localScale, (Vec3{2, 2, 2}));
    EXPECT_EQ(root.size, (Vec2{300, 200}));
    EXPECT_TRUE(root.activeInHierarchy());
    EXPECT_FALSE(root.keepOnLoad);
    GameObject& hidden = at("Root/Hidden");
    EXPECT_FALSE(hidden.activeSelf());
    EXPECT_EQ(hidden.localScale, (Vec3{-1, 1, 1}));
    EXPECT_TRUE(at("Other").keepOnLoad);

    auto& k = comp<KindsProbe>("Root");
    EXPECT_TRUE(k.flag);
    EXPECT_EQ(k.count, 7);
    EXPECT_EQ(k.mode, 2) << "enum by name";
    EXPECT_FLOAT_EQ(k.speed, 2.5f);
    EXPECT_EQ(k.text, "hello");
    EXPECT_EQ(k.v2, (Vec2{1.5f, -2}));
    EXPECT_EQ(k.v3, (Vec3{1, 2, 0}));
    EXPECT_FLOAT_EQ(k.tint.r, 1);
    // Channels are bytes scaled to the range 0 to 1. 128 / 255 is about 0.502 and has no exact
    // float, hence the tolerance.
    EXPECT_NEAR(k.tint.g, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(k.tint.b, 0);
    EXPECT_NEAR(k.tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(k.target.get(), &hidden) << "relative path, and hidden objects are reachable";
    // The null in the middle must not shorten the list, or the later entries would move to other
    // indexes.
    ASSERT_EQ(k.items.size(), 3u);
    EXPECT_EQ(k.items[0].get(), &root);
    EXPECT_FALSE(k.items[1]) << "null keeps its slot, empty";
    EXPECT_EQ(k.items[1].label, "KindsProbe.items[1] on Root");
    EXPECT_EQ(k.items[2].get(), &at("Root/Hidden/Deep"));
    // A component reference holds the Image itself, not its object, so it is compared with the
    // component's address.
    EXPECT_EQ(k.image.get(), at("Other").get<Image>());
    EXPECT_EQ(k.icon.path, "sprites/ui/play.svg");
    ASSERT_EQ(k.frames.size(), 2u);
    EXPECT_EQ(k.frames[1].path, "sprites/ui/panel.svg");
    EXPECT_EQ(k.sound.path, "sounds/ItemCorrect");
    EXPECT_EQ(k.curve, static_cast<int>(Ease::OutBounce));
    EXPECT_EQ(k.steps, (std::vector<float>{0.25f, 0.5f, 1}));
    EXPECT_EQ(k.names, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(k.onDone.size(), 2u);
    EXPECT_EQ(k.onDone[0].target.label, "KindsProbe.onDone[0] on Root");

    auto& other = comp<KindsProbe>("Other");
    EXPECT_EQ(other.mode, 1) << "enum by number";
    EXPECT_EQ(other.curve, static_cast<int>(Ease::Linear)) << "ease by number";
    EXPECT_EQ(other.target.label, "KindsProbe.target on Other") << "an unset reference still says what it is for";
    EXPECT_NEAR(comp<Image>("Other").color.b, 0x99 / 255.0f, 1e-6);

    Image& img = comp<Image>("Root");
    // The component is switched off while its object stays active, as checked above; the two
    // states are separate.
    EXPECT_FALSE(img.enabled());
    EXPECT_EQ(img.fillMethod, kFillRadial);
    EXPECT_EQ(img.color, (Color{0.1f, 0.2f, 0.3f, 1}));

    // Runs both bindings. One reaches Other and one comes back to Root, so each probe must have
    // heard exactly one call.
    invokeAll(k.onDone);
    EXPECT_EQ(other.heard, (std::vector<std::string>{"Hit 12"})) << "numbers are passed as text";
    EXPECT_EQ(k.heard, (std::vector<std::string>{"Ping"})) << "no target: the component's own object";
}

TEST_F(SceneFiles, RepeatedPrefabCopiesWithOverridesAndReferencesIntoThem) {
    ASSERT_TRUE(e.loadSceneNow("Washing"));
    EXPECT_TRUE(errors().empty()) << errors().front();

    GameObject& bubbles = at("Canvas/Bubbles");
    ASSERT_EQ(bubbles.childCount(), 7);
    // The first copy keeps the plain name and later ones get a number. Counting starts again for
    // each repeated entry, so the second drop is "drop (1)" and not "drop (6)".
    const char* names[] = {"bubble", "bubble (1)", "bubble (2)", "bubble (3)", "bubble (4)", "drop", "drop (1)"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(bubbles.child(i)->name(), names[i]);
    for (int i = 0; i < 5; ++i) {
        GameObject& b = *bubbles.child(i);
        SCOPED_TRACE(b.name());
        // Each copy moves 40 further along x: the copy with i = 3 sits at 100 + 120 = 220.
        EXPECT_EQ(b.localPosition, (Vec3{100.0f + 40 * i, 0, 0}));
        EXPECT_EQ(b.tag(), "bubble");
        EXPECT_EQ(b.size, (Vec2{60, 60}));
        EXPECT_EQ(b.need<Image>().color, (Color{1, 0, 0, 1})) << "override of a component field";
        EXPECT_EQ(b.need<Image>().sprite.path, "sprites/fx/bubble.svg") << "the prefab's other values stay";
        EXPECT_FALSE(b.findChild("Glow")->activeSelf()) << "override addressed into a child";
        auto& pop = b.findChild("Pop")->need<AwakeProbe>();
        // Compared by address because all five copies have a child called Glow, so a reference
        // that reached the wrong copy would still show the right name.
        EXPECT_EQ(pop.target.get(), b.findChild("Glow")) << "relative reference stays inside its copy";
        EXPECT_EQ(pop.image.get(), b.get<Image>());
    }
    // Index 6 is the last child, the second drop, which follows the five bubbles and the first
    // drop.
    GameObject& drop1 = *bubbles.child(6);
    EXPECT_EQ(drop1.localPosition, (Vec3{50, -120, 2})) << "repeat by a list of positions";
    EXPECT_EQ(drop1.tag(), "drop");
    Image& dropImage = drop1.need<Image>();
    EXPECT_EQ(dropImage.sprite.path, "sprites/fx/drop.svg") << "prefab made from a prefab";
    EXPECT_FLOAT_EQ(dropImage.fillAmount, 0.5f) << "per-component patch";
    // 0xcc is 204, and 204 / 255 is 0.8.
    EXPECT_NEAR(dropImage.color.a, 0xcc / 255.0f, 1e-6) << "base prefab's colour kept";
    EXPECT_TRUE(drop1.findChild("Glow")->activeSelf()) << "overrides of one instance do not leak into another";

    auto& panel = comp<KindsProbe>("Canvas/Panel");
    // References may use the numbered names made by a repeat, so such paths can only be resolved
    // once the copies have been named.
    EXPECT_EQ(panel.target.get(), &at("Canvas/Bubbles/bubble (3)/Glow"));
    EXPECT_EQ(panel.target.label, "KindsProbe.target on Canvas/Panel");
    ASSERT_EQ(panel.items.size(), 3u);
    EXPECT_EQ(panel.items[0].get(), &drop1);
    EXPECT_EQ(panel.items[1].get(), &at("Canvas/Panel/Inner"));
    EXPECT_EQ(panel.items[2].get(), &at("Canvas/Bubbles/bubble (4)/Pop"));
}

TEST_F(SceneFiles, AwakeAndOnEnableSeeAWiredSceneWithValuesSet) {
    ASSERT_TRUE(e.loadSceneNow("Washing"));
    auto& ctl = comp<AwakeProbe>("Ctl");
    // Exactly one call: a second awake would run a component's setup twice.
    EXPECT_EQ(ctl.awakes, 1);
    EXPECT_TRUE(ctl.awakeSawTarget) << "a reference to an object under a later root is set before awake";
    EXPECT_TRUE(ctl.enableSawTarget);
    EXPECT_EQ(ctl.awakeSawColor, (Color{1, 0, 0, 1})) << "the referenced component's values are set before awake";
    // The same order has to hold inside prefab copies, where Pop refers to its sibling Glow and to
    // the Image on its parent.
    for (int i = 0; i < 5; ++i) {
        auto& pop = at("Canvas/Bubbles").child(i)->findChild("Pop")->need<AwakeProbe>();
        EXPECT_TRUE(pop.awakeSawTarget);
        EXPECT_EQ(pop.awakeSawColor, (Color{1, 0, 0, 1}));
    }
}

TEST_F(SceneFiles, DocumentedExampleLoadsCleanAndItsButtonFiresThroughInput) {
    ASSERT_TRUE(e.loadSceneNow("Example"));
    EXPECT_TRUE(errors().empty()) << errors().front();
    auto& demo = comp<MenuDemo>("Canvas/Controller");
    EXPECT_EQ(demo.playButton.get(), &at("Canvas/PlayButton"));
    ASSERT_EQ(demo.stars.size(), 3u);
    // With three stars the last is "star (2)", since the first has no number.
    EXPECT_EQ(demo.stars[2].get(), &at("Canvas/Stars/star (2)"));
    EXPECT_EQ(demo.stars[2]->localPosition.x, 400);
    EXPECT_EQ(demo.pulse, static_cast<int>(Ease::InOutSine));
    e.frame(1.0f / 60);
    // The button sits 300 canvas pixels below the centre of the 1920x1080 screen.
    pointer().pointerDown({960, 840});
    // The centre is at 960, 540 and screen y grows downward, so the button is at 540 + 300 = 840.
    // Press and release at the same point make one click, so one entry is expected.
    pointer().pointerUp({960, 840});
    EXPECT_EQ(demo.played, (std::vector<std::string>{"GameModes"}));
}

TEST_F(SceneFiles, KeptObjectsSurviveAndLaterScenesReferToThem) {
    ASSERT_TRUE(e.loadSceneNow("Keeper"));
    // The address is taken before the scene changes. Finding the same address afterwards shows
    // that the object itself was kept, not built again under the same name.
    GameObject* music = &at("SoundManager/Music");
    ASSERT_TRUE(e.loadSceneNow("UsesKept"));
    EXPECT_TRUE(errors().empty()) << errors().front();
    // Screen belongs to the first scene and is not kept, so it must be gone after the load.
    EXPECT_EQ(e.findPath("Screen", true), nullptr);
    EXPECT_EQ(comp<KindsProbe>("Ctl").target.get(), music);
}

TEST_F(SceneFiles, BrokenFilesKeepTheCurrentSceneWithOneLine) {
    ASSERT_TRUE(e.loadSceneNow("Keeper"));
    struct Case {
        const char* scene;
        // All of these must occur in one error line; the first is used to find that line.
        std::vector<std::string> parts;
    } cases[] = {
        {"BadJson", {"loader/scenes/BadJson.json: bad JSON", "line 3", "staying in 'Keeper'"}},
        {"Broken", {"loader/scenes/Broken.json: Canvas/Game/Truck: component 'Foo' is not a known type",
                    "the scene is not loaded, staying in 'Keeper'"}},
        {"NotYet", {"unknown scene 'NotYet'", "loader/scenes/NotYet.json does not exist", "staying in 'Keeper'"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // Cleared in each round so that the count of one belongs to this case alone.
        eventLog().clear();
        EXPECT_FALSE(e.loadSceneNow(c.scene));
        EXPECT_EQ(e.activeScene(), "Keeper");
        EXPECT_NE(e.findPath("Screen", true), nullptr) << "the current scene's objects stay";
        EXPECT_EQ(errors().size(), 1u);
        std::string line = errorWith({c.parts[0]});
        // Checked one by one, so a failure prints the whole line next to the part that is missing
        // from it.
        for (auto& p : c.parts) EXPECT_NE(line.find(p), std::string::npos) << line;
    }
    // Through the engine's deferred load too.
    eventLog().clear();
    e.loadScene("Broken");
    // loadScene only asks for the change; it is carried out during the frame, so the error line is
    // expected after this call.
    e.frame(1.0f / 60);
    EXPECT_EQ(e.activeScene(), "Keeper");
    EXPECT_EQ(errors().size(), 1u);
}

// None of these problems stops the load. Each must give one line with the file, the object path
// and the field, while the rest of the scene is built as usual.
TEST_F(SceneFiles, ValueReferenceAndAssetProblemsLogOneLineEachAndTheSceneLoads) {
    ASSERT_TRUE(e.loadSceneNow("Warnings"));
    const std::string f = "loader/scenes/Warnings.json: ";
    // The result is ignored in this list because errorWith itself fails the test unless exactly
    // one line matches.
    errorWith({f + "Canvas/Logo: unknown object key 'colour'"});
    errorWith({f + "Canvas/Logo: Image has no field 'colr'"});
    errorWith({f + "Canvas/Logo: Image.sprite: sprite 'sprites/ui/nope.svg' does not exist"});
    errorWith({f + "Canvas/Logo: Image.fillAmount: expected a number, not \"full\""});
    errorWith({f + "Canvas/Evil: \"keep\" only applies to root objects"});
    errorWith({f + "Canvas/Evil: Image.sprite: unsafe asset path \"../../etc/passwd\""});
    errorWith({f + "Canvas/Ctl: KindsProbe.target: no object at 'Canvas/Nowhere'"});
    errorWith({f + "Canvas/Ctl: KindsProbe.sound: sound 'sounds/Nope' has no recipe (loader/sounds/Nope.json)"});
    errorWith({f + "Canvas/Ctl: KindsProbe.image: 'Canvas' has no Image component"});
    errorWith({f + "Canvas/Ctl: KindsProbe.onDone[0]: Image has no action Explode"});
    errorWith({f + "Canvas/Ctl: KindsProbe.onDone[1]: no object at 'Canvas/Gone'"});
    // Equal to the number of lines looked for above, so any additional error fails the test.
    EXPECT_EQ(errors().size(), 11u);

    EXPECT_EQ(e.activeScene(), "Warnings");
    EXPECT_EQ(comp<Image>("Canvas/Evil").sprite.path, "") << "an unsafe path is never stored";
    // "keep" on a child is reported and has no effect.
    EXPECT_FALSE(at("Canvas/Evil").keepOnLoad);
    EXPECT_EQ(comp<Image>("Canvas/Logo").sprite.path, "sprites/ui/nope.svg") << "a missing asset is still named";
    EXPECT_FLOAT_EQ(comp<Image>("Canvas/Logo").fillAmount, 1) << "a bad value leaves the default";

    // The label names the field when game code later reaches through the unresolved reference.
    eventLog().clear();
    // The reference was never resolved, yet using it must give a log line and not a crash.
    comp<KindsProbe>("Canvas/Ctl").target->setActive(false);
    errorWith({"missing object: KindsProbe.target on Canvas/Ctl"});
}

// Small inline scenes: which problems stop a load and what the line says.
TEST_F(SceneFiles, PrepareReportsStructureAndPrefabProblems) {
    struct Case {
        const char* text;
        // True when the problem stops the load. It also selects which of the plan's two lists must
        // hold the line.
        bool fatal;
        const char* says;
    } cases[] = {
        {R"({"objects": [{"prefab": "nope"}]})", true, "t.json: nope: prefab 'nope' does not exist (loader/prefabs/nope.json)"},
        {R"({"objects": [{"prefab": "../../etc/passwd"}]})", true, "\"prefab\" must name a file inside the prefabs folder"},
        {R"({"objects": [{"prefab": "loop"}]})", true, "loop/loop: prefab 'loop' contains itself"},
        {R"({"objects": [{"prefab": "badjson"}]})", true, "badjson: loader/prefabs/badjson.json: bad JSON: parse error at line 1"},
        {R"({"objects": [{"name": "A", "children": {}}]})", true, "t.json: A: \"children\" must be an array"},
        {R"({"objects": [{"name": "A", "components": [{"color": 1}]}]})", true, "a component must be an object with a \"type\""},
        {R"({"objects": [{"name": "A", "repeat": {"count": 200000}}]})", true, "repeat makes more than 100000 objects"},
        {R"({"objects": {}})", true, "t.json: a scene file must be an object with an \"objects\" array"},
        {R"({"objects": [{"prefab": "bubble", "overrides": {"Foam/active": false}}]})", false,
         "bubble: override 'Foam/active': the prefab has no child 'Foam' there"},
        {R"({"objects": [{"prefab": "bubble", "overrides": {"wobble": 3}}]})", false, "bubble: unknown override 'wobble'"},
        {R"({"objects": [{"name": "A", "repeat": {"count": -1}}]})", false, "A: \"repeat.count\" expects a whole number"},
        {R"({"objects": [{"name": "A/B"}]})", false, "A/B: a name with '/' cannot be reached by reference paths"},
        {R"({"objects": [], "camera": 1})", false, "t.json: unknown scene key 'camera'"},
    };
    ContentDir content{kContent};
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Works on the text and the content folder without touching the engine, so structure and
        // prefab problems are found before any object exists.
        ScenePlan plan = prepareSceneText(content, "t.json", c.text);
        auto& lines = c.fatal ? plan.problems.fatal : plan.problems.warnings;
        // Exactly one line in the expected list. If a problem meant as a warning turned out fatal,
        // the message shows the fatal line.
        ASSERT_EQ(lines.size(), 1u) << (plan.problems.fatal.empty() ? "" : plan.problems.fatal.front());
        EXPECT_NE(lines.front().find(c.says), std::string::npos) << lines.front();
        EXPECT_EQ(plan.ok(), !c.fatal);
    }
}

// A level renames a panel's child (a hose named for its rule) and changes it in the same overrides;
// every key addresses the child by its name in the prefab, whatever the keys' order.
TEST_F(SceneFiles, OverridesAddressChildrenByThePrefabsNamesAlsoWhenOneRenamesThem) {
    ContentDir content{kContent};
    // The keys use the prefab's names Glow and Pop, but the value "../Halo" uses the new name,
    // because references are looked up in the built tree. From Pop, ".." is the bubble, and Halo
    // is its renamed child.
    ScenePlan plan = prepareSceneText(content, "t.json", R"({"objects": [{"prefab": "bubble", "overrides": {
        "Glow/tag": "ring", "Glow/name": "Halo", "Glow/active": false, "Glow/Image.color": "#ff0000",
        "Pop/AwakeProbe.target": "../Halo", "Pop/name": "Burst"}}]})");
    ASSERT_TRUE(plan.ok());
    EXPECT_TRUE(plan.problems.warnings.empty()) << plan.problems.warnings.front();
    SceneBuild built = buildPlan(e, content, plan, nullptr, true);
    EXPECT_TRUE(built.problems.empty()) << built.problems.front();
    GameObject& halo = at("bubble/Halo");
    EXPECT_EQ(halo.tag(), "ring");
    EXPECT_FALSE(halo.activeSelf());
    EXPECT_EQ(halo.need<Image>().color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(comp<AwakeProbe>("bubble/Burst").target.get(), &halo) << "a reference into the renamed child";
    // The child was renamed, not copied, so nothing may remain under its old name.
    EXPECT_EQ(e.findPath("bubble/Glow", true), nullptr);
}

TEST_F(SceneFiles, HugeNumbersClampAndMessagesStayValidUtf8) {
    ContentDir content{kContent};
    // 1e300 is far above the largest float, about 3.4e38, and converting such a double to float is
    // undefined in C++, so it must be clamped first. The tag is an array of two-byte characters,
    // so a message that quotes and shortens it by bytes could split one.
    ScenePlan plan = prepareSceneText(content, "t.json",
                                      R"({"objects": [{"name": "A", "pos": [1e300, -1e300], "tag": ["ééééééééééééééééééééééé"]}]})");
    ASSERT_TRUE(plan.ok());
    ASSERT_EQ(plan.roots.size(), 1u);
    EXPECT_EQ(plan.roots[0].pos->x, FLT_MAX);
    EXPECT_EQ(plan.roots[0].pos->y, -FLT_MAX);
    ASSERT_EQ(plan.problems.warnings.size(), 1u);
    // The state dump writes log lines as JSON, which throws on a cut character.
    EXPECT_NO_THROW((void)nlohmann::json(plan.problems.warnings[0]).dump());
}

TEST_F(SceneFiles, ReferencePathRules) {
    // Tree: A{B{C}, D, F, F}, E; the component sits on A/B.
    const char* scene = R"({"objects": [
        {"name": "A", "children": [
            {"name": "B", "components": [{"type": "KindsProbe", "items": [%s]}], "children": [{"name": "C"}]},
            {"name": "D"}, {"name": "F"}, {"name": "F"}]},
        {"name": "E"}]})";
    // A path starting with a dot is followed from the component's object, A/B; others start at the
    // scene root. "./C/../../D" goes to A/B/C, back to A/B, up to A, then down to A/D. "../../E"
    // climbs through A to the root level and finds E, while "../../.." takes one step more and is
    // an error.
    struct Case {
        const char* ref;
        const char* expect;  // path of the object reached, or the start of the problem
    } cases[] = {
        {"A/B/C", "A/B/C"},        {"/E", "E"},         {".", "A/B"},          {"./C", "A/B/C"},
        {"..", "A"},               {"../D", "A/D"},     {"../../E", "E"},      {"./C/../../D", "A/D"},
        {"../../..", "goes above the scene root"},      {"A//B", "is not a path"},
        {"A/X", "no object at 'A/X'"},                  {"A/F", "names more than one object"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.ref);
        // snprintf cuts a longer text short, which would leave broken JSON and fail the plan check
        // below, so the scene with its path has to stay under 1024 bytes.
        char text[1024];
        std::snprintf(text, sizeof text, scene, ("\"" + std::string(c.ref) + "\"").c_str());
        ContentDir content{kContent};
        ScenePlan plan = prepareSceneText(content, "t.json", text);
        ASSERT_TRUE(plan.ok());
        SceneBuild b = buildPlan(e, content, plan, nullptr, true);
        auto* k = e.findPath("A/B", true)->get<KindsProbe>();
        // None of the object paths has a space and each of the problem texts does, so a space
        // tells which outcome is expected.
        if (std::string(c.expect).find(' ') == std::string::npos) {
            EXPECT_TRUE(b.problems.empty()) << b.problems.front();
            ASSERT_TRUE(k->items[0]);
            EXPECT_EQ(k->items[0]->path(), c.expect);
        } else {
            ASSERT_EQ(b.problems.size(), 1u);
            // The line has to name the slot as well as the field, so that one bad entry in a long
            // list can be found.
            EXPECT_NE(b.problems.front().find(std::string("t.json: A/B: KindsProbe.items[0]: ")), std::string::npos);
            EXPECT_NE(b.problems.front().find(c.expect), std::string::npos) << b.problems.front();
        }
        // Every round builds the same tree. The roots are destroyed and a frame of zero length is
        // run so that the next search for A/B cannot find the objects of this round.
        for (auto* t : b.tops) e.destroy(t);
        e.frame(0);
    }
}

TEST_F(SceneFiles, PrefabAtRunTimeUnderAParentIsWiredBeforeItsAwake) {
    ASSERT_TRUE(e.loadSceneNow("Keeper"));
    GameObject& screen = at("Screen");
    GameObject* a = instantiatePrefab(e, "bubble", &screen);
    // Two copies under one parent, because a reference resolved by name among the parent's
    // children could reach the first copy from the second.
    GameObject* b = instantiatePrefab(e, "bubble", &screen);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(a->parent(), &screen);
    EXPECT_TRUE(b->activeInHierarchy());
    auto& pop = b->findChild("Pop")->need<AwakeProbe>();
    EXPECT_EQ(pop.target.get(), b->findChild("Glow")) << "the second copy's references reach the second copy";
    EXPECT_TRUE(pop.awakeSawTarget);

    // A prefab that cannot be loaded gives null and one error line, so callers have to check the
    // result.
    EXPECT_EQ(instantiatePrefab(e, "nope", &screen), nullptr);
    errorWith({"prefab 'nope' does not exist", "nothing was made"});
}

TEST_F(SceneFiles, LoadSceneFileTakesAnyPathAndItsStemAsTheName) {
    ASSERT_TRUE(loadSceneFile(e, kContent / "scenes" / "AllKinds.json"));
    EXPECT_EQ(e.activeScene(), "AllKinds");
    EXPECT_FALSE(loadSceneFile(e, kContent / "scenes" / "Broken.json"));
    EXPECT_EQ(e.activeScene(), "AllKinds");
    // Checked after one load that worked and one that failed, so neither may leave the engine
    // without a preparer.
    EXPECT_TRUE(e.scenePreparer) << "the installed loader is back";
}

#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
// Sanitizer and debug builds run much slower, so the time limit is skipped there; the loaded scene
// is still checked.
constexpr bool kTimed = false;
#else
constexpr bool kTimed = true;
#endif

TEST_F(SceneFiles, AThousandObjectSceneLoadsQuickly) {
    // 10 panels of 100 objects, each with an image and a probe that refers to a neighbour.
    // Prefabs and assets come from the installed fixture folder.
    fs::path dir = fs::temp_directory_path() / ("lrc-big-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    std::ostringstream s;
    s << "{\"objects\": [{\"name\": \"Canvas\", \"components\": [{\"type\": \"Canvas\"}], \"children\": [";
    // Both references wrap around: Item99 targets Item0 in its own panel, and Panel9 refers to the
    // item with the same number in Panel0. So each reference has an object to find, some of them
    // later in the file.
    for (int p = 0; p < 10; ++p) {
        s << (p ? "," : "") << "{\"name\": \"Panel" << p << "\", \"children\": [";
        for (int i = 0; i < 100; ++i)
            s << (i ? "," : "") << "{\"name\": \"Item" << i << "\", \"pos\": [" << i << ", " << p
              << "], \"size\": [40, 40], \"components\": [{\"type\": \"Image\", \"sprite\": \"sprites/ui/play.svg\", "
                 "\"color\": \"#336699\"}, {\"type\": \"KindsProbe\", \"target\": \"../Item"
              << (i + 1) % 100 << "\", \"items\": [\"Canvas/Panel" << (p + 1) % 10 << "/Item" << i << "\"]}]}";
        s << "]}";
    }
    s << "]}]}";
    std::ofstream(dir / "scenes" / "Big.json") << s.str();
    std::ofstream(dir / "scenes" / "Empty.json") << "{\"objects\": []}";

    // Takes the fastest of five runs, because other work on the machine can only make a run
    // slower.
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        // Unloading the previous copy is the engine's cost, not the file's.
        ASSERT_TRUE(loadSceneFile(e, dir / "scenes" / "Empty.json"));
        auto t0 = std::chrono::steady_clock::now();
        ASSERT_TRUE(loadSceneFile(e, dir / "scenes" / "Big.json"));
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    // The checks below read objects already in the engine, so the files are no longer needed.
    fs::remove_all(dir);
    EXPECT_TRUE(errors().empty()) << errors().front();
    // The last item of the last panel, where both references have wrapped around.
    auto& k = comp<KindsProbe>("Canvas/Panel9/Item99");
    EXPECT_EQ(k.target.get(), &at("Canvas/Panel9/Item0"));
    EXPECT_EQ(k.items[0].get(), &at("Canvas/Panel0/Item99"));
    RecordProperty("best_ms", std::to_string(best));
    std::printf("1001-object scene: best load %.2f ms\n", best);
    // The time is recorded and printed in every build, but the limit applies only to optimized
    // ones.
    if (kTimed) {
        EXPECT_LT(best, 15.0);
    }
}

}  // namespace
}  // namespace lrc
