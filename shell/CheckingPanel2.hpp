// Picks the stomach panel or the common panel by the current ambulance case.
#pragma once

#include "common/component.hpp"

namespace lrc {

class CheckingPanel2 : public Behaviour<CheckingPanel2> {
public:
    static constexpr const char* kTypeName = "CheckingPanel2";

    Obj stomachPanel, commonPanel;

    static void describe(Describe<CheckingPanel2>& d);
    void start() override;
};

}  // namespace lrc
