/*
 * Keeps a triangle mesh and describes it as a ColliderShape, built afresh on each call.
 */
#include "platform/physics/mesh_collider.hpp"

namespace tv {

MeshCollider::MeshCollider(TriangleMeshPtr mesh, bool trigger) : mesh_(std::move(mesh)) {
    setIsTrigger(trigger);
}

void MeshCollider::setMesh(TriangleMeshPtr mesh) {
    mesh_ = std::move(mesh);
    // Comes after the assignment, so shape() already gives the new mesh.
    refresh();
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.center = center();
    s.mesh = mesh_;
    return s;
}

}  // namespace tv
