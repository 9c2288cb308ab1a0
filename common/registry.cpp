/*
 * Holds the process's single table of component types and fills it with the engine's own; a lookup
 * by name finds a type only once it has been added.
 */
#include "common/registry.hpp"

#include "common/animator.hpp"
#include "common/audio.hpp"
#include "common/particles.hpp"
#include "common/physics.hpp"
#include "common/ui.hpp"

namespace lrc {

Registry& registry() {
    static Registry r;
    return r;
}

void registerEngineComponents() {
    Registry& r = registry();
    r.add<Image>();
    r.add<Text>();
    r.add<Button>();
    r.add<EventTrigger>();
    r.add<Canvas>();
    r.add<AudioSource>();
    r.add<BoxCollider>();
    r.add<Rigidbody2D>();
    r.add<Animator>();
    r.add<ParticleSystem>();
}

}  // namespace lrc
