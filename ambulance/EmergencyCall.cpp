/*
 * Handles every button of the shared phone through one function that reads the engine's pressed
 * name, plays a sound and swaps stage objects. Hiding one stage and showing the next moves the
 * player from 9 to the two 1s and then to the call, with `pressCount` telling the first 1 from the
 * second. Both story classes inherit this template and are instantiated here.
 */
#include "ambulance/EmergencyCall.hpp"

#include "ambulance/MoveObject2.hpp"
#include "ambulance/Stomach_Ache2.hpp"
#include "common/engine.hpp"
#include "shell/MoveTweenHelper.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

template <class T> void EmergencyCall<T>::describePhoneExpectations(Describe<T>& d) {
    // `&EmergencyCall::_CellUI` points to a base class member; the cast turns it into the `T::*`
    // form that matches `Describe<T>`.
    d.expectCount("_CellUI", static_cast<std::vector<Obj> T::*>(&EmergencyCall::_CellUI), 4);
    d.expect("`cellPhone` set, carrying a MoveTweenHelper that starts disabled (opening the phone plays it)",
             [](const T& t) {
                 auto* slide = t.cellPhone ? t.cellPhone->template get<MoveTweenHelper>() : nullptr;
                 return slide && !slide->enabled();
             });
    d.expect("`cellText` set to an object with a Text", [](const T& t) { return bool(t.cellText); });
}

// Expects `i` from 0 up; past the last stage it complains instead of indexing.
template <class T> void EmergencyCall<T>::stage(int i, bool on) const {
    if (i < static_cast<int>(_CellUI.size())) show(_CellUI[i], on);
    else this->complainOnce("`_CellUI` has no stage " + std::to_string(i));
}

template <class T> void EmergencyCall<T>::OnCellUI() {
    const std::string& name = engine().pressedName;
    SoundManager2& sound = SoundManager2::instance();
    if (name == "cellButton") {
        sound.PlayCellbtnSound();
        stage(3, false);
        cellPhone->template need<MoveTweenHelper>().setEnabled(true);
    } else if (name == "Press_9") {
        sound.PlayCellPhoneSound();
        cellText->text = "9";
        stage(0, false);
        stage(1, true);
    } else if (name == "Press_1") {
        sound.PlayCellPhoneSound();
        // The display is built from fixed pieces, never read: it always runs 9, 91, 911.
        if (pressCount == 0) {
            pressCount = 1;
            cellText->text = std::string("9") + "1";
        } else if (pressCount == 1) {
            pressCount = 2;
            cellText->text = std::string("91") + "1";
            stage(1, false);
            stage(2, true);
        } else {
            // A third press makes the count 3 but leaves the display at 911 and the stages alone.
            ++pressCount;
        }
    } else if (name == "Press_Call") {
        stage(2, false);
        sound.PlayCallSound();
    }
}

// The bodies live in this source, so a further story class needs its own line here, or its calls
// fail to link.
template class EmergencyCall<MoveObject2>;
template class EmergencyCall<Stomach_Ache2>;

}  // namespace lrc
