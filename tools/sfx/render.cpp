#include "render.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "levels.hpp"
#include "mixer.hpp"
#include "recipe_error.hpp"
#include "timeline.hpp"

namespace lrc::sfx {
namespace {

// A loop has no silent ends to anchor it, so any offset would thump when it
// starts and stops; removing the mean keeps the seam intact.
void removeOffset(std::vector<double>& s) {
  const double mean = std::accumulate(s.begin(), s.end(), 0.0) / static_cast<double>(s.size());
  for (double& x : s) x -= mean;
}

}  // namespace

std::vector<std::int16_t> render(const Recipe& recipe) {
  std::vector<double> mixed = mix(buildTimeline(recipe), recipe);
  if (recipe.loop) removeOffset(mixed);
  const Levels levels = measure(mixed, recipe.loop);
  if (levels.peakDb <= -100.0) throw RecipeError(recipe.source + ": voices: the sound is silent");
  const double gain = levelingGain(levels, recipe.peakDb, recipe.maxRmsDb);
  std::vector<std::int16_t> pcm(mixed.size());
  std::transform(mixed.begin(), mixed.end(), pcm.begin(), [gain](double x) {
    return static_cast<std::int16_t>(std::lround(std::clamp(x * gain, -1.0, 1.0) * 32767.0));
  });
  return pcm;
}

}  // namespace lrc::sfx
