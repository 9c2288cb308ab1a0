// The pause button of a mission scene: shows the pause panel and freezes game time.
#pragma once

#include "common/component.hpp"

namespace lrc {

class PauseGame : public Behaviour<PauseGame> {
public:
    static constexpr const char* kTypeName = "PauseGame";

    Obj pausePanel;  ///< the scene's pause panel

    static void describe(Describe<PauseGame>& d);

    void ClickPause();
};

}  // namespace lrc
