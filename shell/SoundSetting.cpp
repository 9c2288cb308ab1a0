/*
 * Keeps the mute state in step between the Muted member, the stored preference, the paused
 * listener and the button picture. start() brings the stored value in, and a press flips it and
 * sends it out.
 */
#include "shell/SoundSetting.hpp"

#include "common/audio.hpp"
#include "common/engine.hpp"
#include "common/prefs.hpp"

namespace lrc {

namespace {
constexpr const char* kMutedKey = "Muted";
}

void SoundSetting::describe(Describe<SoundSetting>& d) {
    d.field("SoundOnIcon", &SoundSetting::SoundOnIcon)
     .field("SoundOffIcon", &SoundSetting::SoundOffIcon)
     .field("SoundIcon", &SoundSetting::SoundIcon).required()
     .field("Muted", &SoundSetting::Muted)
     .action("OnButtonPressed", &SoundSetting::OnButtonPressed);
}

void SoundSetting::start() {
    // The first run stores 0, so Load() finds a value.
    if (!engine().prefs().hasKey(kMutedKey)) engine().prefs().setInt(kMutedKey, 0);
    // Load() goes first because the picture and the listener both follow Muted; it replaces any
    // value set by the scene.
    Load();
    UpdateButtonIcon();
    setListenerPaused(Muted);
}

void SoundSetting::OnButtonPressed() {
    Muted = !Muted;
    setListenerPaused(Muted);
    Save();
    UpdateButtonIcon();
}

// Only a stored 1 means muted.
void SoundSetting::Load() { Muted = engine().prefs().getInt(kMutedKey) == 1; }

void SoundSetting::Save() { engine().prefs().setInt(kMutedKey, Muted ? 1 : 0); }

void SoundSetting::UpdateButtonIcon() { SoundIcon->sprite = Muted ? SoundOffIcon : SoundOnIcon; }

}  // namespace lrc
