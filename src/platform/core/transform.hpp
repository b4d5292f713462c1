#pragma once
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/move_marks.hpp"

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
    Transform* parent() const { return parent_; }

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
    /// Inline for the top of the hierarchy, where the local values are the world's.
    glm::vec3 position() const {
        if (!parent_)
            return localPosition_;
        refreshWorld();
        return worldPosition_;
    }
    void setPosition(const glm::vec3& position);
    /// World rotation.
    glm::quat rotation() const {
        if (!parent_)
            return localRotation_;
        refreshWorld();
        return worldRotation_;
    }
    void setRotation(const glm::quat& rotation);
    /// Both world values in one write: one pass over the children, and the parent's placement
    /// undone by a rotation and a scale where it has no shear (the usual case), not a matrix inverse.
    void setPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    /// World Euler angles in degrees, each in [0, 360), applied z, x, y.
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    /// World heading in degrees [0, 360): rotation about the vertical axis, 0 facing +z.
    float heading() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }  ///< world +z of this object
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }    ///< world +x of this object
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }       ///< world +y of this object

    /// Turns the object about its own axes by Euler angles in degrees (z, x, y order).
    void rotate(const glm::vec3& degrees);
    /// Turns the object about a world axis through its position.
    void rotateAroundWorldAxis(const glm::vec3& axis, float degrees);

    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const;
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const;
    const glm::mat4& localToWorld() const;

    /// Changes on every change of this transform's world placement, its own or one up the chain
    /// (physics uses it to follow moved objects). Equal values mean no change in between.
    /// Inline: physics asks it of every watched collider each step, most of them at the top.
    uint32_t changeCount() const {
        // The sum of the own counts up the chain moves whenever any of them does; the chain is a
        // few objects deep, and so a move needs no visit of the children to count it.
        uint32_t count = ownChanges_;
        for (const Transform* p = parent_; p; p = p->parent_)
            count += p->ownChanges_;
        return count;
    }

    /// Changes whenever the local rotation or scale is set (not the position alone), or the
    /// parent changes: whoever keeps something worked out from them (a box turned with its
    /// object) need not look at them again while it stays the same.
    uint32_t turnCount() const { return turns_; }

    /// From now on every change of this transform's own placement (and of its object's layer)
    /// sets bit `bit` of `marks`, which must have room for it; nullptr stops it. A change up the
    /// chain does not: whoever watches a child marks its ancestors too. The marks outlive the
    /// transform (the engine owns them).
    void setMoveMark(MoveMarks* marks, uint32_t bit) {
        moveMarks_ = marks;
        moveBit_ = bit;
    }
    /// True while a change sets a mark.
    bool hasMoveMark() const { return moveMarks_ != nullptr; }
    /// The marks a change sets, nullptr when none.
    const MoveMarks* moveMarks() const { return moveMarks_; }
    uint32_t moveBit() const { return moveBit_; }

  private:
    friend class GameObject;
    /// Sets the move mark, if any: the object moved or changed layer. Inline: every move asks.
    void markMoved() {
        if (moveMarks_)
            moveMarks_->set(moveBit_);
    }
    /// Counts an own change and marks the world values below out of date. Inline: a moved object
    /// whose world values nobody read since its last move has nothing more to mark.
    void markWorldDirty() {
        ++ownChanges_;
        markMoved();
        if (!worldDirty_)
            markSubtreeDirty();
    }
    void markSubtreeDirty();
    /// After a new parent: the change count moves on from where it stood under the old one.
    void parentChanged(uint32_t countBefore);
    /// Brings the world position, rotation and scale up to date (not the matrix).
    void refreshWorld() const {
        if (worldDirty_)
            recomputeWorld();
    }
    void recomputeWorld() const;
    /// This transform's own placement as a matrix: translate * rotate * scale.
    glm::mat4 localMatrix() const;
    /// A world point in this transform's own axes (the inverse of localToWorld).
    glm::vec3 worldToLocal(const glm::vec3& world) const;

    // The local values and the change count first, the cached world values after them and the
    // matrix last: a move and the step's look for moves touch one or two cache lines.
    GameObject& owner_;
    /// The parent object's transform, kept by GameObject::setParent: walking up the chain
    /// (changeCount, refreshWorld) then reads transforms only.
    Transform* parent_ = nullptr;
    MoveMarks* moveMarks_ = nullptr;  ///< set by a change when not null (see setMoveMark)
    uint32_t ownChanges_ = 0;         ///< changes of this transform's own local values
    uint32_t moveBit_ = 0;
    uint32_t turns_ = 0;  ///< sets of the local rotation or scale, and new parents
    glm::vec3 localPosition_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};

    // Invariant: a dirty transform has only dirty descendants, so marking stops at one.
    mutable bool worldDirty_ = true;
    /// True while every child is known to be dirty: marking this transform need not visit them.
    /// A child that brings itself up to date clears it (a traffic car's body and wheel meshes,
    /// never read headless, stay dirty, and a move then touches the car alone).
    mutable bool childrenDirty_ = false;
    /// True when every scale up the chain is the same on all three axes: the world matrix is
    /// then a rotation times worldScale_, and undoing it needs no general inverse.
    mutable bool uniformScale_ = true;
    mutable bool matrixStale_ = true;  ///< localToWorld_ lags the world values below
    mutable float worldScale_ = 1;
    /// True when the world placement is the identity (valid while the world values are up to date):
    /// children of such a group take their world values straight from their local ones.
    mutable bool identityWorld_ = true;
    mutable glm::vec3 worldPosition_{0};
    mutable glm::quat worldRotation_{1, 0, 0, 0};
    mutable glm::mat4 localToWorld_{1};
};

}  // namespace tv
