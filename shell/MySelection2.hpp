// Ambulance case selection: four pages paged by two arrows, the case buttons,
// and the process-wide current case with its completion word.
#pragma once

#include <string>

#include "common/component.hpp"

namespace lrc {

class MySelection2 : public Behaviour<MySelection2> {
public:
    static constexpr const char* kTypeName = "MySelection2";

    Obj Level1, Level2, Level3, Level4;  ///< pages: bike-and-car crash, slipping, stomach pain, car hit
    Obj next;     ///< arrow to a higher page
    Obj forward;  ///< arrow to a lower page, despite its name
    Obj BikeCarPanel, SlippingPanel, StomachPanel, CarPanel;  ///< shown at start for the current case

    /// The current ambulance case: "default", "BikeCarCrash", "slip", "stomach" or "CarHit".
    static inline std::string SceneName = "default";
    /// "done" once the current case's treatment is finished, else "default".
    static inline std::string ActionComplete = "default";

    static void describe(Describe<MySelection2>& d) {
        using S = MySelection2;
        d.field("Level1", &S::Level1).field("Level2", &S::Level2).field("Level3", &S::Level3)
         .field("Level4", &S::Level4).field("next", &S::next).field("forward", &S::forward)
         .field("BikeCarPanel", &S::BikeCarPanel).field("SlippingPanel", &S::SlippingPanel)
         .field("StomachPanel", &S::StomachPanel).field("CarPanel", &S::CarPanel)
         .action("OnClick", &S::OnClick)
         .action("OnNextClick", &S::OnNextClick)
         .action("OnForwardClick", &S::OnForwardClick)
         .action("clickHome", &S::clickHome);
        d.expect("`Level1` .. `Level4`, `next` and `forward` set", [](const S& s) {
            return s.Level1 && s.Level2 && s.Level3 && s.Level4 && s.next && s.forward;
        });
    }

    void start() override;
    /// Every case button: sets the case by the pressed button's name.
    void OnClick();
    void OnNextClick();
    void OnForwardClick();
    void clickHome();

private:
    int count = 1;  ///< the page shown, 1..4
};

}  // namespace lrc
