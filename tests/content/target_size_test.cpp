// Every control a child presses or drags, in every scene of the scene list, is at least
// 150 px of the 1080-px screen both ways (about 9 mm on a phone held sideways).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/engine.hpp"
#include "common/log.hpp"
#include "common/scene_loader.hpp"
#include "common/ui.hpp"
#include "game/game_register.hpp"

namespace lrc {
namespace {

constexpr float kMinPixels = 150;

bool interactive(const GameObject& o) {
    for (auto& c : o.components())
        if (c->hooks() & (kHookPointer | kHookDrag)) return true;
    return false;
}

// On-screen width and height of the area that takes an object's touches: its rectangle, or
// its picture's touch size when larger. Objects that pop in from scale 0 are measured at the
// size they pop in to.
Vec2 screenSize(const Engine& e, GameObject& o) {
    std::vector<std::pair<GameObject*, Vec3>> zeroed;
    for (GameObject* p = &o; p; p = p->parent())
        if (p->localScale.x == 0 || p->localScale.y == 0) {
            zeroed.push_back({p, p->localScale});
            p->localScale = {1, 1, 1};
        }
    Affine m = o.localToWorld();
    auto len = [&](Vec2 v) {
        Vec2 a = e.camera.worldToScreen(m.apply({0, 0})), b = e.camera.worldToScreen(m.apply(v));
        return std::hypot(b.x - a.x, b.y - a.y);
    };
    Vec2 s{len({o.size.x, 0}), len({0, o.size.y})};
    if (auto* im = o.get<Image>()) s = {std::max(s.x, im->touchSize), std::max(s.y, im->touchSize)};
    for (auto& [p, scale] : zeroed) p->localScale = scale;
    return s;
}

std::string pathOf(const GameObject& o) {
    return o.parent() ? pathOf(*o.parent()) + "/" + o.name() : o.name();
}

TEST(TargetSize, EveryControlOfEverySceneIsAtLeast150PxBothWays) {
    registerGameComponents();
    Engine e;
    installSceneLoader(e, LRC_CONTENT_DIR);
    ASSERT_FALSE(e.sceneList.empty());
    eventLog().echoErrors = false;
    std::vector<std::string> small;
    for (const std::string& scene : e.sceneList) {
        ASSERT_TRUE(e.loadSceneNow(scene)) << scene;
        e.frame(1.0f / 60);
        e.forEach([&](GameObject& o) {
            if (!interactive(o)) return;
            Vec2 s = screenSize(e, o);
            if (s.x + 0.5f >= kMinPixels && s.y + 0.5f >= kMinPixels) return;
            char size[48];
            std::snprintf(size, sizeof size, " %.0fx%.0f px", s.x, s.y);
            small.push_back(scene + ": " + pathOf(o) + size);
        });
    }
    eventLog().echoErrors = true;
    std::string list;
    for (auto& s : small) list += "\n  " + s;
    EXPECT_TRUE(small.empty()) << small.size() << " controls smaller than 150 px:" << list;
}

}  // namespace
}  // namespace lrc
