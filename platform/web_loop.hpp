#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace lrc {

/// In the browser the page's animation frames pace the game; a desktop loop paces itself.
#ifdef __EMSCRIPTEN__
inline constexpr bool kBrowserPacesFrames = true;
#else
inline constexpr bool kBrowserPacesFrames = false;
#endif

/// Calls step until it returns false: in a loop here, once per animation frame in the browser
/// (where this call never returns, and the caller's locals stay alive for the steps).
void runFrameLoop(const std::function<bool()>& step);

/// Browser only: copies the preference folder to the page's persistent storage when the
/// store's file changed since the last call (a save replaces the file). Nothing elsewhere.
void syncPrefsIfChanged(const std::filesystem::path& file);

/// Browser only: opens url in a new tab (http and https only); false elsewhere.
bool openInBrowserTab(const std::string& url);

}  // namespace lrc
