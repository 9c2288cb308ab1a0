/*
 * Vets addresses by character and scheme before handing them to the virtual launch hook, and logs
 * each open or quit request as an event first, so refused addresses appear there too.
 */
#include "common/platform.hpp"

#include <cstdio>

#include "common/log.hpp"

namespace lrc {

bool isOpenableUrl(const std::string& url) {
    for (unsigned char ch : url)
        if (ch < 0x20 || ch == 0x7f) return false;
    for (const char* scheme : {"http://", "https://", "file://"})
        if (url.rfind(scheme, 0) == 0 && url.size() > std::char_traits<char>::length(scheme)) return true;
    return false;
}

std::string urlEncode(const std::string& s) {
    std::string out;
    for (unsigned char ch : s) {
        if (std::isalnum(ch) || ch == '-' || ch == '_' || ch == '.' || ch == '~') {
            out += static_cast<char>(ch);
        } else {
            // Room for three characters and the terminator. Bytes are encoded one at a time, so a
            // space becomes %20 and a two-byte UTF-8 é becomes %C3%A9.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", ch);
            out += buf;
        }
    }
    return out;
}

void Platform::openUrl(const std::string& url) {
    eventLog().add("url", url);
    if (url.empty()) return;
    if (!isOpenableUrl(url)) {
        logError("refused to open address (only http, https and file): " + url);
        return;
    }
    launch(url);
}

void Platform::quit() {
    eventLog().add("quit", "");
    quitRequested = true;
}

}  // namespace lrc
