#include "common/log.hpp"

#include <cstdio>

namespace lrc {

EventLog& eventLog() {
    static EventLog log;
    return log;
}

namespace {
constexpr std::size_t kMaxEntries = 20000;
}  // namespace

void EventLog::add(std::string kind, std::string text) {
    LogEntry e{clock ? clock() : 0.0, std::move(kind), std::move(text)};
    if (echoErrors && (e.kind == "error" || e.kind == "debug"))
        std::fprintf(stderr, "[%s] %s\n", e.kind.c_str(), e.text.c_str());
    if (listener) listener(e);
    entries_.push_back(std::move(e));
    // A long session must not grow: a whole game of sounds and loads is some 1200 entries.
    if (entries_.size() >= kMaxEntries) {
        entries_.erase(entries_.begin(), entries_.begin() + kMaxEntries / 2);
        dropped_ += kMaxEntries / 2;
    }
}

void EventLog::errorOnce(const std::string& key, const std::string& text) {
    if (reported_.insert(key).second) error(text);
}

}  // namespace lrc
