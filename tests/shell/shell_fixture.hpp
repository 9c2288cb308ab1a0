// A fresh engine per test with its own preference file, a recording audio
// backend, a clean log and the shell's run state back at its launch values.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/audio.hpp"
#include "common/engine.hpp"
#include "common/prefs.hpp"
#include "common/registry.hpp"
#include <unistd.h>

#include "common/log.hpp"
#include "shell/GameManager.hpp"
#include "shell/MySelection2.hpp"
#include "shell/Selection_firefighter2.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

struct ShellTest : ::testing::Test {
    std::filesystem::path dir;
    Engine e;
    /// Scenes the fixture can load by name: each builds its objects in code.
    std::map<std::string, std::function<void(Engine&)>> scenes;

    ShellTest();
    ~ShellTest() override;

    RecordingAudio& audio() { return static_cast<RecordingAudio&>(e.audio()); }
    void runFor(float seconds, float dt = 1.0f / 60);
    /// Log lines of a kind ("sound", "load", "url", "quit", "debug"), in order.
    std::vector<std::string> logged(const std::string& kind) const;
    /// Unscaled time of the first log line of that kind and text, or -1.
    double loggedAt(const std::string& kind, const std::string& text) const;
    /// Calls a registered action by name, as a bound button would.
    void act(Component& c, const std::string& action, const std::string& arg = {});
    /// Calls an action as the click of a button named `button`.
    void press(const std::string& button, Component& c, const std::string& action);
    /// A root with an AudioSource and a SoundManager2 whose clips are "sounds/<field>".
    SoundManager2& addSoundService(const std::string& name = "SoundManager");
};

inline int gShellTestSerial = 0;

inline ShellTest::ShellTest() {
    dir = std::filesystem::temp_directory_path() /
          ("lrc-shell-" + std::to_string(getpid()) + "-" + std::to_string(++gShellTestSerial));
    std::filesystem::create_directories(dir);
    e.setPrefs(std::make_unique<Prefs>(dir / Prefs::fileName));
    e.setAudio(std::make_unique<RecordingAudio>());
    setListenerPaused(false);
    audio().calls.clear();
    eventLog().clear();
    eventLog().echoErrors = false;
    Selection_firefighter2::level_Num = 0;
    MySelection2::SceneName = "default";
    MySelection2::ActionComplete = "default";
    GameManager::instance.retain(GameManager());
    e.scenePreparer = [this](const std::string& name) -> std::function<void(Engine&)> {
        auto it = scenes.find(name);
        if (it == scenes.end()) return {};
        return it->second;
    };
}

inline ShellTest::~ShellTest() {
    setListenerPaused(false);
    eventLog().echoErrors = true;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

inline void ShellTest::runFor(float seconds, float dt) {
    int n = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < n; ++i) {
        e.frame(dt);
        audio().advance(dt);
    }
}

inline std::vector<std::string> ShellTest::logged(const std::string& kind) const {
    std::vector<std::string> out;
    for (auto& l : eventLog().entries())
        if (l.kind == kind) out.push_back(l.text);
    return out;
}

inline double ShellTest::loggedAt(const std::string& kind, const std::string& text) const {
    for (auto& l : eventLog().entries())
        if (l.kind == kind && l.text == text) return l.t;
    return -1;
}

inline void ShellTest::act(Component& c, const std::string& action, const std::string& arg) {
    const ActionInfo* a = c.type().action(action);
    ASSERT_NE(a, nullptr) << c.type().name << " has no action " << action;
    a->call(c, arg);
}

inline void ShellTest::press(const std::string& button, Component& c, const std::string& action) {
    GameObject& b = e.create(button);
    e.setPressed(&b);
    act(c, action);
    e.setPressed(nullptr);
    e.destroy(&b);
}

inline SoundManager2& ShellTest::addSoundService(const std::string& name) {
    GameObject& o = e.create(name);
    o.add<AudioSource>();
    auto& s = o.add<SoundManager2>();
    for (auto& f : s.type().fields)
        if (f.kind == FieldKind::Clip) f.ref<Clip>(s).path = "sounds/" + f.name;
    return s;
}

}  // namespace lrc
