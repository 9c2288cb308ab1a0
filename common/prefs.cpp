/*
 * Keeps integers in a map and mirrors them to a JSON file. The constructor loads the file once;
 * from then on reads are served from memory, and a change rewrites the whole file through save and
 * replaceFile. The file helpers return an empty string on success or a message on failure, which
 * save records in unsaved_ and load passes to setAside. Messages end up in report, which uses the
 * logger shared by the process, or stderr.
 */
#include "prefs.hpp"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace lrc {
namespace {

Prefs::Logger& logger() {
    static Prefs::Logger instance;
    return instance;
}

void report(const fs::path& file, const std::string& reason) {
    const std::string line = "prefs: " + file.string() + ": " + reason;
    if (logger()) logger()(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}

// Must run straight after the failing call, before another call can overwrite errno.
std::string lastError(const std::string& what) {
    return what + ": " + std::generic_category().message(errno);
}

fs::path folderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// A save killed midway leaves "<name>.tmp-<pid>" behind.
bool isTempOf(const fs::path& file, const std::string& candidate) {
    const std::string prefix = file.filename().string() + ".tmp-";
    // With prefs.json as the file, prefs.json.tmp-123 matches, while prefs.json.tmp- and
    // prefs.json.tmp-12a are left alone.
    return candidate.size() > prefix.size() && candidate.starts_with(prefix) &&
           candidate.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

void removeStaleTemps(const fs::path& file) {
    std::error_code ec;
    for (fs::directory_iterator it(folderOf(file), ec), end; !ec && it != end; it.increment(ec))
        if (isTempOf(file, it->path().filename().string())) fs::remove(it->path(), ec);
}

// Returns an empty string on success, else what went wrong.
std::string readAll(int fd, std::string& out) {
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) return {};
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return lastError("cannot read");
        out.append(buf, static_cast<std::size_t>(n));
    }
}

std::string writeAll(int fd, const std::string& text) {
    // write may take only part of the text: if 4 of 10 bytes go out, done becomes 4 and the next
    // round sends the other 6.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return lastError("cannot write");
        done += static_cast<std::size_t>(n);
    }
    return {};
}

// Temporary file, fsync, rename over, fsync the folder: a crash at any point leaves
// either the old or the new file, and a finished call survives a power cut.
std::string replaceFile(const fs::path& file, const std::string& text) {
    fs::path tmp = file;
    // Being in the same folder keeps the rename within one filesystem, and the process id keeps
    // two processes off the same temporary file.
    tmp += ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return lastError("cannot create " + tmp.string());
    std::string err = writeAll(fd, text);
    // The data must reach the disk before the rename, or a power cut could leave the real name on
    // an incomplete file. Later steps don't overwrite the first error.
    if (err.empty() && ::fsync(fd) != 0) err = lastError("cannot sync");
    if (::close(fd) != 0 && err.empty()) err = lastError("cannot close");
    if (err.empty() && ::rename(tmp.c_str(), file.c_str()) != 0) err = lastError("cannot rename");
    if (!err.empty()) {
        ::unlink(tmp.c_str());
        return err;
    }
    const int dir = ::open(folderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, but the non-empty result still sets unsaved_, so the
    // next setInt writes again.
    if (dir < 0) return lastError("saved, but cannot open folder to sync");
    if (::fsync(dir) != 0) err = lastError("saved, but cannot sync folder");
    ::close(dir);
    return err;
}

std::optional<int> asInt(const nlohmann::json& v) {
    // Unsigned comes first because is_number_integer is true for unsigned values too. 3000000000
    // exceeds INT_MAX (2147483647) and gives nullopt, as does 1.0, which is a float.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(INT_MAX)) return static_cast<int>(u);
    } else if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i >= INT_MIN && i <= INT_MAX) return static_cast<int>(i);
    }
    return std::nullopt;
}

// The file is JSON, so a key must be valid UTF-8 to be saved.
bool savable(const std::string& key) {
    // dump throws on invalid UTF-8; trying it here keeps such a key out of the map, where it would
    // make every later save throw.
    try {
        (void)nlohmann::json(key).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

}  // namespace

Prefs::Prefs(fs::path file) : file_(std::move(file)) { load(); }

int Prefs::getInt(const std::string& key, int def) const {
    const auto it = values_.find(key);
    return it == values_.end() ? def : it->second;
}

void Prefs::setInt(const std::string& key, int value) {
    if (!savable(key)) return report(file_, "key not stored: not valid UTF-8");
    const auto [it, added] = values_.try_emplace(key, value);
    // Setting an existing key to the value it already has skips the disk, unless the last save
    // failed; a new key goes on to save.
    if (!added && it->second == value && !unsaved_) return;
    it->second = value;
    save();
}

bool Prefs::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void Prefs::deleteKey(const std::string& key) {
    if (values_.erase(key) != 0) save();
}

std::map<std::string, int> Prefs::all() const { return values_; }

void Prefs::setLogger(Logger l) { logger() = std::move(l); }

fs::path Prefs::defaultDir() {
    fs::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* pw = ::getpwuid(::getuid());
            home = pw ? pw->pw_dir : ".";
        }
        base = fs::path(home) / ".local" / "share";
    }
    const fs::path dir = base / "LittleRescueCrew";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) report(dir, "cannot create folder: " + ec.message());
    return dir;
}

void Prefs::load() {
    removeStaleTemps(file_);
    // Non-blocking, so a FIFO put in its place cannot hang the start-up.
    const int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // A file that doesn't exist is the normal first run, so it isn't reported.
        if (errno != ENOENT) setAside(lastError("cannot open"));
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
        ::close(fd);
        return report(file_, "not a regular file; left alone, starting empty");
    }
    std::string text;
    const std::string err = readAll(fd, text);
    ::close(fd);
    if (!err.empty()) return setAside(err);

    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return setAside("not valid JSON");
    if (!doc.is_object()) return setAside("not a JSON object");
    for (const auto& [key, value] : doc.items()) {
        // A bad value costs only its own key. Since save writes just the map, that key drops out
        // of the file at the next successful save unless it is set again.
        if (const auto n = asInt(value)) values_[key] = *n;
        else report(file_, "key " + nlohmann::json(key).dump() + " skipped: not an int");
    }
}

void Prefs::save() {
    const std::string err = replaceFile(file_, nlohmann::json(values_).dump(2) + "\n");
    unsaved_ = !err.empty();
    if (unsaved_) report(file_, "not saved: " + err);
}

void Prefs::setAside(const std::string& reason) {
    // Moving the file away keeps the next save from overwriting it; an earlier .corrupt file is
    // replaced by the rename.
    fs::path aside = file_;
    aside += ".corrupt";
    if (::rename(file_.c_str(), aside.c_str()) == 0)
        report(file_, reason + "; moved to " + aside.string() + ", starting empty");
    else
        report(file_, reason + "; starting empty (" + lastError("cannot move it aside") + ")");
}

}  // namespace lrc
