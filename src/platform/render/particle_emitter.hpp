#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.hpp"
#include "platform/render/draw_list.hpp"

namespace tv {

/// How an emitter's particles are born and age.
struct ParticleSettings {
    float rate = 40;          ///< particles per second while emitting, 0..10000
    float lifetime = 0.35f;   ///< seconds, > 0
    float speed = 4;          ///< start speed along the emitter's +z, scene units per second
    float spreadDegrees = 8;  ///< half-angle of the cone around +z, degrees
    float startSize = 0.45f;  ///< diameter at birth, scene units
    float endSize = 0.1f;     ///< diameter at death, scene units
    glm::vec4 startColor{1.0f, 0.65f, 0.2f, 1};  ///< RGBA at birth
    glm::vec4 endColor{0.9f, 0.15f, 0.05f, 0};   ///< RGBA at death
    float gravity = 0;                           ///< downward pull, scene units per second squared
    bool localSpace =
        true;  ///< particles move with the emitter (flames on a car) or stay in the world (sparks)
    int maxParticles = 96;  ///< storage, fixed when the emitter wakes, 1..4096

    /// Blue-white nitro flames blowing backwards from an exhaust.
    static ParticleSettings nitroFlame();
    /// A burst of hot sparks that fly out, fall and fade (emitted with emit(), rate 0).
    static ParticleSettings sparks();
};

/// Glowing particles born at its object's position: nitro flames, sparks, dust. They age with
/// game time, so they stand still while the game is frozen. Storage is fixed when the emitter
/// wakes, so emitting never allocates.
class ParticleEmitter final : public Behaviour<ParticleEmitter> {
  public:
    static constexpr const char* kTypeName = "ParticleEmitter";
    static void describe(TypeBuilder<ParticleEmitter>& t);

    ParticleEmitter() = default;
    explicit ParticleEmitter(const ParticleSettings& settings) : settings(settings) {}
    ~ParticleEmitter() override;

    ParticleSettings settings;
    /// Whether particles are born continuously at `settings.rate`.
    bool emitting = true;

    /// Adds `count` particles at once (a burst of sparks on a hit); the oldest make room.
    void emit(int count);
    /// Removes every particle.
    void clear();
    int aliveCount() const { return alive_; }

    /// Appends the living particles in world space.
    void appendTo(DrawList& list) const;

    void awake() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

  private:
    friend class SceneRenderer;
    struct Live {
        glm::vec3 position;  // local or world, as settings.localSpace says
        glm::vec3 velocity;
        float age;
    };
    void spawnOne();
    float nextRandom();

    std::vector<Live> particles_;
    int alive_ = 0;
    float pending_ = 0;  // fraction of a particle owed by the rate
    uint32_t seed_ = 0x9E3779B9u;
    int listIndex_ = -1;
};

}  // namespace tv
