/*
 * Checks the easing curves through their numbers, their names and the values they return. One
 * group of tests walks all curve numbers and holds each curve to shared rules: exact end values,
 * no jumps, and a name that leads back to the same curve. Another compares chosen points with
 * values worked out beforehand, and looks at the curves that leave the range 0..1. The rest covers
 * scaling between two values and odd input such as times out of range, NaN, unknown curve numbers
 * and misspelt names.
 */
#include "common/ease.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace lrc {
namespace {

// Valid numbers run from 0 to 32. Adding a curve means raising this count, since the round-trip
// test expects the number right after the last curve to be refused.
constexpr int kCurveCount = 33;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int n = 0; n < kCurveCount; ++n) {
        // Dereferenced without a check, which relies on all numbers below the count being valid;
        // NamesAndNumbersRoundTrip asserts that.
        const Ease e = *easeFromNumber(n);
        SCOPED_TRACE(easeName(e));
        EXPECT_EQ(ease(e, 0), 0.0f);
        // Compared exactly, not nearly, so that an animation finishes on its target value. Punch
        // is the exception: it swings out and returns to where it began.
        EXPECT_EQ(ease(e, 1), e == Ease::Punch ? 0.0f : 1.0f);
        EXPECT_EQ(easeValue(e, 0.1f, 0.3f, 0), 0.1f);
        // 0.1 and 0.3 have no exact binary form, so computing start plus difference could miss the
        // end by a rounding error. The end value itself is demanded.
        EXPECT_EQ(easeValue(e, 0.1f, 0.3f, 1), e == Ease::Punch ? 0.1f : 0.3f);
        // No curve may jump or produce NaN between its ends.
        float prev = 0;
        // Samples the curve in steps of a thousandth. Neighbouring samples may differ by less than
        // 0.1, which leaves room for steep curves but catches a gap where two pieces of a curve
        // meet.
        for (int i = 1; i <= 1000; ++i) {
            const float t = static_cast<float>(i) / 1000;
            const float v = ease(e, t);
            ASSERT_TRUE(std::isfinite(v)) << "t=" << t;
            EXPECT_LT(std::fabs(v - prev), 0.1f) << "t=" << t;
            prev = v;
        }
    }
}

TEST(Ease, KnownValues) {
    struct Case { Ease e; float t; float want; };
    // Several rows follow from each other. OutBounce at 0.5 is 0.765625, so InBounce is 1 -
    // 0.765625 = 0.234375, and InOutBounce at 0.25 is half of that, 0.1171875. The row at 1 / 2.75
    // sits on the seam between the first two arcs of the bounce, where the curve touches 1.
    const Case cases[] = {
        {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.5f, 0.5f},     {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},     {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},    {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InSine, 0.5f, 0.2928932f},   {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.5f, 0.5f},      {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.1339746f},   {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InOutCirc, 0.5f, 0.5f},
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::Spring, 0.5f, 1.0510158f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::OutBounce, 1 / 2.75f, 1.0f},
        {Ease::InBounce, 0.5f, 0.234375f},  {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InElastic, 0.5f, -0.015625f}, {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.5f, 0.5f},   {Ease::InOutElastic, 0.25f, 0.0119694f},
        {Ease::Punch, 0.075f, 0.5946036f},  {Ease::Punch, 0.15f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ease(c.e, c.t), c.want, 1e-5f) << easeName(c.e) << " t=" << c.t;
}

TEST(Ease, OvershootingCurvesLeaveTheRange) {
    float inBackMin = 0, outBackMax = 0, springMax = 0;
    for (int i = 0; i <= 100; ++i) {
        const float t = static_cast<float>(i) / 100;
        inBackMin = std::min(inBackMin, ease(Ease::InBack, t));
        outBackMax = std::max(outBackMax, ease(Ease::OutBack, t));
        springMax = std::max(springMax, ease(Ease::Spring, t));
        // Leaves out t = 0, where the curve is exactly 0, and the later part, where it has to
        // climb back up to 1.
        if (t > 0 && t < 0.5f) {
            EXPECT_LT(ease(Ease::InBack, t), 0.0f) << "t=" << t;
        }
    }
    EXPECT_NEAR(inBackMin, -0.1f, 0.01f);
    EXPECT_NEAR(outBackMax, 1.1f, 0.01f);
    EXPECT_GT(springMax, 1.05f);
}

TEST(Ease, ValueScalesTheCurveAndClampsTime) {
    // A rising and a falling range reach the same number: 10 + 10 * 0.75 and 20 - 10 * 0.25 are
    // both 17.5.
    EXPECT_FLOAT_EQ(easeValue(Ease::OutQuad, 10, 20, 0.5f), 17.5f);
    EXPECT_FLOAT_EQ(easeValue(Ease::InQuad, 20, 10, 0.5f), 17.5f);
    EXPECT_FLOAT_EQ(easeValue(Ease::Punch, 2, 5, 0.075f), 2 + 3 * 0.5946036f);
    // InCirc takes a square root of 1 - t * t, so an unclamped time of 1.5 would give NaN. Times
    // outside 0..1 must give the nearer end, and a NaN time gives the start value.
    EXPECT_EQ(easeValue(Ease::InCirc, 3, 7, -0.5f), 3.0f);
    EXPECT_EQ(easeValue(Ease::InCirc, 3, 7, 1.5f), 7.0f);
    EXPECT_EQ(easeValue(Ease::InCirc, 3, 7, NAN), 3.0f);
    // A curve number that does not exist falls back to linear, so 0.3 comes back unchanged.
    EXPECT_FLOAT_EQ(ease(static_cast<Ease>(99), 0.3f), 0.3f);
}

TEST(Ease, NamesAndNumbersRoundTrip) {
    std::set<std::string> names;
    for (int n = 0; n < kCurveCount; ++n) {
        const auto e = easeFromNumber(n);
        ASSERT_TRUE(e.has_value()) << n;
        EXPECT_EQ(static_cast<int>(*e), n);
        EXPECT_EQ(easeFromName(easeName(*e)), e) << easeName(*e);
        names.insert(easeName(*e));
    }
    // A set drops duplicates, so a full count proves that no two curves share a name.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kCurveCount));
    EXPECT_STREQ(easeName(Ease::InOutBounce), "easeInOutBounce");
    EXPECT_STREQ(easeName(Ease::Linear), "linear");
    EXPECT_STREQ(easeName(static_cast<Ease>(33)), "unknown");
    EXPECT_EQ(easeFromNumber(-1), std::nullopt);
    EXPECT_EQ(easeFromNumber(kCurveCount), std::nullopt);
}

TEST(Ease, NameSpellings) {
    struct Case { const char* name; std::optional<Ease> want; };
    // Case is ignored and one leading "ease" may be left out, but the rest must match in full.
    // Blanks, extra letters, a doubled prefix, a bare "ease" and digits are all refused rather
    // than matched to something close.
    const Case cases[] = {
        {"easeInQuad", Ease::InQuad},   {"InQuad", Ease::InQuad},   {"EASEINQUAD", Ease::InQuad},
        {"inoutbounce", Ease::InOutBounce}, {"easeOutElastic", Ease::OutElastic},
        {"linear", Ease::Linear},       {"Linear", Ease::Linear},   {"easeLinear", Ease::Linear},
        {"spring", Ease::Spring},       {"PUNCH", Ease::Punch},     {"easeInOutSine", Ease::InOutSine},
        {"", std::nullopt},             {"ease", std::nullopt},     {"quad", std::nullopt},
        {"easeInQuadX", std::nullopt},  {" InQuad", std::nullopt},  {"easeease InQuad", std::nullopt},
        {"21", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(easeFromName(c.name), c.want) << '"' << c.name << '"';
}

}  // namespace
}  // namespace lrc
