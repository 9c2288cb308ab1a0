// Counter-clockwise spinner: the fire truck's wheels turning backward.
#pragma once

#include "shell/Spinner.hpp"

namespace lrc {

class Rotator1 : public Spinner<Rotator1, +1> {
public:
    static constexpr const char* kTypeName = "Rotator1";
};

extern template class Spinner<Rotator1, +1>;

}  // namespace lrc
