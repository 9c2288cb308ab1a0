#include "common/registry.hpp"
#include "firefighter/ApplicatorListener_firefighter2.hpp"

namespace lrc {

void registerFirefighter(Registry& r) {
    r.add<ApplicatorListener_firefighter2>();
}

}  // namespace lrc
