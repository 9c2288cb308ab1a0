#include "firefighter/Fueling_helicopter2.hpp"

#include "shell/Rotator_firebridge2.hpp"

namespace lrc {

template class FuelingStation<Fueling_helicopter2, JungleView2>;

namespace {

/// The rotor: helicopter child 0 -> child 0 -> child 0.
GameObject* rotorOf(const GameObject& heli) {
    const GameObject* o = &heli;
    for (int depth = 0; depth < 3; ++depth) {
        if (o->childCount() < 1) return nullptr;
        o = o->children()[0].get();
    }
    return const_cast<GameObject*>(o);
}

}  // namespace

void Fueling_helicopter2::describe(Describe<Fueling_helicopter2>& d) {
    using H = Fueling_helicopter2;
    d.field("helicopter", &H::helicopter);
    describeStation(d);
    d.field("water_level", &H::water_level);
    describeCounters(d);
    d.expect("`helicopter` carries an Animator, and a Rotator_firebridge2 at child 0 -> 0 -> 0", [](const H& h) {
        if (!h.helicopter || !h.helicopter->get<Animator>()) return false;
        GameObject* rotor = rotorOf(*h.helicopter);
        return rotor && rotor->get<Rotator_firebridge2>();
    });
    d.expect("`water_level` set", [](const H& h) { return static_cast<bool>(h.water_level); });
}

void Fueling_helicopter2::stopSpinners() {
    helicopter->child(0)->child(0)->child(0)->need<Rotator_firebridge2>().setEnabled(false);
}

void Fueling_helicopter2::wheelTurned(int n) { water_level->setFill(kWaterLevels[n - 1]); }

void Fueling_helicopter2::vehicleReady() { helicopter->need<Animator>().play("helicopter_fulingComplete"); }

}  // namespace lrc
