// Scene text, prefabs included, through the checks and the builder, then a few frames.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/engine.hpp"
#include "common/log.hpp"
#include "common/scene_format.hpp"
#include "common/scene_loader.hpp"
#include "game/game_register.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lrc::registerGameComponents();
    lrc::eventLog().echoErrors = false;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const lrc::ContentDir content{LRC_CONTENT_DIR};
    lrc::ScenePlan plan =
        lrc::prepareSceneText(content, "content/scenes/Fuzz.json", std::string(reinterpret_cast<const char*>(data), size));
    // A rejected plan ends here. The engine is local to the block, so no objects pass from one
    // input to the next.
    if (plan.ok()) {
        lrc::Engine e;
        lrc::buildPlan(e, content, plan, nullptr, true);
        for (int i = 0; i < 3; ++i) e.frame(lrc::Engine::kFixedStep);
    }
    // The log is shared by the whole process; uncleared, it would carry entries into the next
    // input and grow through a long run.
    lrc::eventLog().clear();
    return 0;
}
