/*
 * Builds a mono 16-bit WAV image in memory, then writes it to disk by way of a sibling temporary
 * file. The two size fields are computed from the sample count before anything is appended, so the
 * header needs no patching afterwards.
 */
#include "wav.hpp"

#include <fstream>
#include <stdexcept>
#include <string>

#include "voice.hpp"

namespace lrc::sfx {
namespace {

// Low byte first, as WAV requires: 0x1234 in 2 bytes becomes 34 12.
void put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The array of 5 is four letters plus the terminating NUL, which is not written.
void tag(std::vector<std::uint8_t>& out, const char (&name)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(name[i]));
}

}  // namespace

std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& pcm) {
  const auto rate = static_cast<std::uint32_t>(kSampleRate);
  const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  tag(out, "RIFF");
  // The 44-byte header less the 8 bytes of this tag and size.
  put(out, 36 + dataBytes, 4);
  tag(out, "WAVE");
  tag(out, "fmt ");
  put(out, 16, 4);        // chunk size
  put(out, 1, 2);         // PCM
  put(out, 1, 2);         // mono
  put(out, rate, 4);
  put(out, rate * 2, 4);  // bytes per second
  put(out, 2, 2);         // bytes per frame
  put(out, 16, 2);        // bits per sample
  tag(out, "data");
  put(out, dataBytes, 4);
  for (std::int16_t s : pcm) put(out, static_cast<std::uint16_t>(s), 2);
  return out;
}

void writeWav(const std::filesystem::path& path, const std::vector<std::int16_t>& pcm) {
  const auto bytes = encodeWav(pcm);
  std::filesystem::path temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings out buffered write errors before the rename can replace the old file.
    if (!out.flush()) {
      out.close();
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      throw std::runtime_error(path.string() + ": cannot be written");
    }
  }
  std::filesystem::rename(temp, path);
}

}  // namespace lrc::sfx
