// The mission controllers' shared base: the phase panels, the assembly's
// completion, the skip button, and the hand-over to washing.
#pragma once

#include <cstddef>
#include <vector>

#include "common/component.hpp"
#include "common/engine.hpp"

namespace lrc {

/// Whether the first `n` slot images are all filled (image enabled, object shown).
bool slotsFilled(const std::vector<Obj>& parts, std::size_t n);

/// What the truck and the helicopter mission controllers share: the four
/// phase panels shown one at a time, the parts grid and the slot images of the
/// assembly, the skip button and the celebration, and the well-known instance.
template <class T> class MissionView : public Behaviour<T> {
public:
    Obj grid;                ///< parts grid of the assembling phase
    Obj AssemblingPanel, FuelingPanel, GamePanel, WashingPanel;
    Obj next;                ///< skip button
    Obj Win_Particle;        ///< celebration effect
    std::vector<Obj> parts;  ///< slot images, one per vehicle part; all must be filled

    static inline Instance<T> instance;

protected:
    /// Once the first `slots` slot images are all filled: the parts grid goes,
    /// 2 s later `ready` replaces `assembling` with the celebration, and
    /// `celebrate` s after that the fueling panel replaces the assembling one.
    /// `rehideGrid`: the grid is hidden again at that swap. True when it started.
    bool completeAssembly(std::size_t slots, const Obj& assembling, const Obj& ready, float celebrate,
                          bool rehideGrid) {
        if (!slotsFilled(parts, slots)) return false;
        hide(grid);
        this->startSequence(swapToFueling(assembling, ready, celebrate, rehideGrid));
        return true;
    }

    /// The skip button: presses are counted, not phases. The first swaps
    /// assembling for fueling, the second fueling for the game.
    void skip(bool rehideGrid) {
        ++count;
        if (count == 1) {
            hide(AssemblingPanel);
            show(FuelingPanel);
            if (rehideGrid) hide(grid);
        }
        if (count == 2) {
            show(GamePanel);
            hide(FuelingPanel);
            hide(next);
        }
    }

private:
    int count = 0;  ///< presses of `next` so far

    Seq swapToFueling(Obj assembling, Obj ready, float celebrate, bool rehideGrid) {
        co_await wait(2.0f);
        hide(assembling);
        show(ready);
        show(Win_Particle);
        co_await wait(celebrate);
        hide(AssemblingPanel);
        // Two skip presses during the waits have already moved on to the game.
        if (count < 2) show(FuelingPanel);
        hide(Win_Particle);
        if (rehideGrid) hide(grid);
    }
};

/// The hand-over from the game panel to the washing panel.
template <class View> void handOverToWashing(View& v) {
    hide(v.GamePanel);
    show(v.WashingPanel);
    hide(v.Win_Particle);
}

}  // namespace lrc
