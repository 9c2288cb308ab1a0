// The phase steps the truck and the helicopter missions share: the assembly's
// completion, the skip button and the hand-over to washing. A View has the
// four phase panels, `next` and `Win_Particle`.
#pragma once

#include <cstddef>
#include <vector>

#include "common/engine.hpp"

namespace lrc {

/// Whether the first `n` slot images are all filled (image enabled, object shown).
bool slotsFilled(const std::vector<Obj>& parts, std::size_t n);

// What the truck and the helicopter controllers share. `grid` is the parts
// grid to hide again at the panel swaps, or null where the mission keeps it.

/// The skip button: presses are counted, not phases. The first swaps
/// assembling for fueling, the second fueling for the game.
template <class View> void skipPress(View& v, int& count, const Obj* grid) {
    ++count;
    if (count == 1) {
        hide(v.AssemblingPanel);
        show(v.FuelingPanel);
        if (grid) hide(*grid);
    }
    if (count == 2) {
        show(v.GamePanel);
        hide(v.FuelingPanel);
        hide(v.next);
    }
}

/// The assembly's completion: the vehicle is shown ready with the celebration,
/// then the fueling panel replaces the assembling one.
template <class View>
Seq completeAssembly(View& v, const Obj& assembling, const Obj& ready, float celebrate, const int& skips,
                     const Obj* grid) {
    co_await wait(2.0f);
    hide(assembling);
    show(ready);
    show(v.Win_Particle);
    co_await wait(celebrate);
    hide(v.AssemblingPanel);
    // Two skip presses during the waits have already moved on to the game.
    if (skips < 2) show(v.FuelingPanel);
    hide(v.Win_Particle);
    if (grid) hide(*grid);
}

/// The hand-over from the game panel to the washing panel.
template <class View> void handOverToWashing(View& v) {
    hide(v.GamePanel);
    show(v.WashingPanel);
    hide(v.Win_Particle);
}

}  // namespace lrc
