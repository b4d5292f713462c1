/*
 * Simulates particles in a fixed pool whose first alive_ entries are the living ones. awake()
 * sizes the pool; update() ages, moves and removes particles, then adds the births due through
 * emit() and spawnOne(); appendTo() turns the living into draw entries. Removal fills the gap with
 * the last living entry, so a particle's place in the pool says nothing about its age.
 */
#include "platform/render/particle_emitter.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/scene_renderer.hpp"

namespace tv {

// At 90 births a second and 0.28 s of life about 25 particles are alive at once, so steady burning
// stays below the 48 slots and none is pushed out early.
ParticleSettings ParticleSettings::nitroFlame() {
    ParticleSettings s;
    s.rate = 90;
    s.lifetime = 0.28f;
    s.speed = 7;
    s.spreadDegrees = 6;
    s.startSize = 0.42f;
    s.endSize = 0.12f;
    s.startColor = {0.55f, 0.75f, 1.0f, 1};
    s.endColor = {1.0f, 0.35f, 0.08f, 0};
    s.localSpace = true;
    s.maxParticles = 48;
    return s;
}

ParticleSettings ParticleSettings::sparks() {
    ParticleSettings s;
    // With no rate, update() creates nothing and particles come from emit() alone.
    s.rate = 0;
    s.lifetime = 0.6f;
    s.speed = 6;
    s.spreadDegrees = 70;
    s.startSize = 0.12f;
    s.endSize = 0.04f;
    s.startColor = {1.0f, 0.9f, 0.5f, 1};
    s.endColor = {1.0f, 0.4f, 0.1f, 0};
    s.gravity = 9.81f;
    s.localSpace = false;
    s.maxParticles = 64;
    return s;
}

void ParticleEmitter::describe(TypeBuilder<ParticleEmitter>& t) {
    t.field("emitting", &ParticleEmitter::emitting)
        .op("Emit", &ParticleEmitter::emit)
        .op("Clear", &ParticleEmitter::clear);
}

ParticleEmitter::~ParticleEmitter() {
    if (listIndex_ >= 0)
        if (SceneRenderer* renderer = SceneRenderer::of(engine()))
            renderer->remove(*this);
}

void ParticleEmitter::awake() {
    // The pool is sized once here, so later changes to maxParticles have no effect on it; until
    // then it is empty and spawnOne() does nothing.
    particles_.resize(static_cast<std::size_t>(std::clamp(settings.maxParticles, 1, 4096)));
    // Each emitter gets its own sequence: visuals must not draw from the game's random source,
    // or adding a flame would change how the traffic behaves.
    seed_ ^= handle().index * 2654435761u + 1;
}

// Xorshift generator: the low 24 bits, which a float holds exactly, are divided by their largest
// value, so both 0 and 1 can come out.
float ParticleEmitter::nextRandom() {
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return static_cast<float>(seed_ & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

void ParticleEmitter::spawnOne() {
    if (particles_.empty())
        return;
    if (alive_ == static_cast<int>(particles_.size())) {
        // Full: the oldest particle makes room.
        const auto oldest = std::max_element(particles_.begin(), particles_.end(),
                                             [](const Live& a, const Live& b) { return a.age < b.age; });
        *oldest = particles_[alive_ - 1];
        // The last living entry now sits in the freed slot, so its old place at the end can take
        // the newcomer.
        --alive_;
    }
    const float spread = glm::radians(std::clamp(settings.spreadDegrees, 0.0f, 180.0f));
    // With a spread of 90 degrees a random 0.5 gives acos(0.5) = 60 degrees; drawing the angle
    // itself evenly would crowd particles around the axis.
    const float polar = std::acos(1 - nextRandom() * (1 - std::cos(spread)));  // even over the cone's cap
    const float azimuth = nextRandom() * 6.28318530718f;
    glm::vec3 dir{std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth), std::cos(polar)};
    glm::vec3 position{0};
    // World-space particles take the emitter's pose once, at birth; local ones start at the origin
    // and are placed by appendTo().
    if (!settings.localSpace) {
        dir = transform().transformDirection(dir);
        position = transform().position();
    }
    // Speed varies from 0.8 to 1.2 times the setting, so 7 gives 5.6 to 8.4.
    particles_[alive_++] = Live{position, dir * settings.speed * (0.8f + 0.4f * nextRandom()), 0};
}

void ParticleEmitter::emit(int count) {
    for (int i = 0; i < std::clamp(count, 0, 4096); ++i)
        spawnOne();
}

void ParticleEmitter::clear() {
    alive_ = 0;
    pending_ = 0;
}

void ParticleEmitter::update() {
    const float dt = time().deltaTime;
    if (dt <= 0)
        return;
    // The lower bound matches appendTo(), which divides by the lifetime.
    const float lifetime = std::max(settings.lifetime, 1e-3f);
    for (int i = 0; i < alive_;) {
        Live& p = particles_[i];
        p.age += dt;
        if (p.age >= lifetime) {
            // The index stays put so that the entry moved in here is aged in the same update.
            p = particles_[--alive_];
            continue;
        }
        // Gravity acts along y of the particle's own space, which for local particles turns with
        // the emitter.
        p.velocity.y -= settings.gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (emitting && settings.rate > 0) {
        // The fraction carries over: a rate of 90 at 1/60 s owes 1.5 particles per frame, so
        // births alternate between 1 and 2 instead of being cut to 1.
        pending_ += std::min(settings.rate, 10000.0f) * dt;
        const int births = static_cast<int>(pending_);
        pending_ -= static_cast<float>(births);
        emit(births);
    }
}

void ParticleEmitter::appendTo(DrawList& list) const {
    const float lifetime = std::max(settings.lifetime, 1e-3f);
    const glm::mat4* toWorld = settings.localSpace ? &transform().localToWorld() : nullptr;
    for (int i = 0; i < alive_; ++i) {
        const Live& p = particles_[i];
        const float t = std::clamp(p.age / lifetime, 0.0f, 1.0f);
        const glm::vec3 at = toWorld ? glm::vec3(*toWorld * glm::vec4(p.position, 1)) : p.position;
        list.addParticle({at, settings.startSize + (settings.endSize - settings.startSize) * t,
                          settings.startColor + (settings.endColor - settings.startColor) * t});
    }
}

void ParticleEmitter::onEnable() {
    if (SceneRenderer* renderer = SceneRenderer::of(engine()))
        renderer->add(*this);
}

void ParticleEmitter::onDisable() {
    // Particles are dropped here, so enabling again starts with an empty pool.
    clear();
    if (SceneRenderer* renderer = SceneRenderer::of(engine()))
        renderer->remove(*this);
}

}  // namespace tv
