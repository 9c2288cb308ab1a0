// The sound on/off button: a persistent mute that pauses the whole audio output.
#pragma once

#include "common/component.hpp"
#include "common/ui.hpp"

namespace lrc {

class SoundSetting : public Behaviour<SoundSetting> {
public:
    static constexpr const char* kTypeName = "SoundSetting";

    Sprite SoundOnIcon, SoundOffIcon;  ///< pictures of the two states
    CRef<Image> SoundIcon;             ///< the button image whose picture is swapped
    bool Muted = false;                ///< current state; read from the preference `Muted` at start

    static void describe(Describe<SoundSetting>& d);

    void start() override;
    void OnButtonPressed();

private:
    void Load();
    void Save();
    void UpdateButtonIcon();
};

}  // namespace lrc
