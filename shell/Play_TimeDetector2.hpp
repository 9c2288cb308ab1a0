// Hides a scene's skip button until the player has finished an ambulance case once.
#pragma once

#include "common/component.hpp"

namespace lrc {

class Play_TimeDetector2 : public Behaviour<Play_TimeDetector2> {
public:
    static constexpr const char* kTypeName = "Play_TimeDetector2";

    Obj next;  ///< the skip button

    static void describe(Describe<Play_TimeDetector2>& d);
    void start() override;
};

}  // namespace lrc
