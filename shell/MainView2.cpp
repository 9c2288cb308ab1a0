/*
 * Runs the main menu from stored preferences and the name of the pressed button. At start,
 * PrivacyAccepted decides whether the notice or the menu content shows, and LevelChange picks one
 * of two layouts. After that a single handler serves the buttons, sending the privacy and rating
 * pages through the gate. Quitting takes two steps, a dialog and then its yes button.
 */
#include "shell/MainView2.hpp"

#include "common/animator.hpp"
#include "common/engine.hpp"
#include "common/input.hpp"
#include "common/platform.hpp"
#include "common/prefs.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

void MainView2::describe(Describe<MainView2>& d) {
    d.field("QuitDialoguebox", &MainView2::QuitDialoguebox).required()
     .field("Menu1", &MainView2::Menu1).required()
     .field("Menu2", &MainView2::Menu2).required()
     .field("OptionGrid", &MainView2::OptionGrid).required()
     .field("PrivacyPanel", &MainView2::PrivacyPanel).required()
     .field("fire", &MainView2::fire).required()
     .field("gate", &MainView2::gate)
     .action("OnFunctbtn", &MainView2::OnFunctbtn)
     .action("OnBackKeyPressed", &MainView2::OnBackKeyPressed);
}

void MainView2::start() {
    gridOpen = false;
    Platform& p = engine().platform();
    p.setMultiTouch(false);
    p.setResolution(1920, 1080, true);

    bool accepted = engine().prefs().getInt("PrivacyAccepted") == 1;
    show(fire, accepted);
    show(PrivacyPanel, !accepted);

    bool variant2 = engine().prefs().getInt("LevelChange") != 0;
    show(Menu2, variant2);
    show(Menu1, !variant2);
}

// Escape only raises the quit dialog; pressing it again does not close it.
void MainView2::update() {
    if (keyboard().wasPressed("escape")) OnBackKeyPressed();
}

void MainView2::OnBackKeyPressed() { show(QuitDialoguebox); }

void MainView2::OnFunctbtn() {
    const std::string& name = engine().pressedName;
    Platform& p = engine().platform();
    auto click = [] { SoundManager2::instance().PlayMenuIconSound(); };

    if (name == "PrivacyButton" || name == "VisitButton") {
        click();
        // The capture refers to the engine's platform object, not to a local, so the callback may
        // run after this handler has returned.
        throughGate([&p] { p.openUrl(p.config.privacyUrl); });
    } else if (name == "rateButton") {
        click();
        throughGate([&p] { p.openUrl(p.config.storeUrl + urlEncode(p.config.appId)); });
    } else if (name == "MoreGamesButton") {
        p.openUrl("");
    } else if (name == "QuitButton") {
        click();
        show(QuitDialoguebox);
    } else if (name == "yesButton") {
        click();
        p.quit();
    } else if (name == "noButton") {
        click();
        hide(QuitDialoguebox);
    } else if (name == "optionButton") {
        click();
        // Chosen by the state before the press: a closed grid plays "grid_In", an open one
        // "grid_out", and then the flag flips.
        OptionGrid->need<Animator>().play(gridOpen ? "grid_out" : "grid_In");
        gridOpen = !gridOpen;
    } else if (name == "AcceptButton") {
        click();
        // Stores the value start tests for, so later starts skip the notice.
        engine().prefs().setInt("PrivacyAccepted", 1);
        hide(PrivacyPanel);
        show(fire);
    }
}

// Nothing leaves the game on a child's tap: a grown-up answers the gate first.
void MainView2::throughGate(std::function<void()> then) {
    if (gate) gate->ask(std::move(then));
    else then();
}

}  // namespace lrc
