#include "common/registry.hpp"

namespace lrc {

void registerShell(Registry& /*r*/) {}

}  // namespace lrc
