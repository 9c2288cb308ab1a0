#pragma once

#include <cstdint>
#include <vector>

#include "voice.hpp"

namespace lrc::sfx {

// A voice ready to play: its notes and retriggers unfolded into plain events.
struct Event {
  Voice voice;
  double start = 0.0;
  std::uint64_t seed = 1;
};

struct Timeline {
  std::vector<Event> timed;
  std::vector<Event> held;
};

Timeline buildTimeline(const Recipe& recipe);

// Seconds from the start of the sound to the end of its last event.
double timelineEnd(const Timeline& timeline);

}  // namespace lrc::sfx
