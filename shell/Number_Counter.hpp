// A text that counts up from 1, one step every 0.06 s, to one above its target.
#pragma once

#include "common/component.hpp"
#include "common/ui.hpp"

namespace lrc {

class Number_Counter : public Behaviour<Number_Counter> {
public:
    static constexpr const char* kTypeName = "Number_Counter";

    CRef<Text> countText;        ///< the text that shows the count
    float countdownValue = 0;    ///< target; the last value shown is the first whole number above it

    static void describe(Describe<Number_Counter>& d);

    void start() override { startSequence(count()); }

private:
    Seq count();
    float currCountdownValue = 0;
};

}  // namespace lrc
