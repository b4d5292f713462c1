#pragma once
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tv {

class GameObject;

/// Position, rotation and scale of an object relative to its parent, with the world
/// values cached and recomputed only after a change up the chain.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }
    /// The parent's transform, or nullptr at the top of the hierarchy.
    Transform* parent() const;

    const glm::vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& position);
    const glm::quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& rotation);
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& scale);
    /// Local Euler angles in degrees, each in [0, 360), applied z, x, y.
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    /// World position in scene units.
    glm::vec3 position() const;
    void setPosition(const glm::vec3& position);
    /// World rotation.
    glm::quat rotation() const;
    void setRotation(const glm::quat& rotation);
    void setPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    /// World Euler angles in degrees, each in [0, 360), applied z, x, y.
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    /// World heading in degrees [0, 360): rotation about the vertical axis, 0 facing +z.
    float heading() const;

    glm::vec3 forward() const;  ///< world +z of this object
    glm::vec3 right() const;    ///< world +x of this object
    glm::vec3 up() const;       ///< world +y of this object

    /// Turns the object about its own axes by Euler angles in degrees (z, x, y order).
    void rotate(const glm::vec3& degrees);
    /// Turns the object about a world axis through its position.
    void rotateAroundWorldAxis(const glm::vec3& axis, float degrees);

    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const;
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const;
    const glm::mat4& localToWorld() const;

    /// Grows on every change of this transform's world placement (physics uses it to follow moved objects).
    uint32_t changeCount() const { return changeCount_; }

  private:
    friend class GameObject;
    void markWorldDirty();
    void refreshWorld() const;

    GameObject& owner_;
    glm::vec3 localPosition_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};

    mutable bool worldDirty_ = true;
    mutable glm::vec3 worldPosition_{0};
    mutable glm::quat worldRotation_{1, 0, 0, 0};
    mutable glm::mat4 localToWorld_{1};
    uint32_t changeCount_ = 0;
};

}  // namespace tv
