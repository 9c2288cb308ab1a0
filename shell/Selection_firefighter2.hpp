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

    static void describe(Describe<Selection_firefighter2>& d) {
        using S = Selection_firefighter2;
        d.field("Level1", &S::Level1).field("Level2", &S::Level2).field("Level3", &S::Level3)
         .field("Level4", &S::Level4).field("Level5", &S::Level5)
         .field("next", &S::next).field("forward", &S::forward)
         .action("OnNextClick", &S::OnNextClick)
         .action("OnForwardClick", &S::OnForwardClick)
         .action("clickHome", &S::clickHome);
        d.expect("`Level1` .. `Level5`, `next` and `forward` set", [](const S& s) {
            return s.Level1 && s.Level2 && s.Level3 && s.Level4 && s.Level5 && s.next && s.forward;
        });
    }

    void start() override;
    void OnNextClick();
    void OnForwardClick();
    void clickHome();

private:
    int count = 1;  ///< the page shown, 1..5
};

}  // namespace lrc
