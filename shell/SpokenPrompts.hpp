// Spoken prompts where a child must act: when an object named in content/prompts.json
// comes into view in its scene, its prompt is said through the sound service (so mute
// silences it) and said again after a quiet spell without a touch. A grown-ups' setting
// ("PromptsOff") turns them off.
#pragma once

#include <string>
#include <vector>

#include "common/audio.hpp"
#include "common/component.hpp"

namespace lrc {

class SpokenPrompts : public Behaviour<SpokenPrompts> {
public:
    static constexpr const char* kTypeName = "SpokenPrompts";

    std::string table = "prompts.json";  ///< the prompt table, inside the content folder
    float repeatAfter = 8;               ///< seconds without a touch (none held) before a prompt is said again

    static void describe(Describe<SpokenPrompts>& d);

    void start() override;
    void update() override;

private:
    struct Row {
        std::string scene, show;
        Clip clip;
        bool shown = false;
    };
    void say(const Row& r);

    std::vector<Row> rows_;
    std::string scene_;
    const Row* current_ = nullptr;  ///< the last prompt said, while its object is in view
    float quiet_ = 0;               ///< unscaled seconds since the last prompt or touch
    long long presses_ = 0;
};

}  // namespace lrc
