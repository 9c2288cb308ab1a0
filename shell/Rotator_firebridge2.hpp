// Clockwise spinner: the fire truck's wheels turning forward.
#pragma once

#include "shell/Spinner.hpp"

namespace lrc {

class Rotator_firebridge2 : public Spinner<Rotator_firebridge2, -1> {
public:
    static constexpr const char* kTypeName = "Rotator_firebridge2";
};

extern template class Spinner<Rotator_firebridge2, -1>;

}  // namespace lrc
