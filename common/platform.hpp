// Operating-system services the game asks for. The default implementation only
// records the requests; the SDL platform does the real thing.
#pragma once

#include <string>

#include "common/math.hpp"

namespace lrc {

/// Values that come from content/config.json.
struct AppConfig {
    std::string appId = "org.littlerescuecrew.game";  ///< the store's application identifier
    std::string privacyUrl;                            ///< privacy-policy document
    std::string storeUrl = "https://play.google.com/store/apps/details?id=";  ///< identifier is appended
    int textureBudgetMiB = 64;                         ///< picture and text caches, MiB (8..4096)
};

/// True for the addresses the game may open: http, https and file, with no control characters.
bool isOpenableUrl(const std::string& url);
/// Percent-encodes everything but unreserved characters, for a query value.
std::string urlEncode(const std::string& s);

class Platform {
public:
    virtual ~Platform() = default;
    /// Opens an address in the browser; empty or unsafe addresses open nothing.
    virtual void openUrl(const std::string& url);
    virtual void quit();
    virtual void setMultiTouch(bool on) { multiTouch = on; }
    virtual void setResolution(int w, int h, bool fullscreen) { resW = w; resH = h; fullScreen = fullscreen; }
    /// Native size in pixels of a picture (0, 0 when unknown).
    virtual Vec2 spriteNativeSize(const std::string& /*path*/) { return {}; }
    /// Scene `name` is about to be loaded (a loading screen shows meanwhile): its pictures
    /// may be made ready in the background. A hint; an unknown name does nothing.
    virtual void prepareScene(const std::string& /*name*/) {}

    AppConfig config;
    bool quitRequested = false;
    bool multiTouch = true;
    int resW = 1920, resH = 1080;
    bool fullScreen = false;

protected:
    /// Hands a checked address to the OS; the default does nothing.
    virtual void launch(const std::string& /*url*/) {}
};

}  // namespace lrc
