// The ladder's trigger: a person it touches is taken onto the ladder. In the
// city the rescue ends the game phase; in the jungle each child is taken
// aboard, and the game phase ends once both are aboard and the fire is out.
#pragma once

#include "common/component.hpp"

namespace lrc {

class JungleView2;

class ladderTrigger2 : public Behaviour<ladderTrigger2> {
public:
    static constexpr const char* kTypeName = "ladderTrigger2";

    static constexpr float kCityHandOverSeconds = 4.5f;
    static constexpr float kJungleHoldSeconds = 5.0f;
    static constexpr float kJungleHandOverSeconds = 2.0f;

    static void describe(Describe<ladderTrigger2>& d);

    void onTriggerEnter(GameObject& other) override;
    void SceneReplace();
    void SceneReplace_jungle();

private:
    /// The helicopter holds still while a child climbs aboard.
    void holdHelicopter(JungleView2& j);
    /// The controls come back after the climb; the mission may be won.
    Seq wait();
};

}  // namespace lrc
