// The washing brush works by itself: it moves over the ambulance, scrubs each
// bubble away and sets the dust patches it passes fading.
#pragma once

#include "common/component.hpp"

namespace lrc {

class brushHandler2 : public Behaviour<brushHandler2> {
public:
    static constexpr const char* kTypeName = "brushHandler2";

    /// The brush picture: MoveTweenHelper; its parent a second one; its child 0 an Animator with "brushout".
    Obj Brush;

    static void describe(Describe<brushHandler2>& d);

    /// The first time the brush shows: `Wait`.
    void start() override;
    void onTriggerEnter(GameObject& other) override;

    Seq Wait();
    Seq waitforcleaning();
};

}  // namespace lrc
