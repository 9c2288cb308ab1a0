/*
 * Turns a progress value from 0 to 1 into an eased one, using a table of curve functions indexed
 * by the Ease number. ease() pins both ends and calls the curve only for values strictly between
 * them, so the curves can rely on that range. Names and numbers are resolved through the same
 * table, which is why its order must follow the enum.
 */
#include "ease.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <numbers>

namespace lrc {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Each family is written once as its "in" curve; out and in-out are mirrored from it.
float inQuad(float t) { return t * t; }
float inCubic(float t) { return t * t * t; }
float inQuart(float t) { return t * t * t * t; }
float inQuint(float t) { return t * t * t * t * t; }
float inSine(float t) { return 1 - std::cos(t * kPi / 2); }
// Gives 2^-10, about 0.001, at t = 0, so the exact 0 comes from ease().
float inExpo(float t) { return std::exp2(10 * (t - 1)); }
float inCirc(float t) { return 1 - std::sqrt(1 - t * t); }
float linear(float t) { return t; }

// Four parabolas that meet at height 1. At t = 2 / d the second one has t - 1.5 / d = 0.5 / d, and
// k * 0.25 / d² + 0.75 = 0.25 + 0.75 = 1. The added constants are the low points of the bounces.
float outBounce(float t) {
    constexpr float k = 7.5625f, d = 2.75f;
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return k * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return k * t * t + 0.9375f; }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}
// Here the "out" form is the written one and "in" is its mirror, so that inOutOf can take it like
// the other families.
float inBounce(float t) { return 1 - outBounce(1 - t); }

// Negative until t = overshoot / (overshoot + 1), about 0.63 for kBack, then climbs to 1.
float back(float t, float overshoot) { return t * t * ((overshoot + 1) * t - overshoot); }

float elastic(float t, float period) {
    const float u = t - 1;
    return -std::exp2(10 * u) * std::sin((u - period / 4) * 2 * kPi / period);
}

template <float (*In)(float)>
float outOf(float t) { return 1 - In(1 - t); }

// The first half plays In at double speed and half height, the second half its mirror. With
// inQuad, 0.25 gives 0.125 and 0.75 gives 0.875.
template <float (*In)(float)>
float inOutOf(float t) { return t < 0.5f ? In(2 * t) / 2 : 1 - In(2 - 2 * t) / 2; }

// Overshoots early, then settles on 1 with a dying wobble.
float spring(float t) {
    return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
}

// Shakes out from 0 and dies away; swings by at most about 0.6.
float punch(float t) {
    constexpr float period = 0.3f;
    return std::exp2(-10 * t) * std::sin(t * 2 * kPi / period);
}

// The in-out forms of back and elastic are wider than their in forms, as in Penner's originals.
constexpr float kBack = 1.70158f, kBackWide = kBack * 1.525f;
constexpr float kElastic = 0.3f, kElasticWide = 0.45f;
// Plain functions, not float template parameters, so every compiler we build with takes them.
float inBack(float t) { return back(t, kBack); }
float inBackWide(float t) { return back(t, kBackWide); }
float inElastic(float t) { return elastic(t, kElastic); }
float inElasticWide(float t) { return elastic(t, kElasticWide); }

struct Curve {
    const char* name;
    float (*fn)(float);
};

constexpr Curve kCurves[] = {
    {"easeInQuad", inQuad}, {"easeOutQuad", outOf<inQuad>}, {"easeInOutQuad", inOutOf<inQuad>},
    {"easeInCubic", inCubic}, {"easeOutCubic", outOf<inCubic>}, {"easeInOutCubic", inOutOf<inCubic>},
    {"easeInQuart", inQuart}, {"easeOutQuart", outOf<inQuart>}, {"easeInOutQuart", inOutOf<inQuart>},
    {"easeInQuint", inQuint}, {"easeOutQuint", outOf<inQuint>}, {"easeInOutQuint", inOutOf<inQuint>},
    {"easeInSine", inSine}, {"easeOutSine", outOf<inSine>}, {"easeInOutSine", inOutOf<inSine>},
    {"easeInExpo", inExpo}, {"easeOutExpo", outOf<inExpo>}, {"easeInOutExpo", inOutOf<inExpo>},
    {"easeInCirc", inCirc}, {"easeOutCirc", outOf<inCirc>}, {"easeInOutCirc", inOutOf<inCirc>},
    {"linear", linear},
    {"spring", spring},
    {"easeInBounce", inBounce}, {"easeOutBounce", outBounce}, {"easeInOutBounce", inOutOf<inBounce>},
    {"easeInBack", inBack}, {"easeOutBack", outOf<inBack>},
    {"easeInOutBack", inOutOf<inBackWide>},
    {"easeInElastic", inElastic}, {"easeOutElastic", outOf<inElastic>},
    {"easeInOutElastic", inOutOf<inElasticWide>},
    {"punch", punch},
};
// Catches a missing or extra row, but not two rows that are swapped.
static_assert(std::size(kCurves) == static_cast<std::size_t>(Ease::Punch) + 1);

const Curve* find(Ease e) {
    const int n = static_cast<int>(e);
    return n >= 0 && n < static_cast<int>(std::size(kCurves)) ? &kCurves[n] : nullptr;
}

bool sameLetters(std::string_view a, std::string_view b) {
    // The characters are taken as unsigned because std::tolower is undefined for negative values
    // other than EOF.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

std::string_view withoutEase(std::string_view s) {
    if (s.size() > 4 && sameLetters(s.substr(0, 4), "ease")) s.remove_prefix(4);
    return s;
}

}  // namespace

// The test is written as !(t > 0) because a comparison with NaN is false, which sends NaN to 0 as
// well.
float ease(Ease e, float t) {
    // Ends are pinned so a finished tween lands exactly; expo and elastic only come close.
    if (!(t > 0)) return 0;
    if (t >= 1) return e == Ease::Punch ? 0 : 1;
    const Curve* c = find(e);
    return c ? c->fn(t) : t;
}

// std::lerp is exact at 0 and 1 and extrapolates beyond them, so overshooting curves pass start or
// end.
float easeValue(Ease e, float start, float end, float t) {
    return std::lerp(start, end, ease(e, t));
}

const char* easeName(Ease e) {
    const Curve* c = find(e);
    return c ? c->name : "unknown";
}

std::optional<Ease> easeFromName(std::string_view name) {
    // The prefix is dropped on both sides, so "easeLinear" finds "linear" too.
    const std::string_view wanted = withoutEase(name);
    for (int i = 0; i < static_cast<int>(std::size(kCurves)); ++i)
        if (sameLetters(withoutEase(kCurves[i].name), wanted)) return static_cast<Ease>(i);
    return std::nullopt;
}

std::optional<Ease> easeFromNumber(int n) {
    if (!find(static_cast<Ease>(n))) return std::nullopt;
    return static_cast<Ease>(n);
}

}  // namespace lrc
