// TEMPORARY stand-ins for the display and the scene loader, which are being written
// now; each goes as soon as its real header lands.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/audio.hpp"
#include "common/engine.hpp"
#include "common/platform.hpp"

namespace lrc::pending {

struct DisplayOptions {
    bool headless = false, fullscreen = false, mute = false;
};

class Display {
public:
    explicit Display(DisplayOptions) {}
    bool ok() const { return true; }
    void render(Engine&) {}
    bool savePng(Engine&, const std::string&) { return false; }
    bool pollEvents(Engine&) { return true; }
    bool backgrounded() const { return false; }
};

inline std::unique_ptr<Platform> tempPlatform() { return std::make_unique<Platform>(); }
inline std::unique_ptr<AudioBackend> tempMixerAudio(bool, bool) { return std::make_unique<RecordingAudio>(); }
inline AppConfig tempLoadAppConfig(const std::filesystem::path&) { return {}; }
inline void tempInstallSceneLoader(Engine&, const std::filesystem::path&) {}
inline std::vector<std::string> tempValidateScenes(const std::filesystem::path&) { return {}; }

}  // namespace lrc::pending
