/*
 * Turns recipe JSON into a Recipe, refusing bad input with an error that names the file and field.
 * loadRecipe reads the file and hands the JSON to parseRecipe, which reads the global settings and
 * then each voice through readVoiceSpec. The loop flag has to be read before the voices, because
 * it decides whether they may be held and how long they may run.
 */
#include "recipe_parser.hpp"

#include <algorithm>
#include <fstream>

#include "envelope.hpp"
#include "fields.hpp"
#include "recipe_error.hpp"
#include "voice_fields.hpp"

namespace lrc::sfx {
namespace {

// Keeps a slip of the finger (sustain 100) from writing a huge file.
constexpr double kMaxSeconds = 10.0;

// The first shot has no delay, so count 4 with every 2 starts the last envelope 6 s after `at`.
double voiceEnd(const Voice& v, double at) {
  return at + (v.retrigger.count - 1) * v.retrigger.every + envelopeLength(v.env);
}

void rejectInHeld(const Fields& f) {
  // Tests for presence, not value, so even a setting equal to its default is refused.
  for (const char* key : {"start", "notes", "retrigger", "attack", "sustain", "punch", "decay"}) {
    if (f.has(key)) f.fail(key, "does nothing in a held voice, which plays the whole loop");
  }
}

VoiceSpec readVoiceSpec(Fields& f, bool loop) {
  VoiceSpec spec;
  f.flag("hold", spec.hold);
  if (spec.hold && !loop) f.fail("hold", "only loop sounds can hold a voice");
  if (spec.hold) rejectInHeld(f);
  f.number("start", spec.start, 0.0, kMaxSeconds);
  readVoiceFields(f, spec.base);
  double end = voiceEnd(spec.base, spec.start);
  if (f.has("notes")) {
    auto notes = f.objects("notes");
    if (notes.empty()) f.fail("notes", "must list at least one note");
    for (Fields& n : notes) {
      // Each note starts as a copy of the finished base voice and overrides only what it names, so
      // the base fields must be read before the notes.
      Note note{0.0, spec.base};
      n.number("at", note.at, 0.0, kMaxSeconds);
      readVoiceFields(n, note.voice);
      n.rejectUnknown();
      end = std::max(end, voiceEnd(note.voice, spec.start + note.at));
      spec.notes.push_back(std::move(note));
    }
  }
  f.rejectUnknown();
  // Loops are exempt because mix wraps a long tail around inside a buffer of fixed length.
  if (!loop && end > kMaxSeconds) f.failHere("runs past 10 s");
  return spec;
}

}  // namespace

Recipe parseRecipe(const nlohmann::json& json, const std::string& source) {
  Fields f(json, source, "");
  Recipe recipe;
  // Kept so that render can still name the file when the sound turns out silent.
  recipe.source = source;
  std::string description;
  f.text("description", description);
  f.flag("loop", recipe.loop);
  if (recipe.loop && !f.has("length")) f.fail("length", "is required for a loop");
  if (!recipe.loop && f.has("length")) f.fail("length", "only loops have a set length");
  f.number("length", recipe.length, 0.05, kMaxSeconds);
  f.number("crossfade", recipe.crossfade, 0.0, 1.0);
  f.number("peak_db", recipe.peakDb, -40.0, -0.1);
  f.number("max_rms_db", recipe.maxRmsDb, -60.0, 0.0);
  int seed = 1;
  f.integer("seed", seed, 0, 1 << 30);
  // The range above excludes negatives, so widening keeps the value.
  recipe.seed = static_cast<std::uint64_t>(seed);
  auto voices = f.objects("voices");
  if (voices.empty()) f.fail("voices", "must list at least one voice");
  for (Fields& v : voices) recipe.voices.push_back(readVoiceSpec(v, recipe.loop));
  f.rejectUnknown();
  return recipe;
}

Recipe loadRecipe(const std::filesystem::path& path) {
  const std::string source = path.string();
  std::ifstream in(path);
  if (!in) throw RecipeError(source + ": cannot be opened");
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    // Rethrown as RecipeError so that broken syntax is reported with the file name like other
    // recipe problems.
    throw RecipeError(source + ": not valid JSON (" + e.what() + ")");
  }
  return parseRecipe(json, source);
}

}  // namespace lrc::sfx
