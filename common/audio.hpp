// Audio model: clips, audio sources and the global listener pause, over a
// backend. The recording backend keeps every call for tests and the log.
#pragma once

#include <string>
#include <vector>

#include "common/component.hpp"

namespace lrc {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Starts `clip` from its beginning as the source's main voice.
    virtual void play(int source, const Clip& clip, bool loop, float volume) = 0;
    /// Plays `clip` once on the source, overlapping what it already plays.
    virtual void playOneShot(int source, const Clip& clip, float volume) = 0;
    virtual void pause(int source) = 0;    ///< main voice holds where it is
    virtual void resume(int source) = 0;   ///< main voice goes on from where it paused
    virtual void stop(int source) = 0;     ///< main voice and every one-shot of the source
    virtual void release(int source) = 0;  ///< source is gone
    virtual void setListenerPaused(bool paused) = 0;
    /// Seconds of clip length (0 when unknown); recording backends may answer 0.
    virtual float clipLength(const Clip&) { return 0; }
    /// Whether the source's main voice or any of its one-shots still sounds.
    virtual bool isPlaying(int source) const = 0;
};

/// Keeps a log of calls and simulates voices with clip lengths (default 1 s per clip).
class RecordingAudio : public AudioBackend {
public:
    void play(int source, const Clip& clip, bool loop, float volume) override;
    void playOneShot(int source, const Clip& clip, float volume) override;
    void pause(int source) override;
    void resume(int source) override;
    void stop(int source) override;
    void release(int source) override;
    void setListenerPaused(bool paused) override;
    bool isPlaying(int source) const override;
    /// Advance simulated voices (the engine's audio system calls it each frame).
    void advance(float seconds);
    /// Voices sounding on a source: main voice (if playing) plus live one-shots.
    int voices(int source) const;

    std::vector<std::string> calls;  ///< "play 3 sounds/siren loop", "oneshot 1 sounds/ItemCorrect", ...
    bool listenerPaused = false;
    float defaultLength = 1.0f;

private:
    struct Voice { int source; float left; bool main; bool loop; bool paused; };
    std::vector<Voice> voices_;
};

/// Pauses or resumes all game audio (the mute setting uses it).
void setListenerPaused(bool paused);
bool listenerPaused();

class AudioSource : public Behaviour<AudioSource> {
public:
    static constexpr const char* kTypeName = "AudioSource";
    enum class State { Stopped, Playing, Paused };

    Clip clip;                 ///< main clip
    bool loop = false;
    float volume = 1;          ///< 0..1
    bool playOnAwake = false;

    static void describe(Describe<AudioSource>& d) {
        d.field("clip", &AudioSource::clip)
         .field("loop", &AudioSource::loop)
         .field("volume", &AudioSource::volume)
         .field("playOnAwake", &AudioSource::playOnAwake);
    }
    AudioSource();
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    void play();
    void pause();
    void unPause();
    void stop();
    void playOneShot(const Clip& c, float vol = 1);
    bool isPlaying() const;
    State state() const { return state_; }
    int id() const { return id_; }

    void onEnable() override;
    void onDestroy() override;

private:
    int id_;
    State state_ = State::Stopped;
    bool played_ = false;
};

}  // namespace lrc
