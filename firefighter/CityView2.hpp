// Fire-truck mission controller: the four phase panels, the assembly
// completion and the skip button.
#pragma once

#include <vector>

#include "common/component.hpp"
#include "common/engine.hpp"

namespace lrc {

class CityView2 : public Behaviour<CityView2> {
public:
    static constexpr const char* kTypeName = "CityView2";

    Obj jack;                ///< platform carrying the truck body; its MoveTweenHelper takes it away
    Obj grid;                ///< parts grid of the assembling phase
    Obj firebridgeAssemble;  ///< the truck while being assembled
    Obj firebridgeReady;     ///< the finished truck
    Obj AssemblingPanel, FuelingPanel, GamePanel, WashingPanel;
    Obj UIPanel;             ///< held for the scene; no step touches it
    Obj Win_Particle;        ///< celebration effect
    Obj next;                ///< skip button
    std::vector<Obj> parts;  ///< slot images; entries 0..8 must all be filled

    static inline Instance<CityView2> instance;

    static void describe(Describe<CityView2>& d);

    void start() override;
    void OnAssemblingComplete();
    void Onfuncbtn();

private:
    int count = 0;  ///< presses of `next` so far
};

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
