/*
 * Supplies the helicopter's own steps in the shared fueling procedure: stopping the rotor, raising
 * the water level with each wheel turn and playing the closing animation.
 */
#include "firefighter/Fueling_helicopter2.hpp"

#include "shell/Rotator_firebridge2.hpp"

namespace lrc {

namespace {

/// The rotor: helicopter child 0 -> child 0 -> child 0.
GameObject* rotorOf(const GameObject& heli) {
    const GameObject* o = &heli;
    for (int depth = 0; depth < 3; ++depth) {
        // A chain that is too short gives null, which the scene check reports as a failure instead
        // of reading past the children.
        if (o->childCount() < 1) return nullptr;
        o = o->children()[0].get();
    }
    return const_cast<GameObject*>(o);
}

}  // namespace

void Fueling_helicopter2::describe(Describe<Fueling_helicopter2>& d) {
    using H = Fueling_helicopter2;
    d.field("helicopter", &H::helicopter).required();
    describeStation(d);
    // Registered between the two shared groups, so it follows the station's objects and precedes
    // the counters.
    d.field("water_level", &H::water_level).required();
    describeCounters(d);
    d.expect("`helicopter` carries an Animator, and a Rotator_firebridge2 at child 0 -> 0 -> 0", [](const H& h) {
        if (!h.helicopter) return true;
        if (!h.helicopter->get<Animator>()) return false;
        GameObject* rotor = rotorOf(*h.helicopter);
        return rotor && rotor->get<Rotator_firebridge2>();
    });
}

void Fueling_helicopter2::stopSpinners() {
    enable<Rotator_firebridge2>(helicopter->child(0)->child(0)->child(0), false);
}

void Fueling_helicopter2::wheelTurned(int n) {
    // The station passes n only from 1 to 5, so n - 1 stays inside the table; the third press
    // reads entry 2 and fills to 0.6.
    if (Image* level = water_level.get()) level->setFill(kWaterLevels[n - 1]);
    else (void)water_level.ref();  // logs what is missing
}

void Fueling_helicopter2::vehicleReady() {
    if (auto* a = comp<Animator>(helicopter)) a->play("helicopter_fulingComplete");
}

}  // namespace lrc
