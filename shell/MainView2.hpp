// The main menu: privacy notice, menu variant, option grid, rate, quit dialog.
#pragma once

#include "common/component.hpp"
#include "shell/ParentalGate.hpp"

namespace lrc {

class MainView2 : public Behaviour<MainView2> {
public:
    static constexpr const char* kTypeName = "MainView2";

    Obj QuitDialoguebox;  ///< asks whether to quit (yes / no)
    Obj Menu1, Menu2;     ///< two menu layouts; exactly one is shown
    Obj OptionGrid;       ///< fold-out grid; its Animator has "grid_In" and "grid_out"
    Obj PrivacyPanel;     ///< privacy notice with accept button and policy link
    Obj fire;             ///< menu content hidden while the notice is up
    CRef<ParentalGate> gate;  ///< asked before a page opens; none = the page opens at once

    static void describe(Describe<MainView2>& d);

    void start() override;
    void update() override;
    /// The one handler of every menu button; branches on the pressed button's name.
    void OnFunctbtn();
    void OnBackKeyPressed();

private:
    void throughGate(std::function<void()> then);
    bool gridOpen = false;
};

}  // namespace lrc
