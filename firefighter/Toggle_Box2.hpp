// The truck's equipment box: a button on the truck opens it; a ladder switch
// raises the ladder, a pipe switch opens the shutter whose button brings out
// the hose. One handler for every button of the box.
#pragma once

#include "common/component.hpp"

namespace lrc {

class Toggle_Box2 : public Behaviour<Toggle_Box2> {
public:
    static constexpr const char* kTypeName = "Toggle_Box2";

    Obj tool_box;             ///< the box panel; animator states "toggleBox" (open), "toggleBox_Out" (close)
    Obj machine;              ///< button on the truck that opens the box; child 0 is its hint
    Obj Switch_holderladder;  ///< ladder switch: child 0 off look, child 1 on look, child 2 hint
    Obj Switch_waterPipe;     ///< pipe switch, built like the ladder switch
    Obj water_PipeTool;       ///< pipe button: child 0 the shutter (states "shutterOpen", "shutterClose"), child 1 its hint
    Obj water_Pipe;           ///< the hose the pipe button brings out
    Obj ladder;               ///< animator states "ladder" (raised), "ladderDefault" (lowered)

    static void describe(Describe<Toggle_Box2>& d);

    /// Every button of the box; acts by the pressed button's name.
    void Onfuncbtn();

private:
    /// A switch's look: child 0 (off) or child 1 (on).
    static void switchLook(const Obj& sw, bool on);
    static bool switchOn(const Obj& sw);
    /// The box is playing (or has played) its close: its buttons are on the way out.
    bool closing() const;
    /// The switch the phase needs is on: the ladder once its switch can be pressed, else the pipe.
    bool phaseSwitchOn() const;
};

}  // namespace lrc
