/*
 * Gives the marker an empty description, as it has no settings.
 */
#include "presentation/RoadPieceData.hpp"

namespace tv {

void RoadPieceData::describe(TypeBuilder<RoadPieceData>&) {}

}  // namespace tv
