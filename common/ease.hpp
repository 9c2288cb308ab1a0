#pragma once

#include <optional>
#include <string_view>

namespace lrc {

/// Easing curve; the numbers (0..32) are the ones scene files store.
enum class Ease : int {
    InQuad = 0, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    Linear = 21,
    Spring = 22,
    InBounce, OutBounce, InOutBounce,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    Punch = 32,
};

/// Curve at t (0..1, clamped; NaN reads as 0): exactly 0 at t=0 and 1 at t=1 (Punch: 0 at both); spring, back, elastic and punch leave 0..1 between. A value outside 0..32 is linear.
float ease(Ease e, float t);

/// start..end along e at t (0..1, clamped): exactly start at t=0 and end at t=1; Punch swings by end-start and is back at start at t=1.
float easeValue(Ease e, float start, float end, float t);

/// Canonical name ("easeInQuad" .. "linear", "spring" .. "punch"); "unknown" outside 0..32.
const char* easeName(Ease e);

/// Curve by name, case-insensitive, "ease" prefix optional ("easeOutBounce", "OutBounce", "LINEAR"); nullopt if none matches.
std::optional<Ease> easeFromName(std::string_view name);

/// Curve by its number 0..32; nullopt outside.
std::optional<Ease> easeFromNumber(int n);

}  // namespace lrc
