// SDL2 backends: the window and renderer, the operating-system services, the
// SDL_mixer audio backend and the app's configuration file.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/audio.hpp"
#include "common/engine.hpp"
#include "common/platform.hpp"

struct SDL_Window;
struct SDL_Surface;

namespace lrc {

struct DisplayOptions {
    bool headless = false;     ///< no window, no audio device: software renderer into an offscreen 1920x1080 surface
    bool fullscreen = false;   ///< --fullscreen: full screen whatever the game asks
    bool mute = false;         ///< --mute (the audio backend reads it; kept here for the app's convenience)
    bool windowed = false;     ///< --windowed: stay in a window even when the game asks for full screen
    int windowW = 0, windowH = 0;  ///< first window size in pixels; 0 = fitted to the desktop
    int playerFull = -1;       ///< the player's full-screen choice from an earlier run: 1 on, 0 off, -1 none
};

/// What the player made of the window, to be remembered for the next run.
struct WindowState {
    int w = 0, h = 0;          ///< last size as a window, pixels
    int playerFull = -1;       ///< full screen chosen by F11 / Alt+Enter: 1 on, 0 off, -1 never toggled
};

/// Counters of the picture and text caches, for tests and measurements.
struct DisplayStats {
    int rasterized = 0;        ///< SVG rasterizations since start
    int textsRendered = 0;     ///< text textures made since start
    std::size_t textureBytes = 0;  ///< bytes held by cached textures now
    int cachedPictures = 0, cachedTexts = 0;
    int standIns = 0;          ///< pictures the last drawing showed at a draft or another size
    int partialFrames = 0;     ///< frames drawn only around what changed, since start
    bool rastersPending = false;  ///< pictures still being rasterized in the background
    bool keepsBackBuffer = false; ///< frames drawn in place and only their changed parts shown (software GL)
};

/// The game's screen: 1920x1080 logical pixels, letterboxed in a resizable window,
/// or an offscreen surface when headless.
class Display {
public:
    explicit Display(DisplayOptions o);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    /// The display most recently made (the platform's resolution requests go to it), or null.
    static Display* current();

    /// False after logging why (no video device, no renderer).
    bool ok() const;
    bool headless() const;
    /// The window, null when headless.
    SDL_Window* window() const;
    /// Draws a frame (windowed: presents; headless: draws into the surface).
    void render(Engine& e);
    /// Draws and presents only when the picture would differ from the one shown last (or the
    /// window needs it again: exposed, resized, a stand-in picture still waiting). True when drawn.
    bool renderIfChanged(Engine& e);
    /// The next renderIfChanged draws whatever the scene holds.
    void invalidate();
    /// The headless frame's pixels (RGB888), null in a window.
    const SDL_Surface* frameSurface() const;
    /// Renders now and writes a 1920x1080 PNG; false after logging why. With `wait` false the
    /// file is deflated and written on a thread while the game goes on: a failure there is
    /// logged and told by the next savePng or finishScreenshots.
    bool savePng(Engine& e, const std::string& file, bool wait = true);
    /// Waits for screenshots still being written; false after logging a failed one.
    bool finishScreenshots();
    /// SDL events to pointer() and keyboard(); false once the user closed the window or the app is ending.
    bool pollEvents(Engine& e);
    /// Sleeps up to `ms` milliseconds, less when an input event arrives (headless: sleeps).
    void waitForInput(int ms);
    /// Focus lost, minimized or in the background: the caller skips game frames meanwhile.
    bool backgrounded() const;

    /// The window's size and the player's full-screen choice; none headless.
    std::optional<WindowState> windowState() const;
    /// Window size and full screen as the game requests them (the logical size stays 1920x1080).
    void applyResolution(int w, int h, bool fullscreen);
    /// Rasterizes the pictures of scene `name` in the background while the current one shows
    /// (windowed, and headless once a screenshot has been taken).
    void prepareScene(Engine& e, const std::string& name);
    /// Drops every cached texture (the render device was reset).
    void dropTextures();
    /// Largest byte count the texture caches keep before evicting the least recently used.
    void setTextureBudget(std::size_t bytes);
    DisplayStats stats() const;
    /// One texture per picture at size steps, scaled when drawn (on by itself where the renderer
    /// scales for free; tests turn it on for the software renderer).
    void setSizeSteps(bool on);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

/// Operating-system services over SDL and the process API.
class SdlPlatform : public Platform {
public:
    SdlPlatform();
    explicit SdlPlatform(Display* display);
    explicit SdlPlatform(Display& display) : SdlPlatform(&display) {}

    void setResolution(int w, int h, bool fullscreen) override;
    void prepareScene(const std::string& name) override;
    /// Width and height of the SVG in pixels, from its root element.
    Vec2 spriteNativeSize(const std::string& path) override;

    /// Program that opens addresses; its only arguments are the address.
    std::string opener = "xdg-open";
    /// Off in headless runs (and with LRC_NO_BROWSER set): addresses are logged, nothing is started.
    bool launchBrowser = true;

protected:
    void launch(const std::string& url) override;

private:
    Display* display_ = nullptr;
};

/// Argument vector that opens `url` with `opener`, or empty when the address may not be opened.
/// Never a shell: the address is one argument as it is.
std::vector<std::string> openUrlCommand(const std::string& url, const std::string& opener = "xdg-open");
/// Starts `argv` detached (double fork, execvp, no shell); false, with the reason in `why`,
/// when it could not be started.
bool spawnDetached(const std::vector<std::string>& argv, std::string* why = nullptr);

/// SDL_mixer backend. Headless and muted runs use the dummy driver; a missing
/// audio device falls back to it. Never null.
std::unique_ptr<AudioBackend> makeMixerAudio(bool headless, bool mute);

/// content/config.json {"appId", "privacyUrl", "storeUrl"}; a missing file or key
/// keeps the default. The privacy address defaults to the file:// address of content/privacy.html.
AppConfig loadAppConfig(const std::filesystem::path& contentDir);
/// file:// address of an absolute path, characters outside a path's set percent-encoded.
std::string fileUrl(const std::filesystem::path& absolute);

}  // namespace lrc
