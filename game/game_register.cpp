// The game's component classes, one list per module.
#include "game/game_register.hpp"

#include "common/registry.hpp"

namespace lrc {

void registerShell(Registry& r);
void registerFirefighter(Registry& r);
void registerAmbulance(Registry& r);

void registerGameComponents() {
    registerEngineComponents();
    registerShell(registry());
    registerFirefighter(registry());
    registerAmbulance(registry());
}

}  // namespace lrc
