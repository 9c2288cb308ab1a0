// Odd content against the real game classes: a missing object, a wrong child
// index, an unknown scene name, a missing asset. Each gives one clear log line
// saying what is missing where, and the game goes on.
#include <nlohmann/json.hpp>

#include "common/physics.hpp"
#include "tests/robustness/robustness_fixture.hpp"

namespace lrc::robust {
namespace {

using json = nlohmann::json;

struct OddContent : GameTest {
    /// The fixture scene as data, to be changed by a case before it is loaded.
    json scene = json::parse(readText(kFixtures / "robustness" / "scenes" / "Tools.json"), nullptr, true, true);
    std::vector<std::string> baseline;

    /// The object entry at a path of names ("Canvas/blower").
    json& node(const std::string& path) {
        json* list = &scene["objects"];
        json* found = nullptr;
        std::size_t start = 0;
        while (start <= path.size()) {
            std::size_t end = std::min(path.find('/', start), path.size());
            const std::string name = path.substr(start, end - start);
            found = nullptr;
            for (auto& n : *list)
                if (n.value("name", "") == name) found = &n;
            if (!found) throw std::runtime_error("no entry " + path);
            start = end + 1;
            if (start <= path.size()) list = &(*found)["children"];
        }
        return *found;
    }
    json& component(const std::string& path, const std::string& type) {
        for (auto& c : node(path)["components"])
            if (c["type"] == type) return c;
        throw std::runtime_error("no " + type + " on " + path);
    }

    /// Loads the scene as it is now; the lines its start logs are left out of `fresh()`.
    void load() {
        writeText(content.scene("Tools"), scene.dump(1));
        ASSERT_TRUE(loadSceneFile(e, content.scene("Tools")));
        runFor(0.5f);
    }
    /// Error lines since `from` that the unchanged scene does not log.
    std::vector<std::string> fresh(std::size_t from) const {
        std::vector<std::string> out;
        for (auto& l : errors(from))
            if (std::find(baseline.begin(), baseline.end(), l) == baseline.end()) out.push_back(l);
        return out;
    }
    Vec2 at(const std::string& path) {
        GameObject* o = e.findPath(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? e.camera.worldToScreen(o->position().xy()) : Vec2{};
    }
    void tap(const std::string& path) {
        Vec2 p = at(path);
        pointer().pointerDown(p);
        pointer().pointerUp(p);
        e.frame(1.0f / 60);
    }
    /// Drags one object over another and rubs there, as a child does.
    void rub(const std::string& tool, const std::string& onto) {
        Vec2 from = at(tool), to = at(onto);
        pointer().pointerDown(from);
        for (int i = 1; i <= 20; ++i) {
            pointer().pointerMove({from.x + (to.x - from.x) * i / 20, from.y + (to.y - from.y) * i / 20});
            e.frame(1.0f / 60);
        }
        for (int i = 0; i < 30; ++i) {
            pointer().pointerMove({to.x + (i % 2 ? 30.0f : -30.0f), to.y});
            e.frame(1.0f / 60);
        }
        pointer().pointerUp(to);
        runFor(0.5f);
    }
    void SetUp() override {
        // What the unchanged scene logs of itself (its truck handler has no mission controller here).
        const std::size_t from = eventLog().end();
        json original = scene;
        load();
        rub("Canvas/blower", "Canvas/Leaves/leaf");
        baseline = errors(from);
        scene = original;
        eventLog().clear();
    }
    bool nextToolUnlocked() {
        GameObject* b = e.findPath("Canvas/NextButton");
        return b && b->get<Button>() && b->get<Button>()->enabled();
    }
};

TEST_F(OddContent, TheUnchangedSceneWorks) {
    load();
    rub("Canvas/blower", "Canvas/Leaves/leaf");
    EXPECT_TRUE(nextToolUnlocked());
    EXPECT_EQ(fresh(0), std::vector<std::string>{});
}

TEST_F(OddContent, ToolShortOfAnObjEntryLogsOnceAndStillUnlocksTheNextTool) {
    component("Canvas/blower", "ApplicatorListener_firefighter2")["obj"] = json::array({"../NextButton"});
    load();
    rub("Canvas/blower", "Canvas/Leaves/leaf");
    auto lines = fresh(0);
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("obj[1] of 'Canvas/blower'"), std::string::npos) << lines[0];
    EXPECT_TRUE(nextToolUnlocked()) << "the missing progress bar must not stop the washing";
}

TEST_F(OddContent, ToolWithoutItsEffectChildLogsOnceAndStillWorks) {
    node("Canvas/blower").erase("children");
    load();
    rub("Canvas/blower", "Canvas/Leaves/leaf");
    auto lines = fresh(0);
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("'Canvas/blower' has no child 0"), std::string::npos) << lines[0];
    EXPECT_TRUE(nextToolUnlocked());
}

TEST_F(OddContent, TruckWithoutWheelsLogsEachMissingWheelOnceAndStillDrives) {
    json& truck = node("Canvas/Truck");
    truck["children"].erase(1);  // the wheels: children 1..3 are gone
    load();
    const float before = e.findPath("Canvas/Street")->position().x;
    Vec2 p = at("Canvas/Forward");
    for (int press = 0; press < 3; ++press) {
        pointer().pointerDown(p);
        runFor(0.5f);
        pointer().pointerUp(p);
        e.frame(1.0f / 60);
    }
    auto lines = fresh(0);
    ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
    for (int i = 1; i <= 3; ++i)
        EXPECT_NE(lines[static_cast<std::size_t>(i - 1)].find("'Canvas/Truck' has no child " + std::to_string(i)),
                  std::string::npos)
            << lines[static_cast<std::size_t>(i - 1)];
    EXPECT_LT(e.findPath("Canvas/Street")->position().x, before - 1) << "the street scrolls under the truck";
}

TEST_F(OddContent, UnknownSceneNamesLogOnePerPressAndTheSceneGoesOn) {
    e.sceneList.push_back("ListedButMissing");  // in the list, no file yet: as a scene still being made
    for (const char* name : {"NoSuchScene", "ListedButMissing", "../Splash", ""}) {
        SCOPED_TRACE(name);
        component("Canvas/GoButton", "Button")["onClick"][0]["arg"] = name;
        load();
        const std::size_t from = eventLog().end();
        for (int press = 0; press < 2; ++press) {
            tap("Canvas/GoButton");
            runFor(0.5f);
        }
        auto lines = fresh(from);
        ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
        for (auto& l : lines) {
            EXPECT_NE(l.find(std::string("unknown scene '") + name + "'"), std::string::npos) << l;
            EXPECT_NE(l.find("staying in 'Tools'"), std::string::npos) << l;
        }
        EXPECT_EQ(e.activeScene(), "Tools");
        rub("Canvas/blower", "Canvas/Leaves/leaf");
        EXPECT_TRUE(nextToolUnlocked());
    }
}

TEST_F(OddContent, MissingPicturesAndSoundsLogOneLineNamingFileObjectAndPath) {
    component("Canvas/GoButton", "Image")["sprite"] = "sprites/ui/nope.svg";
    node("Canvas/blower")["components"].push_back({{"type", "AudioSource"}, {"clip", "sounds/nope"}});
    const std::size_t from = eventLog().end();
    load();
    auto lines = fresh(from);
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("Tools.json: Canvas/blower: AudioSource.clip: sound 'sounds/nope'"), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("Tools.json: Canvas/GoButton: Image.sprite: sprite 'sprites/ui/nope.svg' does not exist"),
              std::string::npos)
        << lines[1];
    rub("Canvas/blower", "Canvas/Leaves/leaf");
    EXPECT_TRUE(nextToolUnlocked());
    tap("Canvas/GoButton");
    runFor(0.5f);
    EXPECT_EQ(e.activeScene(), "GameModes") << "a button without its picture still works";
}

/// The first object (depth first) whose button leaves through a loading screen; its path and binding.
bool findLoadButton(json& list, const std::string& parent, std::string& path, json*& binding) {
    for (auto& n : list) {
        if (!n.is_object()) continue;
        const std::string p = (parent.empty() ? "" : parent + "/") + n.value("name", "GameObject");
        if (n.contains("components"))
            for (auto& c : n["components"])
                if (c.value("type", "") == "Button" && c.contains("onClick"))
                    for (auto& b : c["onClick"])
                        if (b.value("call", "").ends_with(".LoadGame")) {
                            path = p;
                            binding = &b;
                            return true;
                        }
        if (n.contains("children") && findLoadButton(n["children"], p, path, binding)) return true;
    }
    return false;
}

// The selection screens cover everything with their loading picture before they load: when the
// scene cannot be loaded the picture must go again, or the child is stuck behind it for good.
TEST_F(OddContent, SelectionScreenWhoseSceneIsMissingStaysUsable) {
    e.sceneList.push_back("ListedButMissing");
    for (const char* screen : {"SelectionScene", "MySelection"}) {
        SCOPED_TRACE(screen);
        json copy = json::parse(readText(kContent / "scenes" / (std::string(screen) + ".json")), nullptr, true, true);
        std::string button;
        json* binding = nullptr;
        ASSERT_TRUE(findLoadButton(copy["objects"], "", button, binding));
        ASSERT_NE(binding, nullptr);
        (*binding)["arg"] = "ListedButMissing";
        writeText(content.scene(screen), copy.dump(1));
        ASSERT_TRUE(e.loadSceneNow(screen));
        runFor(1.0f);
        const std::size_t from = eventLog().end();
        tap(button);
        runFor(4.0f);
        auto lines = errors(from);
        ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
        EXPECT_NE(lines[0].find("unknown scene 'ListedButMissing'"), std::string::npos) << lines[0];
        EXPECT_EQ(e.activeScene(), screen);
        EXPECT_EQ(e.findPath("Canvas/LoadingScreen"), nullptr) << "the loading picture still covers the screen";
        EXPECT_NE(pointer().raycast(at(button)), nullptr);
        EXPECT_EQ(pointer().raycast(at(button))->path().rfind(button, 0), 0u)
            << "the button can be pressed again, not " << pointer().raycast(at(button))->path();
    }
}

}  // namespace
}  // namespace lrc::robust
