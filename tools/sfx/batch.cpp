/*
 * Turns JSON recipes into WAV files, either one at a time or a whole folder. Each recipe is
 * loaded, rendered and written, and in a folder run the same samples are then measured for the
 * report. There a failing recipe is reported and counted while the rest go on; a single render
 * lets the error through to its caller.
 */
#include "batch.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <vector>

#include "levels.hpp"
#include "recipe_parser.hpp"
#include "render.hpp"
#include "wav.hpp"

namespace lrc::sfx {
namespace {

void printLevels(std::ostream& report, const std::string& name, const Levels& l, bool loop) {
  char line[160];
  std::snprintf(line, sizeof line, "%-16s %6.2f s  peak %6.1f dB  rms %6.1f dB  loudest %6.1f dB%s\n",
                name.c_str(), l.seconds, l.peakDb, l.rmsDb, l.loudestDb, loop ? "  loop" : "");
  report << line;
}

}  // namespace

void renderFile(const std::filesystem::path& recipe, const std::filesystem::path& wav) {
  writeWav(wav, render(loadRecipe(recipe)));
}

int renderAll(const std::filesystem::path& in, const std::filesystem::path& out,
              std::ostream& report, std::ostream& errors) {
  std::vector<std::filesystem::path> recipes;
  for (const auto& entry : std::filesystem::directory_iterator(in)) {
    if (entry.path().extension() == ".json") recipes.push_back(entry.path());
  }
  // Directory order is unspecified; sorting keeps the report in the same order on each run.
  std::sort(recipes.begin(), recipes.end());
  std::filesystem::create_directories(out);
  int failures = 0;
  for (const auto& path : recipes) {
    try {
      const Recipe recipe = loadRecipe(path);
      const auto pcm = render(recipe);
      // "one.json" has the stem "one" and becomes "one.wav". Writing comes before the report line,
      // so a printed line means the write did not throw.
      writeWav(out / path.stem().concat(".wav"), pcm);
      printLevels(report, path.stem().string(), measure(pcm, recipe.loop), recipe.loop);
    } catch (const std::exception& e) {
      errors << e.what() << '\n';
      ++failures;
    }
  }
  return failures;
}

}  // namespace lrc::sfx
