// The main menu: privacy notice, menu variant, option grid, rate, quit dialog.
#pragma once

#include "common/component.hpp"

namespace lrc {

class MainView2 : public Behaviour<MainView2> {
public:
    static constexpr const char* kTypeName = "MainView2";

    Obj QuitDialoguebox;  ///< asks whether to quit (yes / no)
    Obj Menu1, Menu2;     ///< two menu layouts; exactly one is shown
    Obj OptionGrid;       ///< fold-out grid; its Animator has "grid_In" and "grid_out"
    Obj PrivacyPanel;     ///< privacy notice with accept button and policy link
    Obj fire;             ///< menu content hidden while the notice is up

    static void describe(Describe<MainView2>& d) {
        d.field("QuitDialoguebox", &MainView2::QuitDialoguebox)
         .field("Menu1", &MainView2::Menu1)
         .field("Menu2", &MainView2::Menu2)
         .field("OptionGrid", &MainView2::OptionGrid)
         .field("PrivacyPanel", &MainView2::PrivacyPanel)
         .field("fire", &MainView2::fire)
         .action("OnFunctbtn", &MainView2::OnFunctbtn)
         .action("OnBackKeyPressed", &MainView2::OnBackKeyPressed);
        d.expect("`QuitDialoguebox`, `Menu1`, `Menu2`, `OptionGrid`, `PrivacyPanel` and `fire` set",
                 [](const MainView2& m) {
                     return m.QuitDialoguebox && m.Menu1 && m.Menu2 && m.OptionGrid && m.PrivacyPanel && m.fire;
                 });
    }

    void start() override;
    void update() override;
    /// The one handler of every menu button; branches on the pressed button's name.
    void OnFunctbtn();
    void OnBackKeyPressed();

private:
    bool gridOpen = false;
};

}  // namespace lrc
