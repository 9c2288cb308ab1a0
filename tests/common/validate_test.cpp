// The validator: every listed scene checked in list order, without running any component.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "common/audio.hpp"
#include "common/engine.hpp"
#include "common/log.hpp"
#include "common/registry.hpp"
#include "common/ui.hpp"
#include "common/validate.hpp"

namespace lrc {
namespace {

namespace fs = std::filesystem;
// Runs validateScenes on a folder of fixture scenes and on a short list written to a temporary
// folder, and compares the returned texts and their order. Scene files name component types as
// text, so the probe types go into the registry before the check. The probes carry the rules to be
// broken: known fields and actions, a count, a check of their own and required references, which
// the last test tries directly on a live component.
const fs::path kContent = fs::path(LRC_TEST_DIR) / "fixtures" / "validate";

struct SlotsProbe : Behaviour<SlotsProbe> {
    static constexpr const char* kTypeName = "SlotsProbe";
    std::vector<Obj> slots;
    std::string label;
    CRef<AudioSource> music;
    // Declares what a scene may say about this type: three fields and one action, plus the rule
    // that `slots` holds at least 3 set entries. Other names, such as slotz or Close, are
    // reported.
    static void describe(Describe<SlotsProbe>& d) {
        d.field("slots", &SlotsProbe::slots)
            .field("label", &SlotsProbe::label)
            .field("music", &SlotsProbe::music)
            .action("Open", &SlotsProbe::open)
            .expectCount("slots", &SlotsProbe::slots, 3);
    }
    void open(const std::string&) {}
    void validate(std::vector<std::string>& problems) const override {
        // Only the bare complaint; the reported line has the scene, the object path and the type
        // name in front.
        if (label.empty()) problems.push_back("has no label");
    }
};

struct AwakeCounter : Behaviour<AwakeCounter> {
    static constexpr const char* kTypeName = "AwakeCounter";
    // Static, because the validator builds its own instances and the test has no hold on them.
    static inline int runs = 0;
    static void describe(Describe<AwakeCounter>&) {}
    void awake() override { ++runs; }
    void onEnable() override { ++runs; }
};

TEST(Validate, ReportsEachProblemOfEveryListedSceneAndNotesTheRest) {
    registerEngineComponents();
    registry().add<SlotsProbe>();
    registry().add<AwakeCounter>();
    // The log is shared, so entries from earlier tests would fail the last loop here.
    eventLog().clear();
    std::vector<std::string> notes;
    std::vector<std::string> problems = validateScenes(kContent, &notes);

    const std::string game = "validate/scenes/Game.json: ";
    // Order matters. '../Nowhere' is read from Canvas/Ctl, so it means Canvas/Nowhere. The one bad
    // binding on Go shows up twice, as an unknown action and as an unmet rule of Button.
    std::vector<std::string> expected = {
        game + "Canvas/Ctl: SlotsProbe has no field 'slotz'",
        game + "Canvas/Truck: Image.sprite: sprite 'sprites/ui/truck.svg' does not exist (validate/sprites/ui/truck.svg)",
        game + "Canvas/Truck: AudioSource.clip: sound 'sounds/horn' has no recipe (validate/sounds/horn.json)",
        game + "Canvas/Ctl: SlotsProbe.slots[1]: no object at 'Canvas/Nowhere' (from '../Nowhere')",
        game + "Canvas/Go: Button.onClick[0]: SlotsProbe has no action Close",
        game + "Canvas/Ctl: SlotsProbe expects at least 3 set `slots` entries",
        game + "Canvas/Ctl: SlotsProbe: has no label",
        game + "Canvas/Go: Button expects every onClick binding resolves",
    };
    ASSERT_EQ(problems.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(problems[i], expected[i]);
    // rfind from 0 is a starts-with test; the rest of the parser's message is left open.
    EXPECT_EQ(problems.back().rfind("validate/scenes/Broken.json: bad JSON: parse error at line 1", 0), 0u)
        << problems.back();
    // Menu is clean: its reference to its own music and Game's to the kept one both resolve.

    EXPECT_EQ(notes, (std::vector<std::string>{"validate/scenes/Stray.json: not in the scene list; not checked",
                                               "validate/scenes/NotYet.json: not written yet; skipped"}));
    EXPECT_EQ(AwakeCounter::runs, 0) << "validation builds scenes but runs no component";
    for (auto& l : eventLog().entries()) EXPECT_NE(l.kind, "error") << "problems are returned, not logged: " << l.text;
}

TEST(Validate, AMissingOrBrokenSceneListIsAProblem) {
    fs::path dir = fs::temp_directory_path() / ("lrc-validate-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    auto problems = validateScenes(dir);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("scenes/scenes.json: does not exist"), std::string::npos) << problems[0];
    // The unnamed stream closes at the end of this statement, so the file is complete when it is
    // read. The first "A" brings no problem though it has no file.
    std::ofstream(dir / "scenes" / "scenes.json") << R"(["A", "A", "../B", 3])";
    problems = validateScenes(dir);
    fs::remove_all(dir);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("scene 'A' is listed twice"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("\"../B\" is not a scene name"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("3 is not a scene name"), std::string::npos) << problems[2];
}

}  // namespace
}  // namespace lrc

namespace lrc {
namespace {

struct RequiredProbe : Behaviour<RequiredProbe> {
    static constexpr const char* kTypeName = "RequiredProbe";
    Obj panel, hint;
    CRef<AudioSource> music;
    float speed = 0;
    static void describe(Describe<RequiredProbe>& d) {
        // required() marks the field named just before it.
        d.field("panel", &RequiredProbe::panel).required()
         .field("hint", &RequiredProbe::hint)
         .field("music", &RequiredProbe::music).required();
    }
};

std::vector<std::string> unmet(const Component& c) {
    std::vector<std::string> out;
    // An empty answer means the expectation is met.
    for (auto& x : c.type().expects)
        if (std::string w = x.check(c); !w.empty()) out.push_back(w);
    return out;
}

TEST(Validate, RequiredReferenceFieldsAreReportedWhileUnset) {
    Engine e;
    GameObject& o = e.create("o");
    auto& p = o.add<RequiredProbe>();
    EXPECT_EQ(unmet(p), (std::vector<std::string>{"`panel` set", "`music` set"})) << "`hint` may stay unset";
    p.panel = &e.create("panel");
    p.music = &o.add<AudioSource>();
    EXPECT_EQ(unmet(p), std::vector<std::string>{});

    // A separate TypeInfo, so the failing call leaves the probe's own type alone.
    TypeInfo t;
    Describe<RequiredProbe> d(t);
    EXPECT_THROW(d.field("speed", &RequiredProbe::speed).required(), std::logic_error)
        << "only a reference can be required";
}

}  // namespace
}  // namespace lrc
