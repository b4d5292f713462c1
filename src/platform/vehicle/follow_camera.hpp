#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace tv {

class GameObject;

/// The follow camera's motion-blur effect: a switch and a strength the renderer reads.
class MotionBlurEffect : public Behaviour<MotionBlurEffect> {
  public:
    static constexpr const char* kTypeName = "MotionBlurEffect";
    static void describe(TypeBuilder<MotionBlurEffect>& t) { t.field("amount", &MotionBlurEffect::amount); }
    float amount = 0.6f;  ///< 0 none .. 1 strongest trail
};

/// How the follow camera looks at its car.
enum class CameraView { Chase, Cockpit, WheelView };

/// The camera that follows the player's car: behind and above it in the chase view, smoothing
/// the car's moves; or fixed to the car's cockpit or wheel-view mount. Its object carries a
/// MotionBlurEffect (added when missing).
class FollowCamera : public Behaviour<FollowCamera> {
  public:
    static constexpr const char* kTypeName = "FollowCamera";
    static void describe(TypeBuilder<FollowCamera>& t);

    float distance = 6.5f;         ///< scene units behind the car
    float height = 2.3f;           ///< scene units above the car
    float lookHeight = 1.0f;       ///< the point looked at, above the car's origin
    float positionDamping = 5;     ///< per second; higher follows more tightly
    float rotationDamping = 3.5f;  ///< per second
    float fieldOfView = 60;        ///< vertical, degrees

    /// The car followed, or nullptr.
    GameObject* target() const { return target_.get(); }
    void setTarget(GameObject* target);
    /// Puts the camera at a position and rotation at once, with no smoothing toward it.
    void placeAt(const glm::vec3& position, const glm::quat& rotation);
    /// Jumps straight to where the chase view wants to be behind the target.
    void snapBehindTarget();

    CameraView view() const { return view_; }
    void setView(CameraView view);
    /// Chase → cockpit → wheel view → chase (views the car has no mount for are skipped).
    void nextView();

    /// The motion-blur effect on the camera's object.
    MotionBlurEffect* blurEffect() const;

    void awake() override;
    void lateUpdate() override;

  private:
    GameObject* mountOf(CameraView view) const;
    void chase(float dt);

    Ref<GameObject> target_;
    CameraView view_ = CameraView::Chase;
    glm::vec3 smoothedFlatForward_{0, 0, 1};
};

}  // namespace tv
