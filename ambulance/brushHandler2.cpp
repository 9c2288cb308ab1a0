/*
 * Runs the brush on timers and trigger contacts. start() sets the brush moving after two seconds;
 * from then on each object entering the trigger is judged by tag or name. A bubble switches on the
 * scrubbing Animator and starts the sequence that ends with the brush leaving, while dust only has
 * its own Animator enabled.
 */
#include "ambulance/brushHandler2.hpp"

#include "common/lookup.hpp"
#include "common/animator.hpp"
#include "common/engine.hpp"
#include "common/physics.hpp"
#include "shell/MoveTweenHelper.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

void brushHandler2::describe(Describe<brushHandler2>& d) {
    d.field("Brush", &brushHandler2::Brush);
    d.expect("`Brush` set, with a MoveTweenHelper, a parent with a MoveTweenHelper and a child 0 with an Animator",
             [](const brushHandler2& b) {
                 GameObject* p = b.Brush.get();
                 return p && p->get<MoveTweenHelper>() && p->parent() && p->parent()->get<MoveTweenHelper>() &&
                        p->childCount() >= 1 && p->children()[0]->get<Animator>();
             });
    d.expect("the brush carries a trigger BoxCollider and an Animator", [](const brushHandler2& b) {
        const BoxCollider* c = b.gameObject().get<BoxCollider>();
        return c && c->isTrigger && b.gameObject().get<Animator>();
    });
}

void brushHandler2::start() { startSequence(Wait()); }

Seq brushHandler2::Wait() {
    co_await wait(2.0f);
    enable<MoveTweenHelper>(Brush);
}

void brushHandler2::onTriggerEnter(GameObject& other) {
    if (other.tag() == "bubble") {
        SoundManager2::instance().PlayWaterSpray1Sound();
        // Without its own Animator the brush leaves the bubble in place and never starts the
        // closing sequence.
        if (!enable<Animator>(&gameObject())) return;
        engine().destroy(&other);
        startSequence(waitforcleaning());
    }
    if (other.name() == "dust") enable<Animator>(&other);
}

Seq brushHandler2::waitforcleaning() {
    // Counted from the bubble's contact: the parent's move starts at 3 s, scrubbing stops at 5 s
    // and "brushout" plays at 5.5 s. A missing part ends the sequence there, skipping the later
    // steps.
    co_await wait(3.0f);
    if (!present(Brush) || !enable<MoveTweenHelper>(Brush->parent())) co_return;
    co_await wait(2.0f);
    if (!enable<Animator>(&gameObject(), false)) co_return;
    co_await wait(0.5f);
    auto* out = comp<Animator>(Brush->child(0));
    if (!out) co_return;
    out->play("brushout");
}

}  // namespace lrc
