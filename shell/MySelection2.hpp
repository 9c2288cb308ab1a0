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

    static void describe(Describe<MySelection2>& d);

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
