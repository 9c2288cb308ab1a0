/*
 * Passes each source's playback requests to the engine's audio backend under a numeric id, and
 * supplies a backend that logs calls and simulates voices in memory. A source keeps its own state
 * so that pausing and resuming act only when they apply, while the backend holds the voices.
 * Simulated time passes only through advance().
 */
#include "common/audio.hpp"

#include <algorithm>

#include "common/engine.hpp"

namespace lrc {

namespace {
int nextSourceId = 1;
bool gListenerPaused = false;
}  // namespace

void setListenerPaused(bool paused) {
    // Kept even with no current engine, so listenerPaused() still reports the last setting.
    gListenerPaused = paused;
    if (auto* e = Engine::current()) e->audio().setListenerPaused(paused);
}
bool listenerPaused() { return gListenerPaused; }

// --- RecordingAudio --------------------------------------------------------

void RecordingAudio::play(int source, const Clip& clip, bool loop, float) {
    calls.push_back("play " + std::to_string(source) + " " + clip.path + (loop ? " loop" : ""));
    // Only the main voice is replaced, paused or not; one-shots of the source keep sounding.
    std::erase_if(voices_, [&](const Voice& v) { return v.source == source && v.main; });
    voices_.push_back({source, defaultLength, true, loop, false});
}
void RecordingAudio::playOneShot(int source, const Clip& clip, float) {
    calls.push_back("oneshot " + std::to_string(source) + " " + clip.path);
    voices_.push_back({source, defaultLength, false, false, false});
}
void RecordingAudio::pause(int source) {
    calls.push_back("pause " + std::to_string(source));
    for (auto& v : voices_) if (v.source == source && v.main) v.paused = true;
}
void RecordingAudio::resume(int source) {
    calls.push_back("resume " + std::to_string(source));
    for (auto& v : voices_) if (v.source == source && v.main) v.paused = false;
}
void RecordingAudio::stop(int source) {
    calls.push_back("stop " + std::to_string(source));
    std::erase_if(voices_, [&](const Voice& v) { return v.source == source; });
}
void RecordingAudio::release(int source) {
    std::erase_if(voices_, [&](const Voice& v) { return v.source == source; });
}
void RecordingAudio::setListenerPaused(bool paused) {
    calls.push_back(paused ? "listener pause" : "listener resume");
    listenerPaused = paused;
}
bool RecordingAudio::isPlaying(int source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.source == source && !v.paused; });
}
int RecordingAudio::voices(int source) const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [&](const Voice& v) { return v.source == source && !v.paused; }));
}
void RecordingAudio::advance(float seconds) {
    if (listenerPaused) return;
    for (auto& v : voices_)
        if (!v.paused && !v.loop) v.left -= seconds;
    // With the default length of 1, advance(0.4) three times leaves 0.6, 0.2 and then about -0.2,
    // and the voice is dropped. Looping voices stay until stopped, released or replaced.
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.left <= 0; });
}

// --- AudioSource -------------------------------------------------------------

AudioSource::AudioSource() : id_(nextSourceId++) {}
// A copy gets its own id, so its voices stay apart from the original's. state_ and played_ aren't
// copied: it begins stopped and can still play on its first enable.
AudioSource::AudioSource(const AudioSource& o)
    : Behaviour(o), clip(o.clip), loop(o.loop), volume(o.volume), playOnAwake(o.playOnAwake), id_(nextSourceId++) {}
AudioSource::~AudioSource() {
    if (auto* e = Engine::current()) e->audio().release(id_);
}

void AudioSource::play() {
    if (!clip) return;
    engine().audio().play(id_, clip, loop, volume);
    state_ = State::Playing;
}
void AudioSource::pause() {
    if (state_ != State::Playing) return;
    engine().audio().pause(id_);
    state_ = State::Paused;
}
void AudioSource::unPause() {
    if (state_ != State::Paused) return;
    engine().audio().resume(id_);
    state_ = State::Playing;
}
void AudioSource::stop() {
    engine().audio().stop(id_);
    state_ = State::Stopped;
}
void AudioSource::playOneShot(const Clip& c, float vol) {
    if (!c) return;
    engine().audio().playOneShot(id_, c, vol * volume);
}
bool AudioSource::isPlaying() const {
    // state_ stays Playing after a play-once clip runs out, so only a loop is answered from it;
    // otherwise the backend decides, and a live one-shot counts too.
    if (state_ == State::Playing && loop) return true;
    return engine().audio().isPlaying(id_);
}
void AudioSource::onEnable() {
    // played_ limits this to one start per component; hiding and showing the object again doesn't
    // replay the clip.
    if (playOnAwake && !played_) {
        played_ = true;
        play();
    }
}
void AudioSource::onDestroy() { engine().audio().stop(id_); }

}  // namespace lrc
