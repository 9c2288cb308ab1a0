// The state dump: the fields the automation contract names, read back as JSON.
#include <gtest/gtest.h>

#include "app/dump.hpp"
#include "common/prefs.hpp"
#include "common/audio.hpp"
#include "common/ui.hpp"

namespace lrc::app {
namespace {

// A small scene is put into known states, dumped once as text and parsed back, so the test sees
// just what an outside reader of the JSON would. The single frame comes first and fixes the clock
// at 0.5 s; everything logged afterwards carries that time. Log entries are compared as whole
// strings, objects by their path.
TEST(StateDump, HoldsWhatTheContractNames) {
    Engine e;
    // The log is shared by the whole process, so entries from other tests are removed first.
    eventLog().clear();
    auto& canvas = e.create("Canvas");
    canvas.add<Canvas>();
    auto& panel = e.create("Panel", &canvas);
    panel.localPosition = {10, 20, 0};
    panel.localRotation = 30;
    auto& im = panel.add<Image>();
    // 0.1f has no exact binary form; widened to double it would print as 0.10000000149, which the
    // check on fillAmount below rules out.
    im.fillAmount = 0.1f;
    im.color = {1, 0.5f, 0, 1};
    panel.add<Button>().interactable = false;
    auto& hidden = e.create("Hidden", &panel);
    hidden.setActive(false);
    auto& sirenObj = e.create("siren");
    auto& siren = sirenObj.add<AudioSource>();
    siren.loop = true;
    siren.clip = Clip{"sounds/siren"};
    e.create("waterSpray").add<AudioSource>().loop = true;
    e.create("oneShots").add<AudioSource>();  // not a loop: not listed
    e.create("Doomed");
    e.frame(0.5f);
    // Started after the frame, so the dump shows one loop playing beside one that never was.
    siren.play();
    // No frame follows, so the object is still waiting for its removal when the dump is taken.
    e.destroy(e.find("Doomed"));
    e.prefs().setInt("Muted", 1);
    eventLog().add("sound", "PlayMenuIconSound");
    eventLog().add("url", "https://example.org/");
    eventLog().add("quit", "");
    eventLog().add("error", "something broke");
    e.loadScene("Nowhere");  // a refused load is still a load request

    auto j = nlohmann::json::parse(stateText(e));
    EXPECT_EQ(j["scene"], "");
    EXPECT_DOUBLE_EQ(j["time"].get<double>(), 0.5);
    EXPECT_EQ(j["frame"], 1);
    EXPECT_EQ(j["timeScale"], 1);
    EXPECT_EQ(j["statics"]["timeScale"], 1);
    EXPECT_EQ(j["prefs"]["Muted"], 1);
    EXPECT_EQ(j["audio"]["listenerPaused"], false);
    // Nested pairs that begin with a string become a JSON object here, so the order of the loops
    // does not matter. oneShots would make the two sides unequal.
    EXPECT_EQ(j["audio"]["loops"], (nlohmann::json{{"siren", "playing"}, {"waterSpray", "stopped"}}));

    std::vector<std::string> log;
    for (auto& l : j["log"]) {
        ASSERT_TRUE(l.contains("t") && l.contains("kind"));
        log.push_back(l.dump());
    }
    // The expected strings list their keys alphabetically because nlohmann::json sorts object keys
    // when it dumps. An entry with one extra field would not match.
    auto has = [&](const char* entry) { return std::find(log.begin(), log.end(), entry) != log.end(); };
    EXPECT_TRUE(has(R"({"kind":"sound","name":"PlayMenuIconSound","t":0.5})")) << j["log"];
    EXPECT_TRUE(has(R"({"kind":"url","t":0.5,"url":"https://example.org/"})"));
    EXPECT_TRUE(has(R"({"kind":"quit","t":0.5})"));
    EXPECT_TRUE(has(R"({"kind":"error","t":0.5,"text":"something broke"})"));
    EXPECT_TRUE(has(R"({"kind":"load","scene":"Nowhere","t":0.5})"));

    std::map<std::string, nlohmann::json> objects;
    // Keyed by path, which is unique in this scene; two objects sharing a path would overwrite
    // each other.
    for (auto& o : j["objects"]) objects[o["path"]] = o;
    EXPECT_EQ(objects.count("Doomed"), 0u) << "an object waiting for destruction is gone";
    ASSERT_EQ(objects.count("Canvas/Panel/Hidden"), 1u) << "hidden objects are listed";
    EXPECT_EQ(objects["Canvas/Panel/Hidden"]["active"], false);
    EXPECT_EQ(objects["Canvas/Panel/Hidden"]["activeInHierarchy"], false);
    auto& p = objects["Canvas/Panel"];
    EXPECT_EQ(p["name"], "Panel");
    EXPECT_EQ(p["tag"], "Untagged");
    EXPECT_EQ(p["localPosition"], nlohmann::json::parse("[10, 20, 0]"));
    EXPECT_EQ(p["rotationZ"], 30);
    EXPECT_EQ(p["scale"], nlohmann::json::parse("[1, 1, 1]"));
    // Two components, in the order they were added: Image first, then Button. The position and
    // scale are listed apart from them.
    ASSERT_EQ(p["components"].size(), 2u);
    auto& image = p["components"][0];
    EXPECT_EQ(image["type"], "Image");
    EXPECT_EQ(image["enabled"], true);
    // Compared as text, since a numeric comparison would not show how the float was written.
    EXPECT_EQ(image["fillAmount"].dump(), "0.1") << "floats print as written";
    EXPECT_EQ(image["color"], nlohmann::json::parse("[1, 0.5, 0, 1]"));
    EXPECT_EQ(p["components"][1]["type"], "Button");
    EXPECT_EQ(p["components"][1]["interactable"], false);
}

}  // namespace
}  // namespace lrc::app
