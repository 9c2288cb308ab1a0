/*
 * Tests the sound tool from recipe text to finished samples, mostly by measuring the output
 * instead of comparing it with stored audio. Most tests go through renderJson, then count zero
 * crossings for pitch, measure levels, or compare the jump at a loop's seam with the jumps inside
 * it. Two parameterized suites share the Case struct, one for loop seams and one for recipes that
 * must be refused. The last test renders the game's real recipes from LRC_SOUND_RECIPES_DIR.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "levels.hpp"
#include "pitch_name.hpp"
#include "recipe_error.hpp"
#include "recipe_parser.hpp"
#include "render.hpp"
#include "wav.hpp"

namespace lrc::sfx {
namespace {

// The fixed source name is what InvalidRecipe looks for at the start of each message.
std::vector<std::int16_t> renderJson(const std::string& text) {
  return render(parseRecipe(nlohmann::json::parse(text), "test.json"));
}

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  // Bytes promote to int, so the top one is made unsigned first; otherwise a value of 128 or more
  // would be shifted into the sign bit.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// Serves as the yardstick for seamStep: a bright sound has big steps everywhere, so a fixed limit
// for the seam would not suit all voices.
int largestStep(const std::vector<std::int16_t>& s) {
  int step = 0;
  for (std::size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
  return step;
}

// Needs at least one sample, since front and back are read unchecked.
int seamStep(const std::vector<std::int16_t>& s) { return std::abs(s.front() - s.back()); }

// Rising edges through zero in [from, to) seconds.
int crossings(const std::vector<std::int16_t>& s, double from, double to) {
  int count = 0;
  // Starts one sample late because each step looks back at i - 1. A steady tone rises through zero
  // once per cycle, so the count is close to frequency times duration.
  for (auto i = static_cast<std::size_t>(from * kSampleRate) + 1;
       i < static_cast<std::size_t>(to * kSampleRate); ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) ++count;
  }
  return count;
}

TEST(Wav, HeaderDescribesSixteenBitMonoAndMatchesLength) {
  const auto pcm = renderJson(R"({"voices": [{"wave": "sine", "attack": 0.01, "sustain": 0.2, "decay": 0.09}]})");
  // The envelope adds up to 0.01 + 0.2 + 0.09 = 0.3 s; the slack covers rounding and the extra
  // sample mix appends.
  EXPECT_NEAR(static_cast<double>(pcm.size()), 0.3 * kSampleRate, 2.0);
  const auto wav = encodeWav(pcm);
  ASSERT_EQ(wav.size(), 44 + pcm.size() * 2);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  // The RIFF size leaves out the first 8 bytes, the tag and the size field itself.
  EXPECT_EQ(le32(wav, 4), wav.size() - 8);
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(le32(wav, 16), 16u);
  EXPECT_EQ(le16(wav, 20), 1u);  // PCM
  EXPECT_EQ(le16(wav, 22), 1u);  // mono
  EXPECT_EQ(le32(wav, 24), 44100u);
  // Bytes per second: 44100 samples of 2 bytes each.
  EXPECT_EQ(le32(wav, 28), 88200u);
  EXPECT_EQ(le16(wav, 32), 2u);
  EXPECT_EQ(le16(wav, 34), 16u);
  EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
  EXPECT_EQ(le32(wav, 40), pcm.size() * 2);
  // Sample 1000 sits 2000 bytes after the 44-byte header, which checks the byte order of the data
  // too.
  EXPECT_EQ(static_cast<std::int16_t>(le16(wav, 44 + 2000)), pcm[1000]);
}

// Uses two noise voices, one through a sweeping filter and one through the phaser, so leftover
// state in either stage would also show up as a difference.
std::string noisyRecipe(int seed) {
  return R"({"seed": )" + std::to_string(seed) + R"(, "voices": [
      {"wave": "noise", "freq": 3000, "sustain": 0.2, "lpf": {"cutoff": 2000, "sweep": -2}},
      {"wave": "noise", "freq": 500, "sustain": 0.2, "phaser": {"offset": 2, "sweep": 5}}]})";
}

TEST(Render, SameRecipeGivesSameSamplesAndSeedChangesNoise) {
  const auto first = renderJson(noisyRecipe(7));
  EXPECT_EQ(first, renderJson(noisyRecipe(7)));
  EXPECT_NE(first, renderJson(noisyRecipe(8)));
}

TEST(Render, PitchSlideAndArpeggioLandWhereAsked) {
  const auto plain = renderJson(R"({"voices": [{"wave": "sine", "freq": "A4", "sustain": 1}]})");
  // The window avoids the attack and decay, and the slack of 2 allows for cycles cut at its edges.
  EXPECT_NEAR(crossings(plain, 0.1, 0.9), 0.8 * 440, 2);
  const auto jump = renderJson(
      R"({"voices": [{"wave": "sine", "freq": 300, "sustain": 1, "arp": {"time": 0.5, "semitones": 12}}]})");
  // Both windows stay 0.1 s clear of the jump at 0.5 s; 12 semitones double 300 Hz to 600 Hz.
  EXPECT_NEAR(crossings(jump, 0.1, 0.4), 0.3 * 300, 2);
  EXPECT_NEAR(crossings(jump, 0.6, 0.9), 0.3 * 600, 2);
  const auto slide = renderJson(R"({"voices": [{"wave": "sine", "freq": 200, "slide": 1, "sustain": 1}]})");
  // The pitch is still rising, so the value at the window's middle, 0.95 s, stands for the
  // average: about 386 Hz, or 38.6 crossings in 0.1 s.
  EXPECT_NEAR(crossings(slide, 0.9, 1.0), 0.1 * 200 * std::exp2(0.95), 2);
}

TEST(Render, NotesStartOnTimeAndLeaveGapsSilent) {
  const auto pcm = renderJson(R"({"voices": [{"wave": "triangle", "freq": 600, "attack": 0,
      "sustain": 0.1, "decay": 0, "notes": [{"at": 0}, {"at": 0.3, "freq": "E5"}]}]})");
  // The second note starts at 0.3 s and sustains for 0.1 s; the expected length is about 3 ms more
  // although attack and decay are 0.
  EXPECT_NEAR(static_cast<double>(pcm.size()) / kSampleRate, 0.403, 0.002);
  // Lies between the end of the first note, just after 0.1 s, and the start of the second at 0.3
  // s.
  const auto gap = std::vector<std::int16_t>(pcm.begin() + 0.15 * kSampleRate, pcm.begin() + 0.29 * kSampleRate);
  EXPECT_TRUE(std::all_of(gap.begin(), gap.end(), [](std::int16_t s) { return s == 0; }));
  // E5 is 659.26 Hz, so this also shows that the note's own pitch replaced the base 600 Hz.
  EXPECT_NEAR(crossings(pcm, 0.31, 0.39), 0.08 * 659.26, 2);
}

TEST(Render, LevelsAimAtPeakButCapDenseSounds) {
  // At about 20 ms the blip fills less than half of a 50 ms window, so its RMS stays low and the
  // default peak of -3 dB decides the gain.
  const auto blip = measure(renderJson(R"({"voices": [{"wave": "sine", "sustain": 0.005, "decay": 0.01}]})"), false);
  EXPECT_NEAR(blip.peakDb, -3.0, 0.1);
  // A square wave's RMS is close to its peak, so the default -10 dB cap takes over. The voice gain
  // of 4 does not matter, as levelling follows the mix.
  const auto buzz = measure(renderJson(R"({"voices": [{"wave": "square", "sustain": 0.5, "gain": 4}]})"), false);
  EXPECT_LE(buzz.peakDb, -3.0);
  EXPECT_NEAR(buzz.loudestDb, -10.0, 0.2);
}

struct Case {
  const char* name;
  const char* json;
  // Path expected in the error message; the loop cases leave it empty.
  const char* field = "";
};

// Found by GoogleTest through argument-dependent lookup; without it a failing case would be
// printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// GoogleTest accepts only letters, digits and underscores here, and names must be unique within a
// suite.
std::string caseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

class LoopSeam : public ::testing::TestWithParam<Case> {};

// Whatever the voice, the last sample must lead into the first no more
// abruptly than any two neighbours inside the loop do.
TEST_P(LoopSeam, EndJoinsStartSmoothly) {
  const auto pcm = renderJson(GetParam().json);
  // 0.7 s is 30870 samples; rounding absorbs a product that lands just below the whole number.
  EXPECT_EQ(pcm.size(), static_cast<std::size_t>(std::lround(0.7 * kSampleRate)));
  EXPECT_LE(seamStep(pcm), largestStep(pcm));
}

// The held pitches do not fit 0.7 s as written (441.37 Hz makes 308.96 cycles), so they depend on
// fitToLoop. In the last case the second note runs from 0.35 s to about 0.72 s, so its tail must
// wrap to the start.
INSTANTIATE_TEST_SUITE_P(Voices, LoopSeam, ::testing::Values(
    Case{"HeldSineWithVibrato", R"({"loop": true, "length": 0.7, "voices": [{"hold": true,
        "wave": "sine", "freq": 441.37, "vibrato": {"depth": 0.5, "rate": 5.3}}]})"},
    Case{"HeldFilteredSawWithTremolo", R"({"loop": true, "length": 0.7, "voices": [{"hold": true,
        "wave": "saw", "freq": 97.1, "lpf": {"cutoff": 800, "resonance": 0.5},
        "tremolo": {"depth": 0.5, "rate": 3.1}}]})"},
    Case{"HeldDarkNoise", R"({"loop": true, "length": 0.7, "voices": [{"hold": true,
        "wave": "noise", "freq": 300, "lpf": {"cutoff": 400}}]})"},
    Case{"NotesWrappingPastTheEnd", R"({"loop": true, "length": 0.7, "voices": [{"wave": "triangle",
        "attack": 0.02, "sustain": 0.33, "decay": 0.02,
        "notes": [{"at": 0, "freq": 587}, {"at": 0.35, "freq": 440}]}]})"}), caseName);

// A held tone is crossfaded with its own continuation at the seam; unless its
// pitch fits the loop, the two are out of phase and the level sags there.
TEST(Loop, HeldToneKeepsItsLevelAcrossTheSeam) {
  // 442.1428 Hz is nearly 309.5 cycles in 0.7 s, the worst case: without fitting, the two copies
  // would be in opposite phase and cancel halfway through the fade.
  const auto pcm = renderJson(R"({"loop": true, "length": 0.7, "crossfade": 0.1,
      "voices": [{"hold": true, "wave": "sine", "freq": 442.1428}]})");
  // 10 ms, short enough to expose a dip inside the 100 ms fade. The 30870 samples divide into
  // exactly 70 windows, so no tail is skipped.
  const std::size_t window = 441;
  double quietest = HUGE_VAL, loudest = 0.0;
  for (std::size_t start = 0; start + window <= pcm.size(); start += window) {
    double energy = 0.0;
    for (std::size_t i = start; i < start + window; ++i) energy += double(pcm[i]) * pcm[i];
    quietest = std::min(quietest, energy);
    loudest = std::max(loudest, energy);
  }
  // Energy is squared amplitude, so 0.9 allows a sag of about 0.46 dB.
  EXPECT_GT(quietest / loudest, 0.9);
}

class InvalidRecipe : public ::testing::TestWithParam<Case> {};

TEST_P(InvalidRecipe, ErrorNamesFileAndField) {
  try {
    renderJson(GetParam().json);
    FAIL() << "accepted: " << GetParam().json;
  } catch (const RecipeError& e) {
    // Only RecipeError is caught; an exception of another type escapes and fails the test.
    const std::string message = e.what();
    // Searching backwards from position 0 can match only at the very start.
    EXPECT_EQ(message.rfind("test.json: ", 0), 0u) << message;
    // The separators on both sides force the whole path to match, so "voices[0]" is not satisfied
    // by "voices[0].hold".
    EXPECT_NE(message.find(std::string(": ") + GetParam().field + ": "), std::string::npos) << message;
  }
}

// Silent passes the parser and is refused by render, which is why the suite renders and does not
// stop at parsing. In TooLong the last of 4 shots starts at 6 s and sustains for 4 s, so its
// attack and decay push it past the 10 s limit.
INSTANTIATE_TEST_SUITE_P(Cases, InvalidRecipe, ::testing::Values(
    Case{"OutOfRange", R"({"voices": [{"lpf": {"cutoff": 5}}]})", "voices[0].lpf.cutoff"},
    Case{"Misspelt", R"({"voices": [{}, {"sustian": 0.2}]})", "voices[1].sustian"},
    Case{"BadNoteName", R"({"voices": [{"notes": [{"at": 0}, {"at": 0.2, "freq": "H4"}]}]})",
         "voices[0].notes[1].freq"},
    Case{"ArpeggioWithoutTime", R"({"voices": [{"arp": {"semitones": 7}}]})", "voices[0].arp.time"},
    Case{"UnknownWave", R"({"voices": [{"wave": "sqaure"}]})", "voices[0].wave"},
    Case{"EmptyPitchRange", R"({"voices": [{"freq_min": 900, "freq_max": 300}]})", "voices[0].freq_min"},
    Case{"TooLong", R"({"voices": [{"sustain": 4, "retrigger": {"count": 4, "every": 2}}]})", "voices[0]"},
    Case{"LoopWithoutLength", R"({"loop": true, "voices": [{}]})", "length"},
    Case{"HoldInOneShot", R"({"voices": [{"hold": true}]})", "voices[0].hold"},
    Case{"EnvelopeOnHeldVoice", R"({"loop": true, "length": 1, "voices": [{"hold": true, "decay": 1}]})",
         "voices[0].decay"},
    Case{"Silent", R"({"voices": [{"gain": 0}]})", "voices"},
    Case{"NoVoices", R"({"voices": []})", "voices"}), caseName);

TEST(LoadRecipe, BrokenJsonNamesTheFile) {
  const auto path = std::filesystem::temp_directory_path() / "lrc_sfx_broken.json";
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // loadRecipe opens it.
  std::ofstream(path) << R"({"voices": [)";
  try {
    loadRecipe(path);
    FAIL();
  } catch (const RecipeError& e) {
    EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
  }
  std::filesystem::remove(path);
}

TEST(PitchName, ReadsSharpsFlatsAndOctaves) {
  EXPECT_NEAR(*pitchFromName("A4"), 440.0, 1e-9);
  EXPECT_NEAR(*pitchFromName("C5"), 523.251, 1e-3);
  EXPECT_NEAR(*pitchFromName("F#3"), 184.997, 1e-3);
  EXPECT_NEAR(*pitchFromName("Bb2"), 116.541, 1e-3);
  // These cover missing characters, a letter out of range or in lower case, an accidental without
  // an octave, a two-digit octave and a double sharp.
  for (const char* bad : {"", "A", "H4", "a4", "C#", "C10", "E##4"}) {
    EXPECT_FALSE(pitchFromName(bad)) << bad;
  }
}

// The game's own sounds: every recipe renders, none clips or is silent, and
// every loop is seamless.
TEST(GameSounds, AllRenderCleanly) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(LRC_SOUND_RECIPES_DIR)) {
    if (entry.path().extension() != ".json") continue;
    ++count;
    // Adds the recipe's file name to failures inside the loop.
    SCOPED_TRACE(entry.path().filename().string());
    const Recipe recipe = loadRecipe(entry.path());
    const auto pcm = render(recipe);
    const Levels levels = measure(pcm, recipe.loop);
    // Leaves 0.1 dB above the default peak of -3 dB.
    EXPECT_LE(levels.peakDb, -2.9);
    EXPECT_GE(levels.peakDb, -20.0);
    EXPECT_LE(levels.loudestDb, recipe.maxRmsDb + 0.1);
    EXPECT_LT(levels.seconds, 3.5);
    if (recipe.loop) {
      EXPECT_LE(seamStep(pcm), largestStep(pcm));
    } else {
      // A one-shot must start and stop near zero to avoid a click; 200 is about 0.6 % of full
      // scale for both ends together.
      EXPECT_LE(std::abs(pcm.front()) + std::abs(pcm.back()), 200);
    }
  }
  // Without this, an empty directory would pass with nothing tested.
  EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace lrc::sfx
