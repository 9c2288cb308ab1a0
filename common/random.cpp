/*
 * Hands out numbers from one generator per stream name, created from the shared seed at that
 * name's first draw and then kept, so order matters within a stream but not across streams.
 */
#include "common/random.hpp"

#include <map>
#include <random>
#include <string>

namespace lrc {

namespace {
struct Streams {
    unsigned long long seed = 1;
    std::map<std::string, std::mt19937_64, std::less<>> byName;
};
Streams& streams() {
    static Streams s;
    return s;
}
}  // namespace

void seedRandom(unsigned long long seed) {
    streams().seed = seed;
    // Dropping the generators makes each name reseed from the new value at its next draw.
    streams().byName.clear();
}

int randomBelow(std::string_view stream, int n) {
    if (n < 1) return 0;
    Streams& s = streams();
    auto it = s.byName.find(stream);
    if (it == s.byName.end()) {
        // The stream's name mixed into the seed: streams of one run differ from each other.
        std::seed_seq seq{static_cast<unsigned>(s.seed), static_cast<unsigned>(s.seed >> 32),
                          static_cast<unsigned>(std::hash<std::string_view>{}(stream))};
        it = s.byName.emplace(std::string(stream), std::mt19937_64(seq)).first;
    }
    return static_cast<int>(it->second() % static_cast<unsigned long long>(n));
}

}  // namespace lrc
