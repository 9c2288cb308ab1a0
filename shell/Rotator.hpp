// Clockwise spinner (wheels, fans).
#pragma once

#include "shell/Spinner.hpp"

namespace lrc {

class Rotator : public Spinner<Rotator, -1> {
public:
    static constexpr const char* kTypeName = "Rotator";
};

}  // namespace lrc
