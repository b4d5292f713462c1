#include "player/player_car_template.hpp"

#include "content/car_look.hpp"
#include "level/CheckPlayerDirection.hpp"
#include "level/PLayerDestroye.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/vehicle/car_template.hpp"
#include "player/NewRayCast.hpp"
#include "player/PlayerTrigger.hpp"
#include "player/PlayetCollision.hpp"
#include "state/tags.hpp"

namespace tv {
namespace {

constexpr int kSparksPerCrash = 40;

// Blue flames blowing back from the exhaust, hidden until the nitro lights them.
void addNitroFlames(GameObject& car, const CarSpec& model) {
    GameObject& flames = car.scene().createObject("NitroFlames", &car);
    flames.setTag(tags::carnosparticle);
    flames.transform().setLocalPosition({0, 0.35f, -model.bodySize.z * 0.5f - 0.1f});
    flames.transform().setLocalEulerAngles({0, 180, 0});  // the particles leave along -z of the car
    flames.addComponent<ParticleEmitter>(ParticleSettings::nitroFlame());
}

// Bursts once when it wakes; its object is removed by the collision rule shortly after.
class SparkBurst : public Behaviour<SparkBurst> {
  public:
    static constexpr const char* kTypeName = "SparkBurst";
    void start() override {
        if (auto* emitter = getComponent<ParticleEmitter>())
            emitter->emit(kSparksPerCrash);
    }
};

}  // namespace

Prefab sparksPrefab() {
    return {"MetalSparks", [](GameObject& root) {
                ParticleSettings settings = ParticleSettings::sparks();
                // The emitter sends its sparks along +z; the effect's up axis follows the
                // contact normal, so turn the emitter to shoot up that axis.
                GameObject& emitter = root.scene().createObject("Emitter", &root);
                emitter.transform().setLocalEulerAngles({-90, 0, 0});
                auto& particles = emitter.addComponent<ParticleEmitter>(settings);
                particles.emitting = false;
                emitter.addComponent<SparkBurst>();
            }};
}

Prefab playerCarPrefab(const CarSpec& model, const PlayerCarSetup& setup) {
    Prefab dressed = dressedCarPrefab(model, setup.paint);
    return {dressed.name, [dressed, model, setup](GameObject& root) {
                dressed.build(root);
                addNitroFlames(root, model);
                auto& direction = root.addComponent<CheckPlayerDirection>();
                direction.gobjCarDirection = setup.roadDirection;
                direction.DstanceFromPoint = setup.checkpointReach;
                // The trigger rule gives a struck traffic car a body before the collision rule
                // pushes it, so it comes first.
                root.addComponent<PlayerTrigger>();
                root.addComponent<PlayetCollision>().Metal_effectPrefab = sparksPrefab();
                root.addComponent<NewRayCast>();
                root.addComponent<PLayerDestroye>();
            }};
}

}  // namespace tv
