// The grown-ups' settings behind the gate: sound, spoken prompts and starting over.
#pragma once

#include "common/component.hpp"
#include "common/ui.hpp"
#include "shell/ParentalGate.hpp"
#include "shell/SoundSetting.hpp"

namespace lrc {

class GrownUpsSettings : public Behaviour<GrownUpsSettings> {
public:
    static constexpr const char* kTypeName = "GrownUpsSettings";

    Obj panel;                      ///< the settings panel, hidden until the gate is passed
    CRef<ParentalGate> gate;        ///< answered before the panel opens
    CRef<SoundSetting> sound;       ///< the menu's own sound button: one setting, two places
    CRef<Image> soundIcon;          ///< the panel's sound button
    CRef<Image> promptsIcon;        ///< the panel's prompts button
    Sprite SoundOnIcon, SoundOffIcon, PromptsOnIcon, PromptsOffIcon;
    Obj confirm;                    ///< "start over?" with yes and no
    Obj done;                       ///< shown a moment after starting over

    static void describe(Describe<GrownUpsSettings>& d);

    void start() override;
    /// The menu's grown-ups button: asks the gate, then shows the panel.
    void OnOpen();
    void OnClose();
    void OnSound();
    void OnPrompts();
    void OnStartOver();
    void OnStartOverYes();
    void OnStartOverNo();

private:
    void refresh();
};

}  // namespace lrc
