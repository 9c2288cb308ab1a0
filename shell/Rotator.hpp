// Clockwise spinner (wheels, fans).
#pragma once

#include "shell/Spinner.hpp"

namespace lrc {

class Rotator : public Spinner<Rotator, -1> {
public:
    static constexpr const char* kTypeName = "Rotator";
};

extern template class Spinner<Rotator, -1>;

}  // namespace lrc
