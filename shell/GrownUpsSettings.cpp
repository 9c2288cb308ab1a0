/*
 * Runs the settings panel: opening it, toggling sound and prompts, and erasing progress after a
 * confirmation. The panel keeps no copy of either setting: sound lives in the SoundSetting and
 * prompts in the preferences, so both toggles end in refresh, which picks the icons from there.
 * Starting over moves from the confirm box to the done box.
 */
#include "shell/GrownUpsSettings.hpp"

#include "common/engine.hpp"
#include "common/prefs.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

namespace {
// 1 = spoken prompts off; never written = on.
constexpr const char* kPromptsOffKey = "PromptsOff";
void click() { SoundManager2::instance().PlayMenuIconSound(); }
}  // namespace

void GrownUpsSettings::describe(Describe<GrownUpsSettings>& d) {
    d.field("panel", &GrownUpsSettings::panel).required()
     .field("gate", &GrownUpsSettings::gate)
     .field("sound", &GrownUpsSettings::sound).required()
     .field("soundIcon", &GrownUpsSettings::soundIcon).required()
     .field("promptsIcon", &GrownUpsSettings::promptsIcon).required()
     .field("SoundOnIcon", &GrownUpsSettings::SoundOnIcon)
     .field("SoundOffIcon", &GrownUpsSettings::SoundOffIcon)
     .field("PromptsOnIcon", &GrownUpsSettings::PromptsOnIcon)
     .field("PromptsOffIcon", &GrownUpsSettings::PromptsOffIcon)
     .field("confirm", &GrownUpsSettings::confirm).required()
     .field("done", &GrownUpsSettings::done)
     .action("OnOpen", &GrownUpsSettings::OnOpen)
     .action("OnClose", &GrownUpsSettings::OnClose)
     .action("OnSound", &GrownUpsSettings::OnSound)
     .action("OnPrompts", &GrownUpsSettings::OnPrompts)
     .action("OnStartOver", &GrownUpsSettings::OnStartOver)
     .action("OnStartOverYes", &GrownUpsSettings::OnStartOverYes)
     .action("OnStartOverNo", &GrownUpsSettings::OnStartOverNo);
}

void GrownUpsSettings::start() { refresh(); }

void GrownUpsSettings::OnOpen() {
    click();
    // OnClose hides only the panel, so a box left up last time is cleared here before the panel
    // shows again.
    auto open = [this] {
        hide(confirm);
        hide(done);
        refresh();
        show(panel);
    };
    if (gate) gate->ask(open);
    else open();
}

void GrownUpsSettings::OnClose() {
    click();
    hide(panel);
}

void GrownUpsSettings::OnSound() {
    // The press goes to the shared sound setting before the click plays and before refresh reads
    // Muted.
    sound->OnButtonPressed();
    click();
    refresh();
}

void GrownUpsSettings::OnPrompts() {
    click();
    Prefs& p = engine().prefs();
    // Only 1 counts as off: a stored 1 becomes 0, and 0 or any other value becomes 1.
    p.setInt(kPromptsOffKey, p.getInt(kPromptsOffKey) == 1 ? 0 : 1);
    refresh();
}

void GrownUpsSettings::OnStartOver() {
    click();
    hide(done);
    show(confirm);
}

void GrownUpsSettings::OnStartOverYes() {
    click();
    // Both sides' progress: the firefighter's `Skip` and the ambulance's `skip`.
    engine().prefs().deleteKey("Skip");
    // Only the two progress keys are deleted; the prompts choice stays.
    engine().prefs().deleteKey("skip");
    hide(confirm);
    show(done);
}

void GrownUpsSettings::OnStartOverNo() {
    click();
    hide(confirm);
}

void GrownUpsSettings::refresh() {
    if (sound && soundIcon) soundIcon->sprite = sound->Muted ? SoundOffIcon : SoundOnIcon;
    // The same test against 1 as in OnPrompts, so the icon and the toggle agree.
    if (promptsIcon) promptsIcon->sprite = engine().prefs().getInt(kPromptsOffKey) == 1 ? PromptsOffIcon : PromptsOnIcon;
}

}  // namespace lrc
