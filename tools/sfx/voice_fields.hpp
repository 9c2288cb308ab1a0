#pragma once

#include "fields.hpp"
#include "voice.hpp"

namespace lrc::sfx {

// Reads every sound-shaping field present in `f` into `v`. Used for a voice
// and again for each of its notes, which override only what they name.
void readVoiceFields(Fields& f, Voice& v);

}  // namespace lrc::sfx
