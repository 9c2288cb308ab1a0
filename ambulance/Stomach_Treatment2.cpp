/*
 * Hands out four tools from a tray, with one table driving both the setup check and the click
 * handler. `OnToolUI` looks the pressed name up in `kRows`, retires that tray button and shows its
 * work area. A row must agree with the scene's button names and child order, which `describe`
 * checks.
 */
#include "ambulance/Stomach_Treatment2.hpp"

#include <string>

#include "common/drag_tool.hpp"
#include "common/engine.hpp"
#include "common/lookup.hpp"
#include "common/tween.hpp"
#include "common/ui.hpp"
#include "shell/ScaleTweenHelper.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

using S = Stomach_Treatment2;

// Tool and panel are pointers to members, so one static table serves any instance through
// `this->*r.tool`.
const S::Row S::kRows[4] = {
    {"SuckerIcon", &S::suckerTool, &S::suckerPanel, true, 1},
    {"killerGun", &S::germKillerTool, &S::germKillerPanel, false, 3},
    {"tweezer", &S::tweezerTool, &S::tweezerPanel, false, 3},
    {"cotton bud", &S::scratcherTool, &S::scratcherPanel, false, 3},
};

void S::describe(Describe<S>& d) {
    d.field("suckerTool", &S::suckerTool)
     .field("germKillerTool", &S::germKillerTool)
     .field("tweezerTool", &S::tweezerTool)
     .field("scratcherTool", &S::scratcherTool)
     .field("suckerPanel", &S::suckerPanel)
     .field("germKillerPanel", &S::germKillerPanel)
     .field("tweezerPanel", &S::tweezerPanel)
     .field("scratcherPanel", &S::scratcherPanel)
     .action("OnToolUI", &S::OnToolUI);
    d.expect("the four tray buttons and their four panels set; each button with a ScaleTweenHelper, its used mark "
             "child and its Button named as the tray expects (\"SuckerIcon\" on itself, the others on child 0)",
             [](const S& s) {
                 for (const Row& r : kRows) {
                     const Obj& tool = s.*r.tool;
                     // A mark at index 3 needs at least four children; passing this also means
                     // child 0 exists for the lookup below.
                     if (!tool || !(s.*r.panel) || !tool->get<ScaleTweenHelper>() || tool->childCount() <= r.usedMark)
                         return false;
                     const GameObject* b = r.onItself ? tool.get() : tool->children()[0].get();
                     if (!b->get<Button>() || b->name() != r.button) return false;
                 }
                 return true;
             });
}

void S::OnToolUI() {
    const std::string& pressed = engine().pressedName;
    for (const Row& r : kRows) {
        if (pressed != r.button) continue;
        const Obj& tool = this->*r.tool;
        SoundManager2::instance().PlayToolIconSound();
        // For "tweezer" this turns off the Button on child 0, then child 3 is shown as the used
        // mark and `tweezerPanel` opens.
        enable<Button>(r.onItself ? tool : tool->child(0), false);
        show(tool->child(r.usedMark));
        enable<ScaleTweenHelper>(tool, false);
        if (!tool->isInert()) tweens().pause(*tool);
        show(this->*r.panel);
    }
}

}  // namespace lrc
