/*
 * Runs a sequence that rewrites a text with a growing number until the number has passed the
 * target.
 */
#include "shell/Number_Counter.hpp"

#include <cmath>
#include <cstdio>

namespace lrc {

namespace {
// Whole numbers without decimals, others as the shortest usual form.
std::string formatNumber(float v) {
    char buf[32];
    double d = v;
    // The bound keeps "%.0f" inside the 32 characters of buf; larger values and infinity take
    // "%g".
    bool whole = std::floor(d) == d && std::fabs(d) < 1e15;
    std::snprintf(buf, sizeof buf, whole ? "%.0f" : "%g", d);
    return buf;
}
}  // namespace

void Number_Counter::describe(Describe<Number_Counter>& d) {
    d.field("countText", &Number_Counter::countText).field("countdownValue", &Number_Counter::countdownValue);
}

Seq Number_Counter::count() {
    // The test comes before the step: target 3 passes at 0, 1, 2 and 3 and shows 1, 2, 3, 4. A
    // negative target leaves the text untouched.
    while (currCountdownValue <= countdownValue) {
        co_await wait(0.06f);
        currCountdownValue += 1;
        countText->text = formatNumber(currCountdownValue);
    }
}

}  // namespace lrc
