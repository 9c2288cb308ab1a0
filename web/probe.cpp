// What the browser test asks the page: where a target sits on the screen and how a
// script's check stands. Reading only: the test taps and drags through the browser's own input events.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "app/checks.hpp"
#include "common/engine.hpp"
#include "app/script.hpp"

namespace {

std::string gReply;

}  // namespace

extern "C" {

/// The target's centre in the game's logical screen pixels as "x,y", or "" when it is not shown.
EMSCRIPTEN_KEEPALIVE const char* lrc_probe_locate(const char* target) {
    gReply.clear();
    lrc::Engine* e = lrc::Engine::current();
    if (!e || !target) return gReply.c_str();
    if (lrc::GameObject* o = lrc::app::findTarget(*e, target)) {
        lrc::Vec2 at = lrc::app::screenCentre(*e, *o);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.1f,%.1f", at.x, at.y);
        gReply = buf;
    }
    return gReply.c_str();
}

/// A script's check ("scene MainView", "pref PrivacyAccepted == 1", "active fire"):
/// "ok", or what was found instead.
EMSCRIPTEN_KEEPALIVE const char* lrc_probe_check(const char* text) {
    lrc::Engine* e = lrc::Engine::current();
    if (!e || !text) return (gReply = "no game").c_str();
    std::string why;
    auto check = lrc::app::parseCheck(text, why);
    if (!check) return (gReply = "bad check: " + why).c_str();
    lrc::app::CheckResult r = lrc::app::evaluate(*e, *check, lrc::app::LogWindow{});
    gReply = r.ok ? "ok" : r.actual;
    return gReply.c_str();
}
}
