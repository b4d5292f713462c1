/*
 * Gives the mesh builders one fixed RGBA value per kind of surface. Parts marked kPainted take the
 * material's colour and kUnpainted parts keep the colour given here, so changing a constant's
 * alpha changes which parts of a mesh respond to a material.
 */
#pragma once
#include <glm/vec4.hpp>

#include "platform/render/mesh_data.hpp"

// Vertex colours shared by the procedural meshes. Alpha is the paint mask (see kPainted).
namespace tv::palette {

// For surfaces whose colour comes from the material, such as car bodies and building walls.
inline constexpr glm::vec4 kPaint{1, 1, 1, kPainted};
inline constexpr glm::vec4 kGlass{0.10f, 0.14f, 0.20f, kUnpainted};
inline constexpr glm::vec4 kTyre{0.07f, 0.07f, 0.07f, kUnpainted};
inline constexpr glm::vec4 kTrim{0.12f, 0.12f, 0.13f, kUnpainted};
inline constexpr glm::vec4 kRim{0.76f, 0.77f, 0.79f, kUnpainted};
inline constexpr glm::vec4 kRimDark{0.28f, 0.29f, 0.31f, kUnpainted};
inline constexpr glm::vec4 kHeadlight{1.0f, 0.96f, 0.80f, kUnpainted};
inline constexpr glm::vec4 kTaillight{0.85f, 0.05f, 0.05f, kUnpainted};
inline constexpr glm::vec4 kAsphalt{0.30f, 0.30f, 0.32f, kPainted};
inline constexpr glm::vec4 kKerb{0.45f, 0.45f, 0.44f, kUnpainted};
inline constexpr glm::vec4 kMarkingWhite{0.95f, 0.95f, 0.92f, kUnpainted};
inline constexpr glm::vec4 kMarkingYellow{0.96f, 0.78f, 0.10f, kUnpainted};
inline constexpr glm::vec4 kConcrete{0.78f, 0.78f, 0.75f, kPainted};
inline constexpr glm::vec4 kWarningRed{0.85f, 0.10f, 0.08f, kUnpainted};
inline constexpr glm::vec4 kWarningWhite{0.96f, 0.96f, 0.96f, kUnpainted};
inline constexpr glm::vec4 kHazardYellow{1.0f, 0.80f, 0.10f, kUnpainted};
inline constexpr glm::vec4 kHazardBlack{0.10f, 0.10f, 0.10f, kUnpainted};
inline constexpr glm::vec4 kBark{0.40f, 0.26f, 0.13f, kUnpainted};
// Painted while kBark is not, so a tint changes a tree's foliage and leaves its trunk brown.
inline constexpr glm::vec4 kLeaves{0.22f, 0.52f, 0.24f, kPainted};
inline constexpr glm::vec4 kWindow{0.24f, 0.34f, 0.48f, kUnpainted};
inline constexpr glm::vec4 kWindowLit{0.95f, 0.85f, 0.52f, kUnpainted};
// Same grey as kAsphalt but unpainted, so a material that colours a building's walls does not
// reach its roof.
inline constexpr glm::vec4 kRoof{0.30f, 0.30f, 0.32f, kUnpainted};
inline constexpr glm::vec4 kLamp{1.0f, 0.92f, 0.65f, kUnpainted};
inline constexpr glm::vec4 kTrailer{0.90f, 0.90f, 0.88f, kUnpainted};

}  // namespace tv::palette
