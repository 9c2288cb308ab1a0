#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace lrc {

/// Persistent integers by case-sensitive string key, kept in one small JSON file.
/// Every change is saved at once, atomically and durably. One Prefs per file; main thread only.
class Prefs {
public:
    /// Receives one line per problem, "prefs: <file>: <reason>"; an empty function restores the default (stderr).
    using Logger = std::function<void(const std::string&)>;

    /// Name of the store's file inside its folder.
    static constexpr const char* fileName = "prefs.json";

    /// Loads file; missing means empty, unreadable or corrupt is renamed to <file>.corrupt and the store starts empty.
    explicit Prefs(std::filesystem::path file);

    /// Value stored under key, or def (default 0) if the key was never written.
    int getInt(const std::string& key, int def = 0) const;
    /// Stores value and saves; a failed save is logged and the value is kept in memory for the next save.
    void setInt(const std::string& key, int value);
    /// Whether key holds a value.
    bool hasKey(const std::string& key) const;
    /// Removes key and saves; nothing happens if it is absent.
    void deleteKey(const std::string& key);
    /// Every key and its value.
    std::map<std::string, int> all() const;
    /// The file this store keeps.
    const std::filesystem::path& file() const { return file_; }

    /// Sets the process-wide logger for later loads and saves.
    static void setLogger(Logger logger);
    /// $XDG_DATA_HOME/LittleRescueCrew (absolute XDG_DATA_HOME only), else ~/.local/share/LittleRescueCrew; created if absent.
    static std::filesystem::path defaultDir();

private:
    void load();
    void save();
    void setAside(const std::string& reason);

    std::filesystem::path file_;
    std::map<std::string, int> values_;
    bool unsaved_ = false;  // last save failed: the next change retries even if its value is the same
};

}  // namespace lrc
