#include "platform/mixer_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "common/engine.hpp"
#include "common/log.hpp"
#include "platform/display.hpp"

namespace lrc {

namespace {
constexpr int kBlock = 1 + MixerAudio::kOneShotVoices;

int mixVolume(float v) { return static_cast<int>(clamp01(v) * MIX_MAX_VOLUME + 0.5f); }

bool openDevice(const char* driver) {
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Mixed in mono: every clip is mono and none is panned, and a clip is decoded to the
    // mixer's format, so stereo would hold each twice for nothing. SDL spreads it over the
    // device's channels.
    if (Mix_OpenAudioDevice(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 1, 1024, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) == 0)
        return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}
}  // namespace

MixerAudio::MixerAudio(const char* driver, bool simulated) : simulated_(simulated) {
    open_ = openDevice(driver);
    if (!open_ && !driver) {
        logError(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
        open_ = openDevice("dummy");
    }
    if (!open_) {
        logError(std::string("audio: cannot open the mixer: ") + Mix_GetError());
        simulated_ = true;  // clip lengths still answer isPlaying
    } else {
        Uint16 format = 0;
        int chans = 0;
        Mix_QuerySpec(&freq_, &format, &chans);
        // SDL_mixer marks a paused channel with the tick count, so a pause at tick 0 would not
        // hold: the first millisecond after SDL starts is waited out (a mono device opens in it).
        while (SDL_GetTicks() == 0) SDL_Delay(1);
        bytesPerFrame_ = SDL_AUDIO_BITSIZE(format) / 8 * chans;
        Mix_AllocateChannels(0);
    }
    // The audio clock starts at 0 now, frozen if the listener is already paused.
    listenerPaused_ = lrc::listenerPaused();
    pauseStarted_ = pausedTotal_ = now();
}

MixerAudio::~MixerAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [path, c] : clips_)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// --- clocks ------------------------------------------------------------------------

double MixerAudio::now() const {
    if (Engine* e = Engine::current()) return e->unscaledTime();
    return SDL_GetTicks64() / 1000.0;
}

// Seconds of unpaused listening: clips advance on it.
double MixerAudio::audioClock() const { return listenerPaused_ ? frozenAt_ : now() - pausedTotal_; }

// --- clips ---------------------------------------------------------------------------

Mix_Chunk* MixerAudio::read(const std::string& p) {
    // Clips are named without extension; the build renders them to WAV.
    bool hasExt = p.size() > 4 && (p.ends_with(".wav") || p.ends_with(".ogg"));
    auto file = resolveAsset(hasExt ? p : p + ".wav");
    Mix_Chunk* c = nullptr;
    if (file.empty()) logErrorOnce("clip " + p, "sound " + p + " not found");
    else if (!(c = Mix_LoadWAV(file.c_str())))
        logErrorOnce("clip " + p, "sound " + p + " unreadable: " + Mix_GetError());
    return c;
}

const MixerAudio::Loaded& MixerAudio::load(const Clip& clip, bool samples) {
    auto it = clips_.find(clip.path);
    if (it != clips_.end()) {
        Loaded& l = it->second;
        if (!samples || !open_ || simulated_ || !l.found) return l;
        l.used = ++uses_;
        if (!l.chunk) {
            // Given back while idle: read again (a file gone since plays nothing, as before it loaded).
            l.chunk = read(clip.path);
            trimSamples(l);
        }
        return l;
    }
    Loaded l;
    if (open_) {
        l.chunk = read(clip.path);
        l.found = l.chunk != nullptr;
        l.seconds = lengthOf(l.chunk);
        l.used = ++uses_;
        // A simulated run hears nothing: the length is all it needs, measured on the samples
        // as they would play (converted to the device's rate), which then go.
        if (simulated_ && l.chunk) Mix_FreeChunk(l.chunk), l.chunk = nullptr;
    }
    const Loaded& added = clips_.emplace(clip.path, l).first->second;
    if (added.chunk) trimSamples(added);
    return added;
}

// A device plays for hours: the prompts and effects it has said stay decoded only while
// recent, not all of them, at up to twice their size on disk.
void MixerAudio::trimSamples(const Loaded& keep) {
    std::size_t held = sampleBytes();
    if (held <= idleSampleBytes) return;
    std::vector<Mix_Chunk*> sounding;
    for (int ch = 0; ch < channels_; ++ch)
        if (Mix_Playing(ch)) sounding.push_back(Mix_GetChunk(ch));  // paused ones too: they resume
    std::vector<Loaded*> idle;
    for (auto& [path, c] : clips_)
        if (c.chunk && &c != &keep && std::find(sounding.begin(), sounding.end(), c.chunk) == sounding.end())
            idle.push_back(&c);
    std::sort(idle.begin(), idle.end(), [](const Loaded* a, const Loaded* b) { return a->used < b->used; });
    for (Loaded* c : idle) {
        if (held <= idleSampleBytes) break;
        held -= c->chunk->alen;
        Mix_FreeChunk(c->chunk);
        c->chunk = nullptr;
    }
}

float MixerAudio::lengthOf(Mix_Chunk* c) const {
    if (!c || freq_ <= 0 || bytesPerFrame_ <= 0) return 0;
    return static_cast<float>(c->alen) / static_cast<float>(bytesPerFrame_) / static_cast<float>(freq_);
}

float MixerAudio::clipLength(const Clip& clip) { return clip ? load(clip, false).seconds : 0; }

// --- sources -------------------------------------------------------------------------

MixerAudio::Source& MixerAudio::source(int id) {
    auto it = sources_.find(id);
    if (it != sources_.end()) return it->second;
    Source s;
    if (open_) {
        if (!freeBlocks_.empty()) {
            s.first = freeBlocks_.back();
            freeBlocks_.pop_back();
        } else {
            s.first = channels_;
            channels_ += kBlock;
            Mix_AllocateChannels(channels_);
            Mix_ReserveChannels(channels_);  // nothing is ever picked automatically
        }
        Mix_GroupChannel(s.first, -1);
        Mix_GroupChannels(s.first + 1, s.first + kBlock - 1, id);
    }
    return sources_.emplace(id, s).first->second;
}

int MixerAudio::mainChannel(int id) const {
    auto it = sources_.find(id);
    return it == sources_.end() ? -1 : it->second.first;
}

void MixerAudio::play(int id, const Clip& clip, bool loop, float volume) {
    Source& s = source(id);
    const Loaded& l = load(clip);
    s.mainOn = l.found || !open_;
    s.mainPaused = false;
    s.loop = loop;
    s.mainEnds = audioClock() + l.seconds;
    if (!open_ || s.first < 0) return;
    Mix_HaltChannel(s.first);
    Mix_Chunk* c = l.chunk;
    if (!c) return;
    // Started under a paused listener, it waits silently for the listener.
    Mix_Volume(s.first, listenerPaused_ ? 0 : mixVolume(volume));
    Mix_PlayChannel(s.first, c, loop ? -1 : 0);
    if (listenerPaused_) {
        Mix_Pause(s.first);
        Mix_Volume(s.first, mixVolume(volume));
    }
}

void MixerAudio::playOneShot(int id, const Clip& clip, float volume) {
    // A one-shot under a paused listener (muted, or in the background) is dropped, not saved for later.
    if (listenerPaused_) return;
    Source& s = source(id);
    const Loaded& l = load(clip);
    if (!l.found && open_) return;
    double t = audioClock();
    std::erase_if(s.shotEnds, [t](double e) { return e <= t; });
    if (static_cast<int>(s.shotEnds.size()) >= kOneShotVoices) s.shotEnds.erase(s.shotEnds.begin());
    s.shotEnds.push_back(t + l.seconds);
    Mix_Chunk* c = l.chunk;
    if (!open_ || s.first < 0 || !c) return;
    int ch = Mix_GroupAvailable(id);
    if (ch < 0) {
        ch = Mix_GroupOldest(id);
        if (ch >= 0) Mix_HaltChannel(ch);
    }
    if (ch < 0) return;
    Mix_Volume(ch, mixVolume(volume));
    Mix_PlayChannel(ch, c, 0);
}

void MixerAudio::pause(int id) {
    auto it = sources_.find(id);
    if (it == sources_.end() || !it->second.mainOn || it->second.mainPaused) return;
    Source& s = it->second;
    s.mainPaused = true;
    s.mainLeft = s.mainEnds - audioClock();
    if (open_) Mix_Pause(s.first);
}

void MixerAudio::resume(int id) {
    auto it = sources_.find(id);
    if (it == sources_.end() || !it->second.mainPaused) return;
    Source& s = it->second;
    s.mainPaused = false;
    s.mainEnds = audioClock() + s.mainLeft;
    if (open_ && !listenerPaused_) Mix_Resume(s.first);
}

void MixerAudio::stop(int id) {
    auto it = sources_.find(id);
    if (it == sources_.end()) return;
    Source& s = it->second;
    s.mainOn = s.mainPaused = false;
    s.shotEnds.clear();
    if (open_) {
        Mix_HaltChannel(s.first);
        Mix_HaltGroup(id);
    }
}

void MixerAudio::release(int id) {
    auto it = sources_.find(id);
    if (it == sources_.end()) return;
    stop(id);
    if (open_) {
        Mix_GroupChannels(it->second.first, it->second.first + kBlock - 1, -1);
        freeBlocks_.push_back(it->second.first);
    }
    sources_.erase(it);
}

void MixerAudio::setListenerPaused(bool paused) {
    if (paused == listenerPaused_) return;
    if (paused) {
        frozenAt_ = audioClock();
        pauseStarted_ = now();
        listenerPaused_ = true;
        if (open_) Mix_Pause(-1);
        return;
    }
    pausedTotal_ += now() - pauseStarted_;
    listenerPaused_ = false;
    if (!open_) return;
    // Channel by channel, so a source paused on its own stays paused.
    for (auto& [id, s] : sources_) {
        if (!s.mainPaused) Mix_Resume(s.first);
        for (int ch = s.first + 1; ch < s.first + kBlock; ++ch) Mix_Resume(ch);
    }
}

bool MixerAudio::isPlaying(int id) const {
    auto it = sources_.find(id);
    if (it == sources_.end()) return false;
    const Source& s = it->second;
    if (simulated_) {
        double t = audioClock();
        if (s.mainOn && !s.mainPaused && (s.loop || s.mainEnds > t)) return true;
        return std::any_of(s.shotEnds.begin(), s.shotEnds.end(), [t](double e) { return e > t; });
    }
    if (s.first < 0) return false;
    if (!s.mainPaused && Mix_Playing(s.first)) return true;
    for (int ch = s.first + 1; ch < s.first + kBlock; ++ch)
        if (Mix_Playing(ch)) return true;
    return false;
}

int MixerAudio::soundingChannels() const {
    if (simulated_) {
        if (listenerPaused_) return 0;
        double t = audioClock();
        int n = 0;
        for (auto& [id, s] : sources_) {
            n += s.mainOn && !s.mainPaused && (s.loop || s.mainEnds > t);
            n += static_cast<int>(std::count_if(s.shotEnds.begin(), s.shotEnds.end(), [t](double e) { return e > t; }));
        }
        return n;
    }
    if (!open_) return 0;
    int n = 0;
    for (int ch = 0; ch < channels_; ++ch)
        if (Mix_Playing(ch) && !Mix_Paused(ch)) ++n;
    return n;
}

std::size_t MixerAudio::sampleBytes() const {
    std::size_t n = 0;
    for (auto& [path, c] : clips_)
        if (c.chunk) n += c.chunk->alen;
    return n;
}

std::unique_ptr<AudioBackend> makeMixerAudio(bool headless, bool mute) {
    return std::make_unique<MixerAudio>(headless || mute ? "dummy" : nullptr, headless);
}

}  // namespace lrc
