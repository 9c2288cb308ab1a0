// The run's event log: scene loads, sound operations, opened addresses, quits,
// debug lines and content errors, in order and with game time. The automation
// interface reads it; errors also go to stderr.
#pragma once

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace lrc {

struct LogEntry {
    double t = 0;          ///< unscaled seconds since the engine started
    std::string kind;      ///< "load", "sound", "url", "quit", "debug", "error"
    std::string text;      ///< scene name, sound operation, address or message
};

class EventLog {
public:
    void add(std::string kind, std::string text);
    /// One error line; the same key is reported only once per run.
    void errorOnce(const std::string& key, const std::string& text);
    /// Counts `key` as reported: a later errorOnce with it stays silent.
    void markReported(const std::string& key) { reported_.insert(key); }
    void error(const std::string& text) { add("error", text); }
    void debug(const std::string& text) { add("debug", text); }

    /// The entries still held: the oldest go once there are many (see end()).
    const std::vector<LogEntry>& entries() const { return entries_; }
    /// How many entries the run has logged so far, dropped ones included: a position that
    /// stays valid as old entries go. entries()[pos - dropped()] is the entry at pos.
    std::size_t end() const { return dropped_ + entries_.size(); }
    std::size_t dropped() const { return dropped_; }
    void clear() { entries_.clear(); reported_.clear(); dropped_ = 0; }

    std::function<double()> clock;                   ///< set by the engine
    bool echoErrors = true;                          ///< print errors to stderr
    std::function<void(const LogEntry&)> listener;   ///< optional observer

private:
    std::vector<LogEntry> entries_;
    std::unordered_set<std::string> reported_;
    std::size_t dropped_ = 0;
};

/// The process-wide log (one engine per process).
EventLog& eventLog();

inline void logError(const std::string& text) { eventLog().error(text); }
inline void logErrorOnce(const std::string& key, const std::string& text) {
    eventLog().errorOnce(key, text);
}
inline void logDebug(const std::string& text) { eventLog().debug(text); }

}  // namespace lrc
