#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace lrc::sfx {

// A complete 16-bit mono PCM WAV file at kSampleRate.
std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& pcm);

// Writes through a temporary file, so a failed build never leaves half a sound
// that looks up to date.
void writeWav(const std::filesystem::path& path, const std::vector<std::int16_t>& pcm);

}  // namespace lrc::sfx
