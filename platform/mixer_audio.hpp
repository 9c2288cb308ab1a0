// Audio backend over SDL_mixer. Each audio source owns a block of channels: a
// main channel for play/pause/resume, and a small group for its one-shots, so
// one-shots overlap and stop() cuts them all at once.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/audio.hpp"

struct Mix_Chunk;

namespace lrc {

class MixerAudio : public AudioBackend {
public:
    static constexpr int kOneShotVoices = 4;  ///< one-shots a source sounds at once; the oldest gives way

    /// `driver`: SDL audio driver to use ("dummy"), or null for the system's. `simulated`: answer
    /// isPlaying from clip lengths on the engine's clock (headless runs have a simulated clock).
    MixerAudio(const char* driver, bool simulated);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void play(int source, const Clip& clip, bool loop, float volume) override;
    void playOneShot(int source, const Clip& clip, float volume) override;
    void pause(int source) override;
    void resume(int source) override;
    void stop(int source) override;
    void release(int source) override;
    void setListenerPaused(bool paused) override;
    float clipLength(const Clip& clip) override;
    bool isPlaying(int source) const override;

    bool deviceOpen() const { return open_; }
    /// Main channel of a source, -1 when it has none yet; its one-shots use the next kOneShotVoices.
    int mainChannel(int source) const;
    /// Mixer channels sounding (not paused) right now; simulated, the voices the clock says sound.
    int soundingChannels() const;
    /// Bytes of decoded samples held. A simulated run keeps only lengths: it plays nothing.
    std::size_t sampleBytes() const;
    /// Decoded samples of clips that are not sounding are kept up to this many bytes; the
    /// least recently used go first and are read again when next played.
    std::size_t idleSampleBytes = std::size_t(8) << 20;

private:
    struct Source {
        int first = -1;                 // main channel
        bool mainOn = false, mainPaused = false, loop = false;
        double mainEnds = 0, mainLeft = 0;  // audio clock while running / seconds left while paused
        std::vector<double> shotEnds;   // audio clock
    };
    struct Loaded {
        Mix_Chunk* chunk = nullptr;  // null when missing, in a simulated run, and when given back
        bool found = false;
        float seconds = 0;
        unsigned long long used = 0;  // order of last use
    };
    Source& source(int id);
    /// The clip, read on first use; `samples`: read again if they were given back.
    const Loaded& load(const Clip& clip, bool samples = true);
    Mix_Chunk* read(const std::string& path);
    /// Gives back the samples of clips no channel plays, oldest use first, all but `keep`.
    void trimSamples(const Loaded& keep);
    double now() const;
    double audioClock() const;
    float lengthOf(Mix_Chunk* c) const;

    bool open_ = false, simulated_ = false, listenerPaused_ = false;
    double frozenAt_ = 0, pauseStarted_ = 0, pausedTotal_ = 0;
    int channels_ = 0;
    int freq_ = 0, bytesPerFrame_ = 0;
    std::unordered_map<int, Source> sources_;
    std::vector<int> freeBlocks_;
    std::unordered_map<std::string, Loaded> clips_;
    unsigned long long uses_ = 0;
};

}  // namespace lrc
