/*
 * Opens addresses in a browser, passes resolution changes and scene preparation on to the display,
 * and reads the game's settings. For an address, `launch` tries a browser tab first; otherwise
 * `openUrlCommand` builds the argument list and `spawnDetached` runs it in a process of its own.
 * `loadAppConfig` starts from defaults and replaces each one only with a value of the right kind,
 * so a faulty entry costs just that entry.
 */
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

#include "common/log.hpp"
#include "platform/display.hpp"
#include "platform/svg.hpp"
#include "platform/web_loop.hpp"

namespace lrc {

// --- opening addresses -----------------------------------------------------------

std::vector<std::string> openUrlCommand(const std::string& url, const std::string& opener) {
    // The address is a single argument and reaches execvp without a shell, so characters such as &
    // or ; in it have no special meaning. An empty list means there is nothing to start.
    if (opener.empty() || !isOpenableUrl(url)) return {};
    return {opener, url};
}

bool spawnDetached(const std::vector<std::string>& argv, std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    if (argv.empty()) return fail("nothing to start");
    // Everything the children need is made before fork: after it only exec-safe calls.
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int pipefd[2];
    // Close-on-exec is what signals success: a working exec closes the last write end and the read
    // below meets the end of the pipe. Without it the parent would wait until the opener itself
    // ended.
    if (pipe2(pipefd, O_CLOEXEC) != 0) return fail(std::strerror(errno));
    pid_t child = fork();
    if (child < 0) {
        int err = errno;
        close(pipefd[0]);
        close(pipefd[1]);
        return fail(std::strerror(err));
    }
    if (child == 0) {
        // The middle process exits at once, so the opener is never a zombie of ours.
        close(pipefd[0]);
        // The middle process reports by its exit code whether this second fork worked. The
        // grandchild is then an orphan, so the system reaps it and not the game.
        pid_t grandchild = fork();
        if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
        setsid();
        int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, STDIN_FILENO);
            dup2(devnull, STDOUT_FILENO);
            // When the descriptor is itself 0, 1 or 2 it now serves as a standard stream and must
            // stay open.
            if (devnull > STDERR_FILENO) close(devnull);
        }
        execvp(args[0], args.data());
        int err = errno;
        ssize_t n = write(pipefd[1], &err, sizeof err);
        (void)n;
        // _exit skips the exit handlers and the buffered output copied from the game, which must
        // not run or be written twice.
        _exit(127);
    }
    // The parent's own write end has to go before the read, or the end of the pipe would not come.
    close(pipefd[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    // The exec's result: the pipe closes on success, or carries errno.
    int err = 0;
    ssize_t n;
    while ((n = read(pipefd[0], &err, sizeof err)) < 0 && errno == EINTR) {}
    close(pipefd[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return fail("fork failed");
    // Nothing read means the exec worked; a whole int is the errno of one that failed.
    if (n == static_cast<ssize_t>(sizeof err)) return fail(std::strerror(err));
    return true;
}

// --- SdlPlatform -----------------------------------------------------------------

SdlPlatform::SdlPlatform() : SdlPlatform(nullptr) {}

SdlPlatform::SdlPlatform(Display* display) : display_(display) {
    const char* off = std::getenv("LRC_NO_BROWSER");
    if (off && *off && std::strcmp(off, "0") != 0) launchBrowser = false;
}

void SdlPlatform::launch(const std::string& url) {
    Display* d = display_ ? display_ : Display::current();
    // Headless runs are tests and scripts: the address is in the event log, no browser starts.
    if (!launchBrowser || (d && d->headless())) return;
    if (openInBrowserTab(url)) return;
    auto argv = openUrlCommand(url, opener);
    if (argv.empty()) return;
    std::string why;
    if (!spawnDetached(argv, &why)) logError("could not open address with " + opener + " (" + why + "): " + url);
}

void SdlPlatform::setResolution(int w, int h, bool fullscreen) {
    Platform::setResolution(w, h, fullscreen);
    if (Display* d = display_ ? display_ : Display::current()) d->applyResolution(w, h, fullscreen);
}

void SdlPlatform::prepareScene(const std::string& name) {
    if (display_) display_->prepareScene(engine(), name);
}

Vec2 SdlPlatform::spriteNativeSize(const std::string& path) {
    const SvgSource& s = svgSource(path);
    return s.ok() ? s.size : Vec2{};
}

// --- configuration -----------------------------------------------------------------

std::string fileUrl(const std::filesystem::path& absolute) {
    std::string out = "file://", path = absolute.generic_string();
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = std::min(path.find('/', start), path.size());
        out += urlEncode(path.substr(start, end - start));
        if (end < path.size()) out += '/';
        start = end + 1;
    }
    return out;
}

AppConfig loadAppConfig(const std::filesystem::path& contentDir) {
    AppConfig c;
    std::error_code ec;
    auto dir = std::filesystem::absolute(contentDir, ec).lexically_normal();
    c.privacyUrl = fileUrl(dir / "privacy.html");
    auto file = dir / "config.json";
    if (!std::filesystem::exists(file, ec)) return c;
    std::ifstream in(file);
    // Without exceptions a syntax error yields a discarded value, tested next; the last argument
    // lets the file hold comments.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false, true);
    if (j.is_discarded() || !j.is_object()) {
        logError("config: " + file.string() + ": not a JSON object; defaults used");
        return c;
    }
    for (auto [key, field] : {std::pair{"appId", &c.appId}, {"privacyUrl", &c.privacyUrl}, {"storeUrl", &c.storeUrl}}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        if (it->is_string()) *field = it->get<std::string>();
        else logError("config: " + file.string() + ": \"" + key + "\" is not a string; default kept");
    }
    if (auto it = j.find("textureBudgetMiB"); it != j.end()) {
        // The range is tested on the JSON number before it becomes an int, so a huge value cannot
        // wrap into the range. 64 passes, 64.0 does not.
        if (it->is_number_integer() && *it >= 8 && *it <= 4096) c.textureBudgetMiB = it->get<int>();
        else logError("config: " + file.string() + ": \"textureBudgetMiB\" is not a whole number from 8 to 4096; default kept");
    }
    return c;
}

}  // namespace lrc
