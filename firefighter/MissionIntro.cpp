/*
 * Registers a mission intro's objects and its hand-over action, and instantiates the intro for
 * both missions.
 */
#include "firefighter/MissionIntro.hpp"

#include <string>

#include "firefighter/Demo2.hpp"
#include "firefighter/Demo_Jungle2.hpp"

namespace lrc {

template <class T, class Controller> void MissionIntro<T, Controller>::describe(Describe<T>& d) {
    using I = MissionIntro;
    d.field("canvas", &I::canvas).required()
     .field("Assembling", &I::Assembling).required()
     .field("UI", &I::UI).required()
     .action("SetViewContent", &I::SetViewContent);
    // SetViewContent enables the controller after six seconds, so one already enabled in the scene
    // would not wait for the intro to end.
    d.expect(std::string("`canvas` carries a ") + Controller::kTypeName + " that starts disabled", [](const T& t) {
        if (!t.canvas) return true;
        auto* c = t.canvas->template get<Controller>();
        return c && !c->enabled();
    });
}

template class MissionIntro<Demo2, CityView2>;
template class MissionIntro<Demo_Jungle2, JungleView2>;

}  // namespace lrc
