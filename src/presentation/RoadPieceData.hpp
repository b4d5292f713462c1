#pragma once
#include "platform/core/component.hpp"

namespace tv {

/// A marker on each piece of a laid road: it has no behaviour of its own; it tells a reader of
/// the scene which objects are road.
class RoadPieceData : public Behaviour<RoadPieceData> {
  public:
    static constexpr const char* kTypeName = "RoadPieceData";
    static void describe(TypeBuilder<RoadPieceData>& t);
};

}  // namespace tv
