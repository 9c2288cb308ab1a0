/*
 * Keeps one process-wide map from names to reader functions; values are computed at each read, not
 * stored.
 */
#include "common/statics.hpp"

namespace lrc {

namespace {
std::map<std::string, std::function<StaticValue()>>& table() {
    // Created on first use, so static initialisers elsewhere can register in whatever order.
    static std::map<std::string, std::function<StaticValue()>> t;
    return t;
}
}  // namespace

void registerStatic(const std::string& name, std::function<StaticValue()> read) { table()[name] = std::move(read); }

std::optional<StaticValue> readStatic(const std::string& name) {
    auto it = table().find(name);
    if (it == table().end()) return std::nullopt;
    return it->second();
}

std::map<std::string, StaticValue> allStatics() {
    std::map<std::string, StaticValue> out;
    for (auto& [k, f] : table()) out[k] = f();
    return out;
}

}  // namespace lrc
