// Mode-selection buttons and the pause panel's resume and home buttons.
#pragma once

#include "common/component.hpp"

namespace lrc {

class loadScene2 : public Behaviour<loadScene2> {
public:
    static constexpr const char* kTypeName = "loadScene2";

    Obj pausePanel;  ///< the scene's pause panel (none on the mode selection)

    static void describe(Describe<loadScene2>& d);

    // Every way out of a paused screen restores normal speed first.
    void OptionClickfirefighter();
    void OptionClickAmbulance();
    void HomeClick();
    void ResumeClick();
};

}  // namespace lrc
