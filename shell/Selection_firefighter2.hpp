// Firefighter level selection: five pages paged by two arrows, and the
// process-wide number of the level that follows the mission being played.
#pragma once

#include "common/component.hpp"

namespace lrc {

class Selection_firefighter2 : public Behaviour<Selection_firefighter2> {
public:
    static constexpr const char* kTypeName = "Selection_firefighter2";

    Obj Level1, Level2, Level3, Level4, Level5;  ///< one page per level, one shown at a time
    Obj next;     ///< arrow to a higher page
    Obj forward;  ///< arrow to a lower page, despite its name

    /// Next firefighter level (1..5) written by the washing station; 0 until one has started.
    static inline int level_Num = 0;

    static void describe(Describe<Selection_firefighter2>& d);

    void start() override;
    void OnNextClick();
    void OnForwardClick();
    void clickHome();

private:
    int count = 1;  ///< the page shown, 1..5
};

}  // namespace lrc
