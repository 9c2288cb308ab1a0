/*
 * Drives the frame loop and two page services in one of two builds. Under Emscripten the browser
 * calls back for each frame, while preference syncing and link opening go through optional hooks
 * on Module; elsewhere a plain loop runs and both services do nothing.
 */
#include "platform/web_loop.hpp"

#include <sys/stat.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace lrc {

#ifdef __EMSCRIPTEN__

namespace {

const std::function<bool()>* gStep = nullptr;

void browserFrame() {
    if (gStep && !(*gStep)()) {
        gStep = nullptr;
        emscripten_cancel_main_loop();
    }
}

}  // namespace

void runFrameLoop(const std::function<bool()>& step) {
    // Only the address is kept, so the function passed in must live as long as the loop runs.
    gStep = &step;
    // fps 0: one step per animation frame; true: the caller's stack stays as it is.
    emscripten_set_main_loop(browserFrame, 0, true);
}

void syncPrefsIfChanged(const std::filesystem::path& file) {
    static bool started = false;
    static ino_t lastIno = 0;
    static off_t lastSize = -1;
    struct stat st {};
    ino_t ino = 0;
    off_t size = -1;
    if (stat(file.c_str(), &st) == 0) {
        ino = st.st_ino;
        size = st.st_size;
    }
    // The first call only records a baseline. A missing file counts as inode 0 and size -1, so a
    // deletion is a change too.
    bool changed = started && (ino != lastIno || size != lastSize);
    started = true;
    lastIno = ino;
    lastSize = size;
    if (changed) EM_ASM({ if (Module.lrcSyncPrefs) Module.lrcSyncPrefs(); });
}

bool openInBrowserTab(const std::string& url) {
    EM_ASM({ if (Module.lrcOpenUrl) Module.lrcOpenUrl(UTF8ToString($0)); }, url.c_str());
    return true;
}

#else

void runFrameLoop(const std::function<bool()>& step) {
    while (step()) {}
}

void syncPrefsIfChanged(const std::filesystem::path&) {}

bool openInBrowserTab(const std::string&) { return false; }

#endif

}  // namespace lrc
