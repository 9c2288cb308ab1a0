// Keyframed animation: named states, each a clip of property tracks on the
// object or its descendants, played by state name on scaled time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/component.hpp"

namespace lrc {

class Image;

/// What a track animates. Active, ImageEnabled and Sprite are discrete: they take a key's value as it is reached.
enum class AnimProperty {
    PositionX, PositionY, Rotation, ScaleX, ScaleY,
    ColorR, ColorG, ColorB, ColorA, FillAmount, ImageEnabled, Active, Sprite,
};

struct AnimTrack {
    std::string path;            ///< descendant by names ("lid/knob"); empty = the animator's own object
    AnimProperty property = AnimProperty::PositionX;
    bool step = false;           ///< hold each key until the next instead of interpolating
    std::vector<float> times;    ///< seconds from the clip start, ascending
    std::vector<float> values;   ///< one per time (discrete: 0 = off, anything else = on)
    std::vector<Sprite> sprites; ///< one per time, sprite tracks only
};

struct AnimClip {
    std::string name;            ///< the state name
    bool loop = false;           ///< loop, or play once and hold the last frame
    float length = 0;            ///< seconds; defaults to the last key time
    std::vector<AnimTrack> tracks;
};

/// Reads clips from JSON text: one clip object or an array of them. On failure
/// returns false with the reason in `error` and leaves `out` unchanged.
bool parseAnimClips(const std::string& text, std::vector<AnimClip>& out, std::string& error);

/// Animation controller and player in one. Enabling plays the default state from
/// its start; disabling freezes it. A play-once clip writes its last frame once
/// and then leaves the properties alone, so game logic can take over.
class Animator : public Behaviour<Animator> {
public:
    static constexpr const char* kTypeName = "Animator";
    std::vector<std::string> clips;  ///< clip files inside the content folder ("anims/cap.json")
    std::string defaultState;        ///< state played on enable; empty = the first clip
    std::string inlineClips;         ///< JSON clips written in the scene itself (scene field "inline")
    float speed = 1;                 ///< playback rate, 1 = as authored

    static void describe(Describe<Animator>& d) {
        d.field("clips", &Animator::clips)
         .field("defaultState", &Animator::defaultState)
         .field("inline", &Animator::inlineClips)
         .field("speed", &Animator::speed)
         .action("Play", &Animator::play);
    }

    Animator() = default;
    Animator(const Animator& o);

    /// Switches to the state and plays it from its start; an unknown state logs once and the current one goes on.
    void play(const std::string& state);
    const std::string& currentState() const { return state_; }
    bool hasState(const std::string& state);
    float stateTime() const { return time_; }  ///< seconds into the current state
    /// A play-once state that reached its end (it holds its last frame).
    bool finished() const { return holding_; }

    void onEnable() override;
    void update() override;
    void validate(std::vector<std::string>& problems) const override;

private:
    struct Bound {
        Obj obj;
        Image* image = nullptr;   ///< valid while obj lives (components are never removed)
        int lastKey = -1;         ///< discrete tracks write only when the key changes
    };
    void load();
    const AnimClip* findClip(const std::string& name) const;
    void startClip(const AnimClip& c);
    void evaluate();
    GameObject* resolve(const std::string& path) const;

    std::shared_ptr<const std::vector<AnimClip>> loaded_;  // shared with copies
    std::string loadedFrom_;      // the data loaded_ was read from; scene data may arrive after enable
    const AnimClip* clip_ = nullptr;
    std::vector<Bound> bound_;
    std::string state_;
    float time_ = 0;
    bool holding_ = false;
    unsigned generation_ = 0;     // bumps on every start, so a write that replays a state ends the old pass
};

}  // namespace lrc
