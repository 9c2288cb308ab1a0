// Particle effects: sprites emitted from an object's position, moving, growing
// and fading over their life, on scaled time. The renderer reads particles().
#pragma once

#include <cstdint>
#include <vector>

#include "common/component.hpp"

namespace lrc {

struct Particle {
    Vec2 position;          ///< world units
    float size = 0;         ///< world units, full width
    Color color;            ///< current colour, start colour times the life fade
    float rotation = 0;     ///< degrees, counter-clockwise
    // Simulation state.
    Vec2 simPosition;       ///< world units, or the object's local units in local space
    Vec2 velocity;          ///< units per second, in the same space as simPosition
    Color startColor;
    float age = 0, life = 1;  ///< seconds
    float spin = 0;         ///< degrees per second
};

class ParticleSystem : public Behaviour<ParticleSystem> {
public:
    static constexpr const char* kTypeName = "ParticleSystem";
    static constexpr int kMaxParticles = 500;

    float rate = 10;              ///< particles per second while emitting, >= 0
    int bursts = 0;               ///< particles emitted at once when each emission cycle starts
    float lifetime = 1;           ///< seconds each particle lives, > 0
    float speed = 2;              ///< start speed, units per second
    float speedVariation = 0;     ///< 0..1: start speed is speed times 1 - variation .. 1
    float direction = 90;         ///< degrees, 0 = right, 90 = up
    float spread = 30;            ///< degrees, full width of the cone around `direction`; 360 = every way
    float radius = 0;             ///< particles start anywhere within this distance of the origin
    float sizeStart = 0.3f;       ///< world units
    float sizeEnd = 0.3f;         ///< world units, reached at the end of life
    float gravity = 0;            ///< units per second squared, pulling down
    float spin = 0;               ///< degrees per second, each particle turns by up to this either way
    bool randomRotation = false;  ///< start each particle at a random angle
    Sprite sprite;                ///< picture of each particle; none = a soft dot
    Color colorOverLife{1, 1, 1, 1};  ///< multiplier reached at the end of life (alpha 0 fades out)
    bool looping = false;         ///< repeat the emission cycle until stopped
    float duration = 1;           ///< seconds of one emission cycle
    bool playOnAwake = true;      ///< start emitting whenever the object is shown
    bool localSpace = false;      ///< particles move with the object instead of staying where emitted
    int maxParticles = kMaxParticles;  ///< live particles at most, 0..500
    int seed = 0;                 ///< 0 = derived from the object and the frame it first plays

    static void describe(Describe<ParticleSystem>& d) {
        d.field("rate", &ParticleSystem::rate)
         .field("bursts", &ParticleSystem::bursts)
         .field("lifetime", &ParticleSystem::lifetime)
         .field("speed", &ParticleSystem::speed)
         .field("speedVariation", &ParticleSystem::speedVariation)
         .field("direction", &ParticleSystem::direction)
         .field("spread", &ParticleSystem::spread)
         .field("radius", &ParticleSystem::radius)
         .field("sizeStart", &ParticleSystem::sizeStart)
         .field("sizeEnd", &ParticleSystem::sizeEnd)
         .field("gravity", &ParticleSystem::gravity)
         .field("spin", &ParticleSystem::spin)
         .field("randomRotation", &ParticleSystem::randomRotation)
         .field("sprite", &ParticleSystem::sprite)
         .field("startColor", &ParticleSystem::startColor_)
         .field("colorOverLife", &ParticleSystem::colorOverLife)
         .field("looping", &ParticleSystem::looping)
         .field("duration", &ParticleSystem::duration)
         .field("playOnAwake", &ParticleSystem::playOnAwake)
         .field("localSpace", &ParticleSystem::localSpace)
         .field("maxParticles", &ParticleSystem::maxParticles)
         .field("seed", &ParticleSystem::seed)
         .action("Play", &ParticleSystem::play)
         .action("Stop", &ParticleSystem::stop)
         .action("Clear", &ParticleSystem::clear);
    }

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& o);

    /// Starts an emission cycle; while already emitting it does nothing.
    void play();
    /// No new particles; the live ones finish their lives.
    void stop();
    /// Removes every live particle (emission goes on if playing).
    void clear();
    /// Emits n particles now, within the cap.
    void emit(int n);
    /// Emitting, or particles still alive.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    Color startColor() const { return startColor_; }
    /// New particles take it; live ones keep theirs.
    void setStartColor(Color c) { startColor_ = c; }
    const std::vector<Particle>& particles() const { return particles_; }

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    float random01();
    /// The object's local-to-world map, and how much local sizes grow in the world.
    Affine space(float& worldScale) const;
    void refresh(Particle& p, const Affine& toWorld, float worldScale) const;
    int cap() const;

    Color startColor_;
    std::vector<Particle> particles_;
    bool emitting_ = false, seeded_ = false;
    float cycleTime_ = 0, pending_ = 0;
    std::uint64_t rng_ = 0;
};

}  // namespace lrc
