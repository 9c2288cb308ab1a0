// Mutated scene files through the real loader: a file that cannot be built
// keeps the current scene and says so in one line naming the file; one that
// can is played for a moment. Neither may crash.
#include <set>

#include "common/animator.hpp"
#include "common/validate.hpp"
#include "tests/robustness/robustness_fixture.hpp"
#include "tests/robustness/scene_mutator.hpp"

namespace lrc::robust {
namespace {

// Feeds damaged copies of scenes, fixtures and animation clips to the loader, the player and the
// validator. sources() supplies the parameters of both fuzz suites; for each source a SceneMutator
// turns the original text into 40 mutants, which are written to a scratch content folder and
// loaded from there. A refused load is judged by the active scene name, the root serials and the
// log lines added since a mark taken just before it. Hand-picked files go the same way with a
// known reason. Seeds are printed so that a failing run can be repeated.
constexpr unsigned kSeed = 777;
constexpr int kMutants = 40;

struct Source {
    std::string name;
    fs::path file;
};

void PrintTo(const Source& s, std::ostream* os) { *os << s.name; }

// Called by both INSTANTIATE lines while tests are being registered, before a fixture exists, so
// it may lean on paths but not on an engine. An absent fixture file gives fewer cases, not a
// failure. The prefix keeps test names apart: PartTray.json becomes "fixture_PartTray".
std::vector<Source> sources() {
    std::vector<Source> out;
    for (auto& s : scenesWithFiles()) out.push_back({s, kContent / "scenes" / (s + ".json")});
    for (const char* f : {"firefighter/scenes/PartTray.json", "firefighter/scenes/Washing2.json",
                          "firefighter/scenes/Misconfigured.json", "robustness/scenes/Prefabs.json"})
        if (fs::is_regular_file(kFixtures / f)) out.push_back({"fixture_" + fs::path(f).stem().string(), kFixtures / f});
    return out;
}

// Each entry is cut to 300 characters, since a note may hold a dumped value thousands of
// characters long. {"a", "b"} gives "a; b".
std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (auto& x : v) s += (s.empty() ? "" : "; ") + x.substr(0, 300);
    return s;
}

struct SceneFuzz : GameTest, ::testing::WithParamInterface<Source> {
    // Once a mutant has been accepted, the active scene is called "Mutant" both before and after
    // the next load, so the name proves little; the root serials, in order, are what show that the
    // old objects stayed.
    std::vector<unsigned long long> rootSerials() const {
        std::vector<unsigned long long> out;
        for (auto& r : e.roots()) out.push_back(r->serial());
        return out;
    }
};

TEST_P(SceneFuzz, BrokenFilesKeepTheSceneAndNothingCrashes) {
    const Source& src = GetParam();
    // The remainder is 0 to 999, so seedFor is handed 777 to 1776. std::hash may differ between
    // standard libraries, so the printed seed is what identifies a run.
    const unsigned seed = seedFor(kSeed + static_cast<unsigned>(std::hash<std::string>{}(src.name) % 1000));
    std::printf("fuzz seed %u (%s; LRC_MONKEY_SEED replays it)\n", seed, src.name.c_str());
    drawHeadless();
    ASSERT_TRUE(display->ok());
    const std::string original = readText(src.file);
    ASSERT_TRUE(loadSceneFile(e, src.file)) << src.file;
    const bool verbose = std::getenv("LRC_MONKEY_VERBOSE") != nullptr;
    int broken = 0;
    for (int i = 0; i < kMutants; ++i) {
        // A new generator each time makes mutant i depend on seed + i and the original text, not
        // on how many draws earlier mutants took.
        SceneMutator mutator(seed + static_cast<unsigned>(i));
        std::vector<std::string> applied;
        const std::string text = mutator.mutate(original, applied);
        const fs::path file = content.scene("Mutant");
        writeText(file, text);
        const std::string what = "mutant " + std::to_string(i) + ": " + joined(applied);
        // Flushed before the load: if the mutant crashes the process, its description has already
        // left the buffer.
        if (verbose) {
            std::printf("  %s\n", what.c_str());
            std::fflush(stdout);
        }

        const std::string scene = e.activeScene();
        const auto roots = rootSerials();
        // Marks the end of the log so that errors(from) covers just this load; taken after the
        // load, the refusal itself would be missed.
        const std::size_t from = eventLog().end();
        if (!loadSceneFile(e, file)) {
            ++broken;
            EXPECT_EQ(e.activeScene(), scene) << what;
            EXPECT_EQ(rootSerials(), roots) << what;
            auto lines = errors(from);
            // ASSERT rather than EXPECT, because lines[0] is read next and must exist. It ends the
            // test, so later mutants of this source are not tried.
            ASSERT_EQ(lines.size(), 1u) << what << "\n" << joined(lines);
            EXPECT_NE(lines[0].find("Mutant.json"), std::string::npos) << lines[0];
        } else {
            EXPECT_EQ(e.activeScene(), "Mutant") << what;
        }
        // Drawn as it came in and after some play: the painter meets the odd values too.
        display->render(e);
        // Play follows a refusal too, in the scene kept from before, so damage done by a
        // half-finished load can show up here. An accepted mutant stays loaded and becomes the
        // scene that the next refusal must leave alone.
        Monkey(e, seed + static_cast<unsigned>(i)).play(6);
        display->render(e);
        e.timeScale = 1;
    }
    std::printf("  %d of %d mutants were refused\n", broken, kMutants);
    printErrorSummary();
}

// Files the fuzzer found or that it reaches only by chance: each is refused with one line naming
// the file and saying why, and the scene that was there goes on.
struct BrokenSceneFiles : GameTest {};

TEST_F(BrokenSceneFiles, HandPickedOnesAreRefusedInOneLine) {
    // The brackets balance, so this is well-formed JSON of 400000 characters, to be refused for
    // its depth and not its syntax.
    const std::string deepValue = std::string(200000, '[') + std::string(200000, ']');
    std::string deepObjects = R"({"name": "leaf"})";
    // Built from the inside out: the first pass gives {"name": "n", "children": [{"name":
    // "leaf"}]}, and 70 passes put the leaf on level 71, past the 64 in the expected message.
    for (int i = 0; i < 70; ++i) deepObjects = R"({"name": "n", "children": [)" + deepObjects + "]}";
    const struct {
        const char* what;
        std::string text, reason;
    } cases[] = {
        {"a value nested 200000 deep (it overflowed the stack when copied)",
         R"({"objects": [{"name": "A", "components": [{"type": "Image", "fillAmount": )" + deepValue + "}]}]}",
         "values nest deeper than"},
        {"objects nested 70 deep", R"({"objects": [)" + deepObjects + "]}", "objects nest deeper than 64 levels"},
        {"a prefab cycle through two files", R"({"objects": [{"prefab": "robust_loopA"}]})", "contains itself"},
        {"a prefab that holds itself", R"({"objects": [{"name": "X", "children": [{"prefab": "robust_self"}]}]})",
         "contains itself"},
        {"a prefab outside the prefabs folder", R"({"objects": [{"prefab": "../scenes/MainView"}]})",
         "must name a file inside the prefabs folder"},
        {"an unknown component", R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})",
         "component 'NoSuchThing' is not a known type"},
        {"a repeat beyond the object limit", R"({"objects": [{"name": "A", "repeat": {"count": 1000000}}]})",
         "more than 100000 objects"},
        {"truncated", R"({"objects": [{"name": "A", "compo)", "bad JSON"},
        {"no objects array", R"({"objects": {}})", "\"objects\" array"},
    };
    // Each case expects this scene to be active still, so one file wrongly accepted would fail the
    // cases after it as well.
    ASSERT_TRUE(e.loadSceneNow("GameModes"));
    runFor(0.2f);
    for (auto& c : cases) {
        const fs::path file = content.scene("Broken");
        writeText(file, c.text);
        const std::size_t from = eventLog().end();
        EXPECT_FALSE(loadSceneFile(e, file)) << c.what;
        auto lines = errors(from);
        ASSERT_EQ(lines.size(), 1u) << c.what << "\n" << joined(lines);
        EXPECT_NE(lines[0].find("Broken.json"), std::string::npos) << c.what << ": " << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << c.what << ": " << lines[0];
        EXPECT_NE(lines[0].find("staying in 'GameModes'"), std::string::npos) << c.what << ": " << lines[0];
        EXPECT_EQ(e.activeScene(), "GameModes");
        EXPECT_NE(e.findPath("Canvas/FirefighterButton"), nullptr) << c.what;
    }
}

// Animation clip files mutated the same way and played as a scene's inline clips: every state of
// the original, and one that is not there.
TEST_F(BrokenSceneFiles, MutatedAnimationClipsPlayWithoutCrashing) {
    const unsigned seed = seedFor(kSeed);
    std::printf("fuzz seed %u (LRC_MONKEY_SEED replays it)\n", seed);
    drawHeadless();
    std::vector<fs::path> files;
    for (auto& f : fs::directory_iterator(kContent / "anims"))
        if (f.path().extension() == ".json") files.push_back(f.path());
    // Directory order is unspecified, while the seed moves on with n across files. Sorting ties
    // each file to the same seeds as long as the set of files is the same; the second file starts
    // at seed + 12.
    std::sort(files.begin(), files.end());
    unsigned n = 0;
    for (const fs::path& file : files) {
        const std::string original = readText(file);
        json doc = json::parse(original, nullptr, false, true);
        std::vector<std::string> states = {"nope", ""};
        std::set<std::string> paths;
        for (const json& clip : doc.is_array() ? doc : json::array({doc})) {
            states.push_back(clip.value("name", file.stem().string()));
            for (const json& t : clip.value("tracks", json::array()))
                if (t.is_object() && t.value("path", "") != "") paths.insert(t["path"].get<std::string>());
        }
        json children = json::array();
        for (auto& p : paths) children.push_back({{"name", p}, {"components", {{{"type", "Image"}}}}});
        for (int i = 0; i < 12; ++i, ++n) {
            SceneMutator mutator(seed + n);
            std::vector<std::string> applied;
            // The mutated clip goes in as a JSON string, so however broken it is, the scene around
            // it stays well formed and the load below must succeed. If a clip file has no
            // top-level "objects", mutations that need a node or a component find no target.
            json animator = {{"type", "Animator"}, {"inline", mutator.mutate(original, applied)}};
            json scene = {{"objects", {{{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}},
                                        {"children", {{{"name", "Anim"}, {"size", {300, 300}},
                                                       {"components", {{{"type", "Image"}}, animator}},
                                                       {"children", children}}}}}}}};
            // A byte-level mutant may not be UTF-8: such bytes go in replaced, as the file could not hold them.
            writeText(content.scene("Clips"), scene.dump(-1, ' ', false, json::error_handler_t::replace));
            ASSERT_TRUE(loadSceneFile(e, content.scene("Clips"))) << file;
            auto* a = e.findPath("Canvas/Anim", true) ? e.findPath("Canvas/Anim", true)->get<Animator>() : nullptr;
            ASSERT_NE(a, nullptr);
            // The states follow one another on the same animator, so each one cuts in on whatever
            // the last had left running.
            for (auto& st : states) {
                a->play(st);
                runFor(0.3f);
            }
            display->render(e);
        }
    }
    printErrorSummary();
}

INSTANTIATE_TEST_SUITE_P(EverySceneAndFixture, SceneFuzz, ::testing::ValuesIn(sources()),
                         [](const auto& info) { return info.param.name; });

// The validator (`--validate`, CI) on the same mutants: it builds them without running them and
// asks every component's expectations and checks, which must cope with whatever the file holds.
// It makes its own engine, so this test has none.
struct ValidatorFuzz : ::testing::TestWithParam<Source> {};

// No count of problems is expected, since a mutant may still be valid. What is checked is that
// validateScenes returns and that each problem names the one scene listed in scenes.json.
TEST_P(ValidatorFuzz, ReportsMutantsWithoutCrashing) {
    const Source& src = GetParam();
    const unsigned seed = seedFor(kSeed + 1 + static_cast<unsigned>(std::hash<std::string>{}(src.name) % 1000));
    std::printf("fuzz seed %u (%s; LRC_MONKEY_SEED replays it)\n", seed, src.name.c_str());
    // Comes before the first mutate(): the mutator draws component types from the registry, and
    // its random pick needs a non-empty list.
    registerGameComponents();
    ScratchContent content;
    writeText(content.dir() / "scenes" / "scenes.json", R"(["Mutant"])");
    const std::string original = readText(src.file);
    // The setting belongs to the log and not to this test, so it is switched back at the end. The
    // loop uses EXPECT and no ASSERT, so a failed check does not skip that.
    eventLog().echoErrors = false;
    for (int i = 0; i < kMutants; ++i) {
        SceneMutator mutator(seed + static_cast<unsigned>(i));
        std::vector<std::string> applied;
        writeText(content.scene("Mutant"), mutator.mutate(original, applied));
        std::vector<std::string> notes;
        auto problems = validateScenes(content.dir(), &notes);
        for (auto& p : problems) EXPECT_NE(p.find("Mutant.json"), std::string::npos) << joined(applied) << "\n" << p;
    }
    eventLog().echoErrors = true;
}

INSTANTIATE_TEST_SUITE_P(EverySceneAndFixture, ValidatorFuzz, ::testing::ValuesIn(sources()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace lrc::robust
