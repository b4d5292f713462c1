#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/layers.hpp"
#include "platform/render/motion_blur.hpp"

namespace tv {

class Camera;
class CameraMount;
class GameObject;
class Rigidbody;

/// The follow camera's motion-blur effect: a switch and a strength the renderer reads.

/// How the follow camera looks at its car.
enum class FollowView { Chase, Cockpit, WheelView };

/// The camera that follows the player's car: behind and above it in the chase view, smoothing
/// the car's moves and pulling in ahead of scenery that would come between it and the car; or
/// fixed to the car's cockpit or wheel-view mount, with the mount's lens. Its object carries a
/// drawing Camera, whose field of view it keeps, and the MotionBlur effect (both added when
/// missing), which starts afresh at each change of view.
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
    /// Scene units: how near scenery may come to the chase view's line of sight to the car (a
    /// tree's crown spreads about this far beyond its trunk) before the camera moves in front of it.
    float probeRadius = 1.0f;
    /// Scene units: the chase view moves in no nearer than this to the point it looks at.
    float closestDistance = 1.5f;
    /// Layers whose colliders block the chase view.
    unsigned obstacleMask = layers::kDefaultRayMask;

    /// The car followed, or nullptr.
    GameObject* target() const { return target_.get(); }
    void setTarget(GameObject* target);
    /// Puts the camera at a position and rotation at once, with no smoothing toward it.
    void placeAt(const glm::vec3& position, const glm::quat& rotation);
    /// Jumps straight to where the chase view wants to be behind the target.
    void snapBehindTarget();

    FollowView view() const { return view_; }
    void setView(FollowView view);
    /// Chase → cockpit → wheel view → chase (views the car has no mount for are skipped).
    void nextView();

    /// The motion-blur effect on the camera's object (switch it with setEnabled).
    MotionBlur* blurEffect() const;

    void awake() override;
    void lateUpdate() override;

  private:
    GameObject* mountOf(FollowView view) const;
    void findMount();
    void chase(float dt);
    void placeBehind(const glm::vec3& eye);
    glm::vec3 keepInSight(const glm::vec3& look, const glm::vec3& eye) const;
    void useLens(const CameraMount* mount);
    /// The camera on the object, found once (and again only if it went).
    Camera* camera() const;

    Ref<GameObject> target_;
    Ref<Rigidbody> targetBody_;
    Ref<CameraMount> mount_;      ///< of the current close-up view; empty in the chase view
    mutable Ref<Camera> camera_;  ///< see camera()
    float chaseNearClip_ = 0.3f;
    FollowView view_ = FollowView::Chase;
    glm::vec3 smoothedFlatForward_{0, 0, 1};
};

}  // namespace tv
