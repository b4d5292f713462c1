#pragma once
#include "platform/physics/collider.hpp"

namespace tv {

/// A collider made of triangles: roads, ramps, terrain. Standing alone it collides triangle by
/// triangle; on a moving rigid body its convex hull is used instead (bodies cannot be hollow).
class MeshCollider : public Behaviour<MeshCollider, Collider> {
  public:
    static constexpr const char* kTypeName = "MeshCollider";
    MeshCollider() = default;
    explicit MeshCollider(TriangleMeshPtr mesh, bool trigger = false);

    const TriangleMeshPtr& mesh() const { return mesh_; }
    /// Replaces the triangles; an empty or missing mesh collides with nothing.
    void setMesh(TriangleMeshPtr mesh);

    ColliderShape shape() const override;

  private:
    TriangleMeshPtr mesh_;
};

}  // namespace tv
