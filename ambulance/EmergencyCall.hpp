// The phone both ambulance stories end with: open it, dial 9, 1, 1, call.
// One handler serves every phone button and tells them apart by name; which
// key can be pressed when is up to the stage objects the scene shows.
#pragma once

#include <string>
#include <vector>

#include "common/component.hpp"
#include "common/ui.hpp"

namespace lrc {

template <class T> class EmergencyCall : public Behaviour<T> {
public:
    std::vector<Obj> _CellUI;  ///< stages: 0 waiting for 9, 1 waiting for the 1s, 2 waiting for call, 3 the phone button
    Obj cellPhone;             ///< the phone; its MoveTweenHelper (off until opened) slides it in
    CRef<Text> cellText;       ///< the number display
    int pressCount = 0;        ///< presses of the 1 key so far

    /// Every phone button: "cellButton", "Press_9", "Press_1", "Press_Call"; any other name does nothing.
    void OnCellUI();

protected:
    /// The phone's fields and handler, for the class's describe(), which places them in its own order.
    static void describePhoneExpectations(Describe<T>& d);
    void stage(int i, bool on) const;
};

extern template class EmergencyCall<class MoveObject2>;
extern template class EmergencyCall<class Stomach_Ache2>;

}  // namespace lrc
