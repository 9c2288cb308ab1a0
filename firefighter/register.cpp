#include "common/registry.hpp"

namespace lrc {

void registerFirefighter(Registry& /*r*/) {}

}  // namespace lrc
