// The fire stops of the truck levels: at each fire detector the truck stops with exactly that
// zone's fires on screen and none of a later zone. The hoses let the truck drive on after a
// fixed count of fires (the 6th and 8th in the city, the 1st and 7th in the desert), so a fire
// moved into the wrong zone leaves the truck parked for good.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/engine.hpp"
#include "common/log.hpp"
#include "common/scene_loader.hpp"
#include "game/game_register.hpp"

namespace lrc {
namespace {

// Half the screen's width in world units, plus half a fire, so a fire at the edge counts.
constexpr float kOnScreen = 960.0f / 108 + 0.7f;

std::vector<int> firesOnScreenAtEachStop(Engine& e, const std::string& scene) {
    EXPECT_TRUE(e.loadSceneNow(scene)) << scene;
    GameObject* road = e.findPath("Canvas/GamePanel/backgound", true);
    GameObject* sensor = e.findPath("Canvas/GamePanel/firebridge/Body/Equipment/Sensor", true);
    if (!road || !sensor) {
        ADD_FAILURE() << scene << ": no road or no truck sensor";
        return {};
    }
    std::vector<float> stops;  // the road's x, in world units, with the sensor on each detector
    for (const char* det : {"fireDetect", "fireDetect (1)", "fireDetect (2)"})
        if (GameObject* d = road->findChild(det))
            stops.push_back(road->position().x + sensor->position().x - d->position().x);
    std::vector<int> counts(stops.size(), 0);
    for (const auto& child : road->children()) {
        if (child->tag() != "fire") continue;
        const float offset = child->position().x - road->position().x;
        std::size_t first = 0;
        while (first < stops.size() && std::fabs(stops[first] + offset) > kOnScreen) ++first;
        if (first == stops.size()) ADD_FAILURE() << scene << ": " << child->name() << " is on screen at no stop";
        else ++counts[first];
    }
    return counts;
}

TEST(FireZones, EachStopShowsItsOwnFires) {
    registerGameComponents();
    Engine e;
    installSceneLoader(e, LRC_CONTENT_DIR);
    eventLog().echoErrors = false;
    struct Level {
        const char* scene;
        std::vector<int> zones;
    } levels[] = {{"CityScene", {6, 2, 3}}, {"DesertScene", {1, 6, 4}}, {"MountainScene", {8}}};
    for (const Level& l : levels) EXPECT_EQ(firesOnScreenAtEachStop(e, l.scene), l.zones) << l.scene;
    eventLog().echoErrors = true;
}

}  // namespace
}  // namespace lrc
