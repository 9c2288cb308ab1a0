// Fire-truck driving: hold-to-drive buttons scroll the background under the truck.
#pragma once

#include "common/component.hpp"
#include "common/scroll_drive.hpp"

namespace lrc {

class Firebridge_Handler2 : public Behaviour<Firebridge_Handler2> {
public:
    static constexpr const char* kTypeName = "Firebridge_Handler2";

    Obj firebridge;          ///< the truck; children 1..3 are the wheels
    Obj backgound;           ///< the scrolling background
    Obj Accelerator_Right;   ///< backward button (image = released look, child 0 = pressed look)
    Obj Accelerator_Left;    ///< forward button
    Obj waterPipe;           ///< hidden as soon as either button is pressed
    float movementSpeed = 0; ///< world units per second
    bool movingforward = false, movingbackward = false;

    /// World x of the background below which forward driving stops, and above which backward driving stops.
    static constexpr ScrollBounds kBounds{-17.5f, 70.0f};

    static void describe(Describe<Firebridge_Handler2>& d);

    void start() override;
    void update() override;
    void onPressDown();
    void onPressUp();
    void onPressDown1();
    void onPressUp1();
    void SetViewContent();

private:
    /// A drive button goes down or up: its flag, the wheels' spinners of that
    /// direction, and the button's look (released image or pressed child 0).
    template <class Spinner> void hold(bool& flag, const Obj& button, bool down);
};

}  // namespace lrc
