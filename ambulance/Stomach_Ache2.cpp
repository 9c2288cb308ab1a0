/*
 * Runs a timed caption scene from one coroutine launched by `start`, which ends by showing the
 * phone button through the inherited `stage`. From then on the base template's `OnCellUI` takes
 * over, driven by button presses instead of time.
 */
#include "ambulance/Stomach_Ache2.hpp"

#include "common/tween.hpp"
#include "shell/RotateTweenHelper.hpp"

namespace lrc {

void Stomach_Ache2::describe(Describe<Stomach_Ache2>& d) {
    using S = Stomach_Ache2;
    d.field("_CellUI", static_cast<std::vector<Obj> S::*>(&S::_CellUI))
     .field("cellPhone", static_cast<Obj S::*>(&S::cellPhone))
     .field("caption_box", &S::caption_box)
     .field("character", &S::character)
     .field("cellText", static_cast<CRef<Text> S::*>(&S::cellText))
     .field("pressCount", static_cast<int S::*>(&S::pressCount))
     .action("OnCellUI", static_cast<void (S::*)()>(&S::OnCellUI));
    d.expect("`caption_box` and `character` set", [](const S& s) { return s.caption_box && s.character; });
    d.expect("`character` carries a RotateTweenHelper",
             [](const S& s) { return !s.character || s.character->get<RotateTweenHelper>(); });
    describePhoneExpectations(d);
}

void Stomach_Ache2::validate(std::vector<std::string>& problems) const {
    // An unset box passes, as `describe` already covers it.
    if (caption_box && caption_box->childCount() < 3)
        problems.push_back("Stomach_Ache2 expects `caption_box` to have three captions, children 0, 1 and 2");
}

void Stomach_Ache2::start() { startSequence(waitforwhile()); }

Seq Stomach_Ache2::waitforwhile() {
    co_await wait(kBoxSeconds);
    // Caption 0 is never shown by itself, so it must already be active inside the box when the box
    // appears.
    show(caption_box);
    co_await wait(kCaptionSeconds);
    hide(caption_box->child(0));
    show(caption_box->child(1));
    co_await wait(kCaptionSeconds);
    hide(caption_box->child(1));
    show(caption_box->child(2));
    co_await wait(kLastCaptionSeconds);
    // Reached at 2 + 2.5 + 2.5 + 3 = 10 s after the start.
    stage(3, true);
    hide(caption_box);
    character->need<RotateTweenHelper>().setEnabled(false);
    if (GameObject* c = character.get()) tweens().remove(*c);
}

}  // namespace lrc
