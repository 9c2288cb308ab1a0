/*
 * Simulates particles in one vector that emit fills up to the cap. play starts a cycle and emits
 * its burst; update then ages and moves the live particles, squeezes out the dead and emits what
 * the rate has earned. Both emit and update pass the particles they keep through refresh, which
 * derives the drawn size, colour and position from the simulation fields. Emission and life are
 * separate: stop ends only the former.
 */
#include "common/particles.hpp"

#include <algorithm>
#include <cmath>

#include "common/engine.hpp"

namespace lrc {

// Copies (instantiate) take the settings, not the live particles or the random state.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Behaviour(o), rate(o.rate), bursts(o.bursts), lifetime(o.lifetime), speed(o.speed),
      speedVariation(o.speedVariation), direction(o.direction), spread(o.spread), radius(o.radius),
      sizeStart(o.sizeStart), sizeEnd(o.sizeEnd), gravity(o.gravity), spin(o.spin), randomRotation(o.randomRotation),
      sprite(o.sprite), colorOverLife(o.colorOverLife), looping(o.looping), duration(o.duration),
      playOnAwake(o.playOnAwake), localSpace(o.localSpace), maxParticles(o.maxParticles), seed(o.seed),
      startColor_(o.startColor_) {}

int ParticleSystem::cap() const { return std::clamp(maxParticles, 0, kMaxParticles); }

float ParticleSystem::random01() {
    // splitmix64: small, fast and the same on every platform.
    std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps 24 bits, as many as a float holds exactly, so the result is at least 0 and stays below
    // 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::play() {
    if (emitting_) return;
    // Seeding happens once per instance, so a later play continues the random sequence instead of
    // repeating it.
    if (!seeded_) {
        seeded_ = true;
        std::uint64_t frame = owner() && owner()->engine() ? static_cast<std::uint64_t>(owner()->engine()->frameCount()) : 0;
        std::uint64_t serial = owner() ? owner()->serial() : 0;
        rng_ = seed != 0 ? static_cast<std::uint64_t>(seed) : (serial << 32) ^ frame;
    }
    particles_.reserve(static_cast<std::size_t>(cap()));
    emitting_ = true;
    cycleTime_ = 0;
    pending_ = 0;
    emit(bursts);
}

void ParticleSystem::stop() { emitting_ = false; }

void ParticleSystem::clear() { particles_.clear(); }

void ParticleSystem::onEnable() {
    if (playOnAwake) play();
}

void ParticleSystem::onDisable() {
    // A hidden effect shows nothing; showing it again starts afresh.
    stop();
    clear();
}

Affine ParticleSystem::space(float& worldScale) const {
    Affine toWorld = gameObject().localToWorld();
    Vec2 ws = toWorld.scale();
    worldScale = localSpace ? (ws.x + ws.y) * 0.5f : 1;
    return toWorld;
}

void ParticleSystem::emit(int n) {
    // Only the free room is filled: with a cap of 500 and 495 alive, asking for 20 gives 5.
    n = std::min(n, cap() - static_cast<int>(particles_.size()));
    if (n <= 0) return;
    float worldScale = 1;
    Affine toWorld = space(worldScale);
    Vec2 origin = localSpace ? Vec2{} : Vec2{toWorld.tx, toWorld.ty};
    for (int i = 0; i < n; ++i) {
        Particle p;
        // With direction 90 and spread 30 the angle falls between 75 and 105 degrees.
        float a = (direction + (random01() - 0.5f) * spread) * kDegToRad;
        float v = speed * (1 - std::clamp(speedVariation, 0.0f, 1.0f) * random01());
        p.velocity = {std::cos(a) * v, std::sin(a) * v};
        // The square root evens out the density over the disc; a plain random radius would crowd
        // the centre.
        float ra = random01() * 360 * kDegToRad, rr = radius * std::sqrt(random01());
        p.simPosition = origin + Vec2{std::cos(ra) * rr, std::sin(ra) * rr};
        p.rotation = randomRotation ? random01() * 360 : 0;
        p.spin = spin * (random01() * 2 - 1);
        // refresh divides by life, so it must not be 0.
        p.life = lifetime > 0 ? lifetime : 1e-3f;
        p.startColor = startColor_;
        refresh(p, toWorld, worldScale);
        particles_.push_back(p);
    }
}

void ParticleSystem::refresh(Particle& p, const Affine& toWorld, float worldScale) const {
    float f = std::min(p.age / p.life, 1.0f);
    p.size = lerp(sizeStart, sizeEnd, f) * worldScale;
    const Color& s = p.startColor;
    const Color& e = colorOverLife;
    p.color = {s.r * lerp(1, e.r, f), s.g * lerp(1, e.g, f), s.b * lerp(1, e.b, f), s.a * lerp(1, e.a, f)};
    p.position = localSpace ? toWorld.apply(p.simPosition) : p.simPosition;
}

void ParticleSystem::update() {
    if (!emitting_ && particles_.empty()) return;
    float dt = deltaTime();
    // Written this way round, the test also catches a NaN step, which would spoil every position.
    if (!(dt > 0)) return;
    float worldScale = 1;
    Affine toWorld = space(worldScale);

    // Age and move the live ones, dropping the dead in place (draw order stays stable).
    std::size_t w = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) continue;
        // Velocity changes before position, and in the space of simPosition: in local space, down
        // turns with the object.
        p.velocity.y -= gravity * dt;
        p.simPosition = p.simPosition + p.velocity * dt;
        p.rotation += p.spin * dt;
        refresh(p, toWorld, worldScale);
        if (w != i) particles_[w] = p;
        ++w;
    }
    particles_.resize(w);

    if (!emitting_) return;
    float cycle = duration > 0 ? duration : 0;
    if (cycle == 0 && !looping) {  // a zero-length cycle is its burst alone
        emitting_ = false;
        return;
    }
    float t = dt;
    if (cycle > 0 && cycleTime_ + t >= cycle) t = cycle - cycleTime_;  // emit only up to the cycle's end
    // No more than the cap is ever due at once, so a huge rate from a scene cannot overflow the count.
    pending_ = std::min(pending_ + std::max(rate, 0.0f) * t, static_cast<float>(kMaxParticles));
    // The fraction is carried over: at rate 10 and 0.016 s per frame, 0.16 gathers each time and
    // the seventh frame emits one, leaving 0.12.
    int n = static_cast<int>(pending_);
    pending_ -= static_cast<float>(n);
    emit(n);
    cycleTime_ += dt;
    if (cycle > 0 && cycleTime_ >= cycle) {
        if (!looping) {
            emitting_ = false;
            return;
        }
        cycleTime_ = std::fmod(cycleTime_, cycle);
        emit(bursts);
        // The time past the cycle's end is credited here, as t was cut short above: 0.98 s plus
        // 0.05 s in a 1 s cycle emits for 0.02 s, then carries 0.03 s.
        pending_ += std::max(rate, 0.0f) * cycleTime_;
    }
}

}  // namespace lrc
